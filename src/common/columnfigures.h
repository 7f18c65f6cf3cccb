#pragma once
// The one rule for every figure a window writes into a NUMERIC column, typed or computed:
// whether the column keeps it, and the words that refuse it, naming the field and the
// largest figure the column keeps. A save checks each figure it writes with it before the
// write, so that nothing is rounded or cut by the database (PostgreSQL refuses a figure beyond
// the column in the server's words; SQLite keeps a number of a NUMERIC column as a binary real
// of 15 significant digits and would round a longer one unseen); the input stays as typed.
// The database judged is the program's own (mainDatabase): on SQLite a column keeps at most
// 15 significant digits of its shape, on PostgreSQL all of them.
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

// The significant digits of a number SQLite keeps exactly.
constexpr int sqliteDigits = 15;

// Whether the column keeps `number` (a decimal text with "."; an empty one is NULL and
// fits): rounded to the column's decimals, at most its digits before the point, either sign,
// and on SQLite at most 15 significant digits (1234567890123.4567 does not fit NUMERIC(17,4)
// there, 1234567890123.45 does).
bool fits(const QString &number, Column column);

// Whether the program's database keeps every digit of `number` in a column of any shape:
// always on PostgreSQL, up to 15 significant digits on SQLite (zeros before the first digit
// and after the last one of the fraction not counted).
bool keptWhole(const QString &number);

// The largest figure of the column as the user reads it, on the program's database
// ("9 999 999 999 999,9999" for NUMERIC(17,4) on PostgreSQL, "9 999 999 999 999,99" on
// SQLite, whose 15 digits leave two decimals beside thirteen before the point).
QString largest(Column column);

// "" when the column keeps `number`; else that `what` (the field as the window names it,
// "«Сумма на объем»") holding `number` is beyond the column, with the column's largest
// (or, below zero, least) figure: "«Сумма на объем» 966 559 999 999 999,0340 больше
// наибольшего числа, которое можно записать (9 999 999 999 999,9999).". A figure within
// the column's range that SQLite could keep only rounded is refused in words saying so:
// "«Затраты на материалы» 1 234 567 890 123,4567 нельзя записать без округления: база данных
// SQLite хранит не больше 15 значащих цифр числа (наибольшее число — 9 999 999 999 999,99).".
QString refusal(const QString &what, const QString &number, Column column);

} // namespace ColumnFigures
