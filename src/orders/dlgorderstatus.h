#pragma once
// The window "Статус заявки": the status log of one request with its scanned documents.
// The opener shows it; a status line stored there is told to every list of requests
// (OrderStatusNotice).
#include "qmodmainwindow.h"

class PanelOrderStatus;

class DlgOrderStatus : public QModMainWindow
{
    Q_OBJECT
public:
    // orderInfo: the opener's one-line description of the request, shown above the inputs.
    DlgOrderStatus(QWidget *parent, QString orderKey, QString orderInfo, bool mode);

    PanelOrderStatus *panel = nullptr;

public slots:
    void operateClearing() override;
    void operateDeletion() override;
};
