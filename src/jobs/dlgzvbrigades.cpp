#include "dlgzvbrigades.h"

#include "panelzvbrigadelines.h"
#include "panelzvbrigades.h"

#include <QApplication>

DlgZvBrigades::DlgZvBrigades(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1400, 800, tr("Бригады"))
{
    panel = new PanelZvBrigades(centralWidget, code, notifySaved);
    hostPanel(panel);
}

void DlgZvBrigades::operateDeletion()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && panel->brigadeLines->isAncestorOf(focused))
        panel->brigadeLines->operateDeletion();
    else
        RefBookWindow::operateDeletion();
}
