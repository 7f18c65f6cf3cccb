#pragma once
// Window of the reference book "Справочник конструктивных элементов и инженерного оборудования".
#include "refbookwindow.h"

class PanelZvConstructions;

class DlgZvConstructions : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvConstructions(QWidget *parent, QString code, bool notifySaved);

    PanelZvConstructions *panel = nullptr;
};
