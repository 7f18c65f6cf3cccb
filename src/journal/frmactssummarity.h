#pragma once
// A window that hosts one acts summary: 1024 by 768 pixels, window-modal, centred.
#include "qmodmainwindow.h"

class PanelActsSummarity;

class FrmActsSummarity : public QModMainWindow
{
    Q_OBJECT
public:
    explicit FrmActsSummarity(QWidget *parent);

    PanelActsSummarity *panel = nullptr;

public slots:
    void operateClearing() override;
};
