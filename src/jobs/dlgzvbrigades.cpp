/*
 * Builds the brigades panel on centralWidget with the caller's arguments, then gives it to
 * hostPanel.
 */
#include "dlgzvbrigades.h"

#include "panelzvbrigades.h"

DlgZvBrigades::DlgZvBrigades(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1400, 800, tr("Бригады"))
{
    panel = new PanelZvBrigades(centralWidget, code, notifySaved);
    hostPanel(panel);
}
