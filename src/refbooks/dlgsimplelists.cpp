/*
 * Builds one window for the small lists: `typeKey`, `schemaName` and `taskKey` go only to the
 * panel, the title stays the same.
 */
#include "dlgsimplelists.h"

#include "panelsimplelists.h"

DlgSimpleList::DlgSimpleList(QWidget *parent, QString typeKey, QString code, bool notifySaved, QString schemaName,
                             QString taskKey)
    : RefBookWindow(parent, 1024, 768, tr("Мелкие справочники"))
{
    panel = new PanelSimpleList(centralWidget, typeKey, code, notifySaved, schemaName, taskKey);
    hostPanel(panel);
}
