#pragma once
// Writing one price index: the value of one index type from one start date. The table
// keeps at most one row per type and date; a value above zero updates or inserts that
// row, any other value removes it. Each statement stands by itself (no transaction).
#include <QDate>
#include <QString>

class QWidget;

namespace PriceIndexStore {

// A plain decimal ("1.0520", "-3", "0") that may go into a statement unquoted.
bool isPlainDecimal(const QString &value);
// A plain non-negative integer: an index type.
bool isIndexType(const QString &type);

// Stores `value` (a plain decimal with "." as separator) for `type` at `startDate`.
// A value or type that is no number, an invalid date or a failed statement is shown in
// a message box titled "Ошибка" over `parent`, and the result is false.
bool saveIndex(QWidget *parent, const QString &value, const QDate &startDate, const QString &type);

} // namespace PriceIndexStore
