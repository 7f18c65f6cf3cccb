/*
 * Sets up the coefficients window by creating its panel and then hosting it.
 */
#include "dlgkoeff.h"

#include "panelkoeff.h"

DlgKoeff::DlgKoeff(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 700, tr("Коэффициенты"))
{
    panel = new PanelKoeff(centralWidget, code, notifySaved);
    hostPanel(panel);
}
