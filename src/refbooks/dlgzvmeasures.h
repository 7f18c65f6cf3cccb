#pragma once
// Window of the reference book "Измерители объема работ".
#include "refbookwindow.h"

class PanelMeasures;

class DlgMeasures : public RefBookWindow
{
    Q_OBJECT
public:
    DlgMeasures(QWidget *parent, QString code, bool notifySaved);

    PanelMeasures *panel = nullptr;
};
