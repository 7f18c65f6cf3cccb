#pragma once
// Dates of the reference books between the database and the forms: a stored date is a
// date value (PostgreSQL) or a "yyyy-MM-dd" text (SQLite); the forms show "dd.MM.yyyy".
#include <QDate>
#include <QString>
#include <QVariant>

namespace RefBookDates {

// The date of a stored value; invalid for NULL or a text that is no date.
QDate storedDate(const QVariant &value);
// The stored value as "dd.MM.yyyy"; "" for NULL.
QString shownText(const QVariant &value);
// A "dd.MM.yyyy" text as a quoted literal in the database's own form; "NULL" when the
// text is no date.
QString literalOfShown(const QString &shown);

} // namespace RefBookDates
