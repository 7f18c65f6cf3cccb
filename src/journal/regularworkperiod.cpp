/*
 * Counts and lists the months of a period, both ends included, and proposes the period that
 * follows a given month.
 */
#include "regularworkperiod.h"

#include "decimaltext.h"

int RegularWorkPeriod::monthCount() const
{
    // November 2013 to February 2014 gives 24170 - 24167 + 1 = 4; an end before the start gives
    // zero or less, and months() is then empty.
    return (endYear * 12 + endMonth) - (startYear * 12 + startMonth) + 1;
}

QList<QDate> RegularWorkPeriod::months() const
{
    QList<QDate> result;
    const int count = monthCount();
    for (int i = 0; i < count; ++i) {
        const int index = startMonth - 1 + i;
        result.append(QDate(startYear + index / 12, index % 12 + 1, 1));
    }
    return result;
}

void RegularWorkPeriod::defaultAfter(const QString &year, const QString &month, QString *startYear,
                                     QString *startMonth, QString *endYear, QString *endMonth)
{
    const bool december = month == QLatin1String("12");
    const QString seriesYear = december && !year.isEmpty() ? addNumbers(year, QStringLiteral("1")) : year;
    *startYear = seriesYear;
    *startMonth = december ? QStringLiteral("1") : (month.isEmpty() ? QString() : addNumbers(month, QStringLiteral("1")));
    *endYear = seriesYear;
    *endMonth = QStringLiteral("12");
}
