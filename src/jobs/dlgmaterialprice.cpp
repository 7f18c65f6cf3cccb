/*
 * Builds the material prices panel on centralWidget and hands it to hostPanel, code and
 * notifySaved passed unchanged.
 */
#include "dlgmaterialprice.h"

#include "panelmaterialprice.h"

DlgMaterialPrice::DlgMaterialPrice(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 700, tr("Справочник цен материалов работ"))
{
    panel = new PanelMaterialPrice(centralWidget, code, notifySaved);
    hostPanel(panel);
}
