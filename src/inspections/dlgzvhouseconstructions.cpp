#include "dlgzvhouseconstructions.h"

#include "panelzvhouseconstructions.h"

DlgZvHouseConstructions::DlgZvHouseConstructions(QWidget *parent, QString key, bool selectMode)
    : RefBookWindow(parent, 1100, 700, tr("Дома: конструктивные элементы и инженерное оборудование"))
{
    panel = new PanelZvHouseConstructions(centralWidget, key, selectMode);
    hostPanel(panel);
    // The passport's form holds the house's own figures beside its constructions: its
    // questions name the house in words of their own.
    panel->namesRecordInQuestions = false;
}
