#pragma once
// Modal window of the context search: hosts one PanelContextSearch and closes itself
// when the search hands back a key or is cancelled (then the opener hears nothing).
#include "qmodmainwindow.h"

class PanelContextSearch;

class DlgContextSearch : public QModMainWindow
{
    Q_OBJECT
public:
    DlgContextSearch(QWidget *parent, const QString &table, const QString &searchColumn, const QString &keyColumn,
                     const QString &orderColumn = QString());

    PanelContextSearch *panel = nullptr;

public slots:
    void operateClearing() override;
};
