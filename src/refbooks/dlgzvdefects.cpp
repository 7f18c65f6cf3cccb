/*
 * Builds the defects window, with `code` and `notifySaved` handed on to its panel.
 */
#include "dlgzvdefects.h"

#include "panelzvdefects.h"

DlgZvDefects::DlgZvDefects(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 700, tr("Дефекты"))
{
    panel = new PanelZvDefects(centralWidget, code, notifySaved);
    hostPanel(panel);
}
