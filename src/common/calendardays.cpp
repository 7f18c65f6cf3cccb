/*
 * Works out month lengths, default document dates and first weekdays with QDate, letting invalid
 * input fall through to 0, an invalid date or day 1.
 */
#include "calendardays.h"

int lastDayOfMonth(int month, int year)
{
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

QDate defaultDocumentDate(const QString &year, const QString &month)
{
    return defaultDocumentDate(year, month, QDate::currentDate());
}

QDate defaultDocumentDate(const QString &year, const QString &month, const QDate &today)
{
    const int y = year.toInt();
    const int m = month.toInt();
    const QString monthText = month.rightJustified(2, QLatin1Char('0'));
    const QString format = QStringLiteral("dd.MM.yyyy");
    if (y == today.year() && m == today.month())
        return today;
    if (y > today.year() || (y == today.year() && m > today.month()))
        return QDate::fromString(QStringLiteral("01.%1.%2").arg(monthText, year), format);
    // For "2024" and "2" this parses "29.02.2024"; the month is padded because "MM" needs two
    // digits.
    return QDate::fromString(
        QStringLiteral("%1.%2.%3").arg(QString::number(lastDayOfMonth(m, y)), monthText, year), format);
}

int firstWorkingDay(int month, int year)
{
    int day = 1;
    // A month starting on Saturday gives 6, 7, then 1, so day 3; an invalid date gives 0, which
    // ends the loop at once.
    while (QDate(year, month, day).dayOfWeek() >= 6)
        ++day;
    return day;
}
