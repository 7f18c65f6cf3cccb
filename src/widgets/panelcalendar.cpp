/*
 * Builds the calendar grid for both panels and runs the date field's one: a click goes through
 * DateChange() out as CalendarClose.
 */
#include "panelcalendar.h"

#include <QCalendarWidget>
#include <QGridLayout>

QCalendarWidget *buildCalendarPanel(QWidget *panel, QGridLayout **layout)
{
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setColumnStretch(0, 1);

    auto *calendar = new QCalendarWidget(panel);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    grid->addWidget(calendar, 0, 0);

    *layout = grid;
    return calendar;
}

PanelCalendar::PanelCalendar(QWidget *parent, QString date)
    : QWidget(parent)
{
    calendar = buildCalendarPanel(this, &gridLayout);
    // A text in another form, such as "2013-05-01", gives an invalid date and leaves the
    // calendar's own selection.
    const QDate preset = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    if (preset.isValid())
        calendar->setSelectedDate(preset);
    connect(calendar, SIGNAL(clicked(QDate)), this, SLOT(DateChange(QDate)));
}

void PanelCalendar::DateChange(QDate DataFromCalend)
{
    emit CalendarClose(DataFromCalend);
}

void PanelCalendar::operateClearing()
{
    // Selecting a day from code does not raise clicked(), so nothing is reported.
    calendar->setSelectedDate(QDate::currentDate());
}
