#pragma once
// Decimal fields whose character limit never cuts a number. The limit of a QDoubleEdit
// counts the digits of the number a user types or pastes (sign, decimal point and blanks
// between the thousands not counted) and never cuts a text; every computed or loaded value
// reaches a field through putValue (or putWithOwnDecimals), which widens the limit for a
// longer value, so that the user may type again what the field showed. Fields made here
// have a limit of their digits. Values read from the database lose the trailing zeros of
// their fraction, so that both databases give the same text (PostgreSQL keeps the scale
// of a NUMERIC, SQLite does not).
#include <QString>

class QDoubleEdit;
class QVariant;
class QWidget;

namespace DecimalFields {

// A right-aligned field of `digits` digits with `decimals` decimals.
QDoubleEdit *makeField(QWidget *parent, const QString &name, int digits, int decimals);

// New digits and decimals; the limit follows them.
void setPrecision(QDoubleEdit *edit, int digits, int decimals);

// Shows the value (a decimal text with ".") with the field's decimals; the limit widens
// to the shown number when it is longer. An empty value clears the field.
void putValue(QDoubleEdit *edit, const QString &value);

// Shows a figure read from the database as stored: with its own decimals where it has more
// than the field's, up to those of its column (QDoubleEdit::showStored); the limit widens
// as putValue widens it.
void putStored(QDoubleEdit *edit, const QString &value);

// The decimals of a column of NUMERIC without a scale, which keeps any figure: as many as
// a stored figure of these tables carries.
int anyScale();

// Gives the field 15 digits and the decimals of the value itself (decimalPlaces: trailing
// zeros not counted, a whole number counts one) and shows it.
void putWithOwnDecimals(QDoubleEdit *edit, const QString &value);

// The display text of a stored number without the trailing zeros of its fraction
// ("3.0000000" gives "3", "2.5000" gives "2.5"); "" for NULL.
QString storedNumber(const QVariant &value);

// A decimal text with "," as the decimal point, for labels.
QString withComma(const QString &number);

} // namespace DecimalFields
