#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QGridLayout;

// A calendar without a date field behind it: its owner decides what the
// clicked day means.
class PanelCalendarr : public QWidget
{
    Q_OBJECT
public:
    explicit PanelCalendarr(QWidget *parent);

    QGridLayout *gridLayout = nullptr;
    QCalendarWidget *calendar = nullptr;

signals:
    void CalendarrClose(QDate);

public slots:
    void DateChange(QDate DataFromCalend);
    void operateClearing();
};
