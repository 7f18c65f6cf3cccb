#pragma once
// The one rule for every figure a window writes into a NUMERIC column, typed or computed:
// whether the column keeps it, and the words that refuse it, naming the field and the
// largest figure the column keeps. A save checks each figure it writes with it before the
// write, so that nothing is rounded or cut by the database (SQLite keeps any figure as a
// double, PostgreSQL refuses it in the server's words); the input stays as typed.
#include <QString>

namespace ColumnFigures {

// A column NUMERIC(precision, scale): the digits before the decimal point and after it.
struct Column
{
    int integerDigits;
    int decimals;
};

constexpr Column numeric(int precision, int scale)
{
    return Column{precision - scale, scale};
}

// Whether the column keeps `number` (a decimal text with "."; an empty one is NULL and
// fits): rounded to the column's decimals, at most its digits before the point, either sign.
bool fits(const QString &number, Column column);

// The largest figure of the column as the user reads it ("9 999 999 999 999,99").
QString largest(Column column);

// "" when the column keeps `number`; else that `what` (the field as the window names it,
// "«Сумма на объем»") holding `number` is beyond the column, with the column's largest
// (or, below zero, least) figure: "«Сумма на объем» 966 559 999 999 999,0340 больше
// наибольшего числа, которое можно записать (9 999 999 999 999,9999).".
QString refusal(const QString &what, const QString &number, Column column);

} // namespace ColumnFigures
