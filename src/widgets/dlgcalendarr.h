#pragma once

#include "qmodmainwindow.h"

class PanelCalendarr;

// Window-modal calendar window for an owner that connects to its panel's
// CalendarrClose(QDate); closes itself when a day is clicked. Esc selects today.
class DlgCalendarr : public QModMainWindow
{
    Q_OBJECT
public:
    explicit DlgCalendarr(QWidget *parent);

    PanelCalendarr *panel = nullptr;

public slots:
    void operateClearing() override;
};
