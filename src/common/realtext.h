#pragma once
// Decimal texts of binary REAL values. SQLite keeps a NUMERIC value with a fraction as
// a binary double; written with its 15 significant digits it gives back exactly the
// decimal text that was stored (a double holds every decimal of 15 digits apart), and
// the binary tail beyond them is never shown. Texts here have no exponent.
#include <QString>

// The value rounded to 15 significant digits as a plain decimal text: no exponent,
// no trailing zeros after the point, no point for a whole number ("2000000",
// "0.00005", "0.3", "-1234567890123.45"); zero is "0". Infinities and NaN give "inf",
// "-inf" and "nan".
QString realText(double value);

// The same digits as an integer and a count of fraction digits: value = mantissa /
// 10^fractionDigits, trailing zeros of the mantissa removed while fractionDigits > 0.
// Covers magnitudes from 1e-4 up to below 1e15 (and zero), which is where amounts,
// quantities and coefficients live; false outside them and in the rare case where the
// double lies too close to the middle between two 15-digit neighbours to be sure of
// the rounding (realText then takes the slow exact way).
bool realMantissa(double value, long long *mantissa, int *fractionDigits);

// The other way: the double nearest to mantissa * 10^exponent, whose 15-digit text is
// that decimal again. Only for a mantissa below 10^15 in magnitude and an exponent from
// -22 to 22 (both factors are then exact doubles and one rounding gives the nearest);
// false otherwise.
bool decimalReal(long long mantissa, int exponent, double *value);

// A number written with an optional exponent ("5.0e-05", "-1,5E3", "+12.50") as a
// plain decimal text ("0.000050", "-1500", "12.50"): "," counts as the point, blanks
// and no-break spaces are dropped, a "+" sign is dropped, a text without integer
// digits gets "0" in front. Fraction digits are kept as written. `ok` is false (and
// the result empty) when the text is no such number.
QString plainNumberText(const QString &text, bool *ok = nullptr);
