#pragma once
// Window of the structural passports of the houses: "Дома: конструктивные элементы и
// инженерное оборудование".
#include "refbookwindow.h"

class PanelZvHouseConstructions;

class DlgZvHouseConstructions : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvHouseConstructions(QWidget *parent, QString key, bool selectMode);

    PanelZvHouseConstructions *panel = nullptr;
};
