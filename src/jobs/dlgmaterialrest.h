#pragma once
// Window of the stock rests of materials.
#include "refbookwindow.h"

class PanelMaterialRest;

class DlgMaterialRest : public RefBookWindow
{
    Q_OBJECT
public:
    DlgMaterialRest(QWidget *parent, QString code, bool notifySaved);

    PanelMaterialRest *panel = nullptr;
};
