#pragma once
// Dates of the reference books between the database and the forms: a stored date is a
// date value (PostgreSQL) or a "yyyy-MM-dd" text (SQLite); the forms show "dd.MM.yyyy".
#include <QDate>
#include <QString>
#include <QVariant>

class QDateLineEdit;

namespace RefBookDates {

// The date of a stored value; invalid for NULL or a text that is no date.
QDate storedDate(const QVariant &value);
// The stored value as "dd.MM.yyyy"; "" for NULL.
QString shownText(const QVariant &value);
// A "dd.MM.yyyy" text as a quoted literal in the database's own form; "NULL" when the
// text is no date.
QString literalOfShown(const QString &shown);

// Before a save: true when the date field is empty or holds a date that exists (a text
// typed in another form is shown as "dd.MM.yyyy" then). Otherwise the user reads that the
// date does not exist (the message every date field gives), the field gets the focus with
// the typed text kept for a correction, and the result is false.
bool typedDateExists(QDateLineEdit *field);

} // namespace RefBookDates
