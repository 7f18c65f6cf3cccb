#pragma once
// Reference book of the units of work volume (zv_Measures): the unit of a job and the
// volume a norm refers to.
#include "singlenamepanel.h"

class PanelMeasures : public SingleNamePanel
{
    Q_OBJECT
public:
    PanelMeasures(QWidget *parent, QString code, bool notifySaved);
};
