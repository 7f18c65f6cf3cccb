#pragma once
// The decimal fields of the order lines and their job lines. A field's character limit
// always fits its digits, decimals, sign and separator, and widens for a longer value
// the program puts in, so that no computed or loaded value is ever cut. Values read
// from the database lose the trailing zeros of their fraction, so that both databases
// give the same text (PostgreSQL keeps the scale of a NUMERIC, SQLite does not).
#include <QString>

class QDoubleEdit;
class QVariant;
class QWidget;

namespace DecimalFields {

// A right-aligned field of `digits` digits with `decimals` decimals.
QDoubleEdit *makeField(QWidget *parent, const QString &name, int digits, int decimals);

// New digits and decimals; the limit follows them.
void setPrecision(QDoubleEdit *edit, int digits, int decimals);

// Shows the value (a decimal text with ".") with the field's decimals.
void putValue(QDoubleEdit *edit, const QString &value);

// Gives the field 15 digits and the decimals of the value itself (decimalPlaces: trailing
// zeros not counted, a whole number counts one) and shows it.
void putWithOwnDecimals(QDoubleEdit *edit, const QString &value);

// The display text of a stored number without the trailing zeros of its fraction
// ("3.0000000" gives "3", "2.5000" gives "2.5"); "" for NULL.
QString storedNumber(const QVariant &value);

// A decimal text with "," as the decimal point, for labels.
QString withComma(const QString &number);

} // namespace DecimalFields
