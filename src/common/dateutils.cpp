/*
 * Builds the Russian wording of dates, months and periods and works out day and hour differences.
 * Callers pass years and months mostly as text; a month is turned into a number only to look up
 * its name, and an empty name from that lookup makes the whole caption empty. Month numbers are
 * first split into year and month texts and then take the same path as a caption from separate
 * texts. No state is kept between calls.
 */
#include "dateutils.h"

#include "decimaltext.h"
#include "russianwords.h"

namespace {

// Month text converted to its number; 0 when it is not a number.
int monthOf(const QString &month)
{
    return month.toInt();
}

} // namespace

QString quotedDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    const QString month = monthListEntry(monthNamesGenitive, date.month());
    if (month.isEmpty())
        return QString();
    return QStringLiteral("\"%1\" %2 %3 г.")
        .arg(date.toString(QStringLiteral("dd")), month, QString::number(date.year()));
}

QString monthYearCaption(const QString &year, const QString &month, bool genitive)
{
    if (year.isEmpty() || month.isEmpty())
        return QString();
    const QString name =
        monthListEntry(genitive ? monthNamesGenitive : monthNames, monthOf(month));
    if (name.isEmpty())
        return QString();
    return QStringLiteral("%1 %2 г.").arg(name, year);
}

void splitMonthNumber(int monthNumber, QString *year, QString *month)
{
    *year = QString();
    *month = QString();
    if (monthNumber <= 0)
        return;
    int y = monthNumber / 12;
    int m = monthNumber % 12;
    // A multiple of 12 is December of the year before, since months count from 1: 24240 / 12 gives
    // 2020 remainder 0, which becomes month 12 of 2019 (2019 * 12 + 12 = 24240).
    if (m == 0) {
        m = 12;
        --y;
    }
    *year = QString::number(y);
    *month = QString::number(m);
}

QString monthNumberCaption(int monthNumber, bool genitive)
{
    QString year, month;
    // For 0 or less both texts stay null, which monthYearCaption turns into an empty caption.
    splitMonthNumber(monthNumber, &year, &month);
    return monthYearCaption(year, month, genitive);
}

QString periodCaption(const QString &yearFrom, const QString &monthFrom,
                      const QString &yearTo, const QString &monthTo)
{
    // Year and month fall back separately: from "2019", "3" with only the end month "5" gives
    // March to May 2019.
    const QString toYear = yearTo.isEmpty() ? yearFrom : yearTo;
    const QString toMonth = monthTo.isEmpty() ? monthFrom : monthTo;
    if (yearFrom.isEmpty() || monthFrom.isEmpty() || toYear.isEmpty() || toMonth.isEmpty())
        return QString();

    const QString fromGenitive = monthListEntry(monthNamesGenitive, monthOf(monthFrom));
    const QString fromNominative = monthListEntry(monthNames, monthOf(monthFrom));
    const QString toNominative = monthListEntry(monthNames, monthOf(toMonth));
    if (fromGenitive.isEmpty() || toNominative.isEmpty())
        return QString();

    if (yearFrom != toYear)
        return QStringLiteral("С %1 %2 г. по %3 %4 г.")
            .arg(fromGenitive, yearFrom, toNominative, toYear);
    if (monthFrom == toMonth)
        return QStringLiteral("За %1 %2 г.").arg(fromNominative, yearFrom);
    return QStringLiteral("С %1 по %2 %3 г.").arg(fromGenitive, toNominative, yearFrom);
}

qint64 daysBetween(const QDate &from, const QDate &to)
{
    return from.daysTo(to);
}

QString dayCountText(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return QString();
    const QString format = QStringLiteral("dd.MM.yyyy");
    // The added 1 counts the first day too: 01.03.2019 to 03.03.2019 is 2 days apart and gives
    // "3".
    const qint64 days =
        QDate::fromString(from, format).daysTo(QDate::fromString(to, format)) + 1;
    return QStringLiteral("%1").arg(days);
}

QString hoursBetween(const QTime &start, const QTime &end)
{
    // Works in whole minutes of the day: 09:00 to 17:30 is 1050 - 540 = 510 minutes, divided by 60
    // as decimal text so that part hours are kept.
    const int startMinutes = start.hour() * 60 + start.minute();
    const int endMinutes = end.hour() * 60 + end.minute();
    const QString minutes = subtractNumbers(QStringLiteral("%1").arg(endMinutes),
                                            QStringLiteral("%1").arg(startMinutes));
    return divideNumbers(minutes, QStringLiteral("60"));
}

QString appendTwoDigits(const QString &head, const QString &tail)
{
    // Only a one-character tail is padded; an empty one adds nothing, so "2019" and "" give
    // "2019".
    const QString zero = tail.length() == 1 ? QStringLiteral("0") : QString();
    return QStringLiteral("%1%2%3").arg(head, zero, tail);
}
