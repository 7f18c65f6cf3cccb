#pragma once
// Russian month names of the whole run and the date written with its month name.
#include <QString>
#include <QStringList>

// Nominative month names "Январь" to "Декабрь", January first.
extern QStringList monthNames;
// Genitive month names "Января" to "Декабря", January first.
extern QStringList monthNamesGenitive;

// Fills both month lists; called once at start-up.
void initMonthNames();

// Entry month - 1 of the list, or a null text for a month outside 1 to 12 (or a
// list that has not been filled).
QString monthListEntry(const QStringList &names, int month);

// "05.03.2019" gives "05 Марта 2019 г."; an empty date gives a null text and a
// text without a month part of 1 to 12 (written in digits) an empty one.
QString dateWithMonthName(const QString &date);
