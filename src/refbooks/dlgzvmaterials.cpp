/*
 * Builds the materials window: the base is constructed first, then the panel on its central
 * widget.
 */
#include "dlgzvmaterials.h"

#include "panelzvmaterials.h"

DlgZvMaterials::DlgZvMaterials(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 700, tr("Материалы конструктивных элементов"))
{
    panel = new PanelZvMaterials(centralWidget, code, notifySaved);
    hostPanel(panel);
}
