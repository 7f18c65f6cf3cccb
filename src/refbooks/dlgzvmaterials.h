#pragma once
// Window of the reference book "Материалы конструктивных элементов".
#include "refbookwindow.h"

class PanelZvMaterials;

class DlgZvMaterials : public RefBookWindow
{
    Q_OBJECT
public:
    DlgZvMaterials(QWidget *parent, QString code, bool notifySaved);

    PanelZvMaterials *panel = nullptr;
};
