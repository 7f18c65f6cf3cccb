#pragma once

#include "qmodmainwindow.h"

class PanelCalendar;

// Window-modal calendar window of a date field; closes itself when a day is
// clicked. Esc selects today.
class DlgCalendar : public QModMainWindow
{
    Q_OBJECT
public:
    DlgCalendar(QWidget *parent, QString date);

    // Builds the window; the argument is the preset date, the title is fixed.
    void setupWindow(const QString &date) override;

    PanelCalendar *panel = nullptr;

public slots:
    void operateClearing() override;
};
