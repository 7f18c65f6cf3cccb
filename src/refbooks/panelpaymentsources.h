#pragma once
// Reference book of the sources from which works are paid (zv_payment_sources).
#include "singlenamepanel.h"

class PanelPaymentSources : public SingleNamePanel
{
    Q_OBJECT
public:
    PanelPaymentSources(QWidget *parent, QString code, bool notifySaved);
};
