/*
 * Builds the material rests panel on centralWidget and hands it to hostPanel, code and notifySaved
 * passed unchanged.
 */
#include "dlgmaterialrest.h"

#include "panelmaterialrest.h"

DlgMaterialRest::DlgMaterialRest(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 700, tr("Справочник остатков материалов работ"))
{
    panel = new PanelMaterialRest(centralWidget, code, notifySaved);
    hostPanel(panel);
}
