#pragma once
// The period of a series of regular works: whole months from a start month to an end
// month, across year ends, one work order per month.
#include <QDate>
#include <QList>
#include <QString>

struct RegularWorkPeriod
{
    int startYear = 0;
    int startMonth = 0;
    int endYear = 0;
    int endMonth = 0;

    // Months from the start to the end month, both counted; 0 or less when the end lies
    // before the start.
    int monthCount() const;
    // The first day of every month of the period, in calendar order.
    QList<QDate> months() const;

    // The default period after the accounting month `year`/`month`: from the next month
    // to December of the same year; after December the whole next year. Empty texts
    // when the accounting period is unknown.
    static void defaultAfter(const QString &year, const QString &month, QString *startYear, QString *startMonth,
                             QString *endYear, QString *endMonth);
};
