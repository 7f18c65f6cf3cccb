/*
 * Creates the expenditures panel on the window's central widget, then gives it to hostPanel.
 */
#include "dlgexpenditures.h"

#include "panelexpenditures.h"

DlgExpenditures::DlgExpenditures(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 700, tr("Статьи затрат"))
{
    panel = new PanelExpenditures(centralWidget, code, notifySaved);
    hostPanel(panel);
}
