#pragma once
// Exact arithmetic on decimal texts. Every amount, quantity, norm, price and
// coefficient of the application is a text of decimal digits with an optional leading
// "-" and "."; input may use "," and hold spaces or no-break spaces, which are removed.
//
// Result forms:
// - addition and subtraction keep as many fraction digits as the operand with more of
//   them (after its trailing zeros were dropped): 1.25 + 1.75 = 3.00, 1.5 + 2 = 3.5;
// - multiplication rounds half away from zero to exactly `decimals` places;
// - division is truncated, with 19 fraction digits when the dividend has at least as
//   many digits as the divisor, else with (divisor digits - dividend digits + 20);
// - a negative zero keeps its sign (-0.00);
// - an operand longer than 127 characters, a zero divisor or a text holding anything
//   but digits, "-", "." (after normalisation) gives "0"; two empty operands give "".
#include <QString>

QString addNumbers(const QString &a, const QString &b);
QString subtractNumbers(const QString &a, const QString &b);
QString multiplyNumbers(const QString &a, const QString &b, int decimals);
QString divideNumbers(const QString &a, const QString &b);

// Operation 1 add, 2 subtract, 3 multiply (to `decimals` places), 4 divide; any other
// code gives the normalised `a`.
QString calculateNumbers(int operation, const QString &a, const QString &b, int decimals);

// Rounded half away from zero to exactly `decimals` places; an empty text counts as 0.
QString roundNumber(const QString &number, int decimals);

// a op b for op "<", "<=", "=", ">", ">=", "!="; any other operator gives false.
// -0 is smaller than 0.
bool compareNumbers(const QString &a, const QString &op, const QString &b);

// Two stored or computed figures alike: both empty (no figure), or both of one value
// ("2.50" and "2.5"); a figure is never alike to none.
bool sameFigure(const QString &a, const QString &b);

// False for an empty text, else compareNumbers(number, "!=", "0").
bool isNonZero(const QString &number);

// Display form for a table cell: at least `minDecimals` and at most `maxDecimals`
// fraction digits (cut, not rounded; trailing zeros dropped down to the minimum), the
// separator of the input kept, and optionally a space between thousands.
QString formatDecimals(const QString &number, int minDecimals, int maxDecimals, bool groupThousands);

// The text without a leading "-".
QString absoluteNumber(const QString &number);

// The digits after the point as the text stands (trailing zeros counted); 0 without one.
int fractionDigits(const QString &number);

// a × b with nothing rounded away: to as many places as both factors have together.
QString exactProduct(const QString &a, const QString &b);

// A plain decimal text without the zeros that end its fraction, and without its point
// when none of the fraction is left ("1.302000" gives "1.302", "2000.00" gives "2000"); a
// text without a point or with anything but a leading "-", digits and one point stays
// as it is.
QString withoutTrailingZeros(const QString &number);
