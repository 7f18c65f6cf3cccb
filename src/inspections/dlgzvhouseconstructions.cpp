#include "dlgzvhouseconstructions.h"

#include "panelzvhouseconstructions.h"

DlgZvHouseConstructions::DlgZvHouseConstructions(QWidget *parent, QString key, bool selectMode)
    : RefBookWindow(parent, 1100, 700, tr("Дома: конструктивные элементы и инженерное оборудование"))
{
    panel = new PanelZvHouseConstructions(centralWidget, key, selectMode);
    hostPanel(panel);
}
