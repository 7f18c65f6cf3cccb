#pragma once
// Prices of materials (zv_element_prices), each valid from its day.
#include "panelmaterialdated.h"

class PanelMaterialPrice : public PanelMaterialDated
{
    Q_OBJECT
public:
    PanelMaterialPrice(QWidget *parent, QString code, bool notifySaved);
};
