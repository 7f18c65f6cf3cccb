#pragma once
// Stock rests of materials (ZV_Element_Rest), each stated for a day.
#include "panelmaterialdated.h"

class PanelMaterialRest : public PanelMaterialDated
{
    Q_OBJECT
public:
    PanelMaterialRest(QWidget *parent, QString code, bool notifySaved);
};
