/*
 * Builds the window of structural elements and engineering equipment, creating its panel before
 * hostPanel takes it.
 */
#include "dlgzvconstructions.h"

#include "panelzvconstructions.h"

DlgZvConstructions::DlgZvConstructions(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1100, 750, tr("Справочник конструктивных элементов и инженерного оборудования"))
{
    panel = new PanelZvConstructions(centralWidget, code, notifySaved);
    hostPanel(panel);
}
