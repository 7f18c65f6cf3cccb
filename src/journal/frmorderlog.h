#pragma once
// A window that hosts one order journal: 1024 by 768 pixels, window-modal, centred.
#include "qmodmainwindow.h"

class PanelOrderLog;

class FrmOrderLog : public QModMainWindow
{
    Q_OBJECT
public:
    explicit FrmOrderLog(QWidget *parent);

    PanelOrderLog *panel = nullptr;

public slots:
    // Esc clears the journal, as it does in every window that hosts a panel.
    void operateClearing() override;
};
