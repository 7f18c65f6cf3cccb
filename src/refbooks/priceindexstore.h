#pragma once
// Writing one price index: the value of one index type from one start date. The table
// keeps at most one row per type and date (a unique index); a value above zero updates
// or inserts that row, any other value removes it. The values of one date are written
// together in one transaction, so that a failure leaves none of them written.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace PriceIndexStore {

// A plain decimal ("1.0520", "-3", "0") that may go into a statement unquoted.
bool isPlainDecimal(const QString &value);
// A plain non-negative integer: an index type.
bool isIndexType(const QString &type);

// The index types the book shows and edits, in the order of its value fields (keys of
// Internal_Lists): a row of another type could never be seen or deleted.
const QStringList &shownTypes();

// A plain decimal that the book's value fields can hold: at most 6 digits before the
// point and 4 after it (zeros at the end of the fraction aside).
bool fitsValueField(const QString &value);

// Stores `value` (a plain decimal with "." as separator) for `type` at `startDate`.
// A value or type that is no number, an invalid date or a failed statement is shown in
// a message box titled "Ошибка" over `parent`, and the result is false.
bool saveIndex(QWidget *parent, const QString &value, const QDate &startDate, const QString &type);

// Takes the lock of `startDate` for the rest of the current transaction on mainDatabase:
// every writer of a date's values (a save, a file load, a deletion) takes it first, so
// that they run one after the other and each reads what the one before it committed. A
// failed statement is reported over `parent` and gives false (the caller rolls back).
bool lockStartDate(QWidget *parent, const QDate &startDate);

// One value of an index type, as saveIndex takes it, with the value the user loaded for
// it ("0" for none); a null `loaded` writes the value whatever is stored. `name` is the
// type as the user knows it ("МКД, кирпичные").
struct TypedValue
{
    QString value;
    QString type;
    QString loaded = QString();
    QString name = QString();
};

// Stores the values of `startDate` in one transaction: all of them, or none when one
// fails (the failure shown as saveIndex shows it, after the rollback); the result says
// which. A value whose stored one is no longer the one loaded (another user changed,
// removed or added it meanwhile) refuses the whole save, and the message says which
// index of which date the other user changed, deleted or added (the indexes of the date
// when none of them is left). The transaction begins as every
// writer's does (maintransaction.h), and two users saving one date run one after the
// other; the table's unique index on type and date refuses a second row of a pair.
bool saveAll(QWidget *parent, const QList<TypedValue> &values, const QDate &startDate);

} // namespace PriceIndexStore
