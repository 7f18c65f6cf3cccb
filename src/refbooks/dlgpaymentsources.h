#pragma once
// Window of the reference book "Источники средств оплаты работ".
#include "refbookwindow.h"

class PanelPaymentSources;

class DlgPaymentSources : public RefBookWindow
{
    Q_OBJECT
public:
    DlgPaymentSources(QWidget *parent, QString code, bool notifySaved);

    PanelPaymentSources *panel = nullptr;
};
