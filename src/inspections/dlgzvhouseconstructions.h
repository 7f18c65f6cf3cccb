#pragma once
// The window of the houses' passports: the structural elements and engineering equipment
// of each house.
#include "refbookwindow.h"

class PanelZvHouseConstructions;

class DlgZvHouseConstructions : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvHouseConstructions(QWidget *parent, QString key, bool selectMode);

    PanelZvHouseConstructions *panel = nullptr;
};
