#pragma once
// Calendar days that the document panels and the regular works ask for.
#include <QDate>
#include <QString>

// Days of the month (proleptic Gregorian calendar), 0 for an invalid month.
int lastDayOfMonth(int month, int year);

// Default date of a new document of the period year/month: today in the current month,
// the first day of a later month, the last day of an earlier one; invalid when the
// texts do not form a date.
QDate defaultDocumentDate(const QString &year, const QString &month);
QDate defaultDocumentDate(const QString &year, const QString &month, const QDate &today);

// Day number (1, 2 or 3) of the first Monday-to-Friday day of the month; 1 for an
// invalid month.
int firstWorkingDay(int month, int year);
