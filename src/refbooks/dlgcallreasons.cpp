/*
 * Builds the call reasons window, whose panel receives `code` and `notifySaved` unchanged.
 */
#include "dlgcallreasons.h"

#include "panelcallreasons.h"

DlgCallReasons::DlgCallReasons(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 700, tr("Причины вызова"))
{
    panel = new PanelCallReasons(centralWidget, code, notifySaved);
    hostPanel(panel);
}
