/*
 * Builds the persons window: the KLADR tables are loaded before the panel is created, and the
 * finished panel is then hosted.
 */
#include "dlgpersons.h"

#include "kladrtables.h"
#include "panelpersons.h"

DlgPersons::DlgPersons(QWidget *parent, QString filterTable, QString code, bool notifySaved, QString schemaName)
    : RefBookWindow(parent, 1024, 768, tr("Физические лица"))
{
    kladrTables.load(kladrFolder(kladrPath));
    panel = new PanelPersons(centralWidget, filterTable, code, notifySaved, schemaName);
    hostPanel(panel);
}
