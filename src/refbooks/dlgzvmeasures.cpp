/*
 * Builds a 1024 by 768 window and gives it one panel created on centralWidget.
 */
#include "dlgzvmeasures.h"

#include "panelzvmeasures.h"

DlgMeasures::DlgMeasures(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1024, 768, tr("Измерители объема работ"))
{
    panel = new PanelMeasures(centralWidget, code, notifySaved);
    hostPanel(panel);
}
