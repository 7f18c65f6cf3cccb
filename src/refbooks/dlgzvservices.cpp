/*
 * Builds a 1100 by 700 window and gives it one panel created on centralWidget.
 */
#include "dlgzvservices.h"

#include "panelzvservices.h"

DlgZvServices::DlgZvServices(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 700, tr("Справочник типов услуг"))
{
    panel = new PanelZvServices(centralWidget, code, notifySaved);
    hostPanel(panel);
}
