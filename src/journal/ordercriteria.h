#pragma once
// Conditions on the work orders (alias ZVO) that the order journal and the acts share:
// the range of accounting months in which an order was taken, read from its stored date
// as text (characters 1 to 4 the year, 6 and 7 the month).
#include <QString>
#include <QVariant>

// " AND (...) " admitting the orders from the month on (`from`) or up to it; a year
// without a month admits the whole year; an empty year gives an empty text. Year and
// month go into the statement as quoted literals.
QString orderPeriodCondition(const QString &year, const QString &month, bool from);

// A period text "yyyymm" (the period picker's): the year before the last two characters,
// and the month of the last two ("" for "00", none chosen), without a leading zero.
QString periodYear(const QString &period);
QString periodMonth(const QString &period);

// True when the period text is a four-digit year followed by a month 01 to 12.
bool isFullPeriod(const QString &period);

// A date read from an order table as "dd.MM.yyyy" (SQLite gives the stored
// "yyyy-MM-dd" text, PostgreSQL a date); empty for NULL.
QString storedDateText(const QVariant &value);
