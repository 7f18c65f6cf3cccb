#pragma once
// Window of the prices of materials.
#include "refbookwindow.h"

class PanelMaterialPrice;

class DlgMaterialPrice : public RefBookWindow
{
    Q_OBJECT
public:
    DlgMaterialPrice(QWidget *parent, QString code, bool notifySaved);

    PanelMaterialPrice *panel = nullptr;
};
