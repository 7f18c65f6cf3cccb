/*
 * Puts the shared calendar grid on the panel and passes a clicked day on as CalendarrClose;
 * operateClearing() only moves the selection to today.
 */
#include "panelcalendarr.h"

#include "panelcalendar.h"

#include <QCalendarWidget>

PanelCalendarr::PanelCalendarr(QWidget *parent)
    : QWidget(parent)
{
    calendar = buildCalendarPanel(this, &gridLayout);
    connect(calendar, SIGNAL(clicked(QDate)), this, SLOT(DateChange(QDate)));
}

void PanelCalendarr::DateChange(QDate DataFromCalend)
{
    emit CalendarrClose(DataFromCalend);
}

void PanelCalendarr::operateClearing()
{
    calendar->setSelectedDate(QDate::currentDate());
}
