#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QGridLayout;

// Lays out a calendar on a calendar panel: one cell, no week numbers, as large as the
// calendar needs to show its month (all seven days) and both month arrows. Shared by the
// two calendar panels.
QCalendarWidget *buildCalendarPanel(QWidget *panel, QGridLayout **layout);

// The calendar of a date field: preset to the field's date, it reports the day
// the user clicks.
class PanelCalendar : public QWidget
{
    Q_OBJECT
public:
    PanelCalendar(QWidget *parent, QString date);

    QGridLayout *gridLayout = nullptr;
    QCalendarWidget *calendar = nullptr;

signals:
    void CalendarClose(QDate);

public slots:
    void DateChange(QDate DataFromCalend);
    void operateClearing();
};
