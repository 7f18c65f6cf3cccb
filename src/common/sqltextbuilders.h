#pragma once
// Pieces of SQL text that the business queries put into their statements: the sort
// key of house names, substring and position expressions, date and time columns as
// text, and a left fill that makes digit texts of different lengths sort like numbers.
// The arguments are SQL themselves (column names, expressions, quoted literals); they
// are substituted unchanged and nothing here runs a statement.
#include <QString>
#include <QStringList>

// Derived tables DopTab (one row per house: Hleft, the leading digits of the house
// number, and Hright, the rest) and LenTab (the greatest lengths of house, building and
// structure), written directly after a JOIN keyword in a query where houses is "H".
QString houseSortJoinSql();
// Ordering key of a house: street part of house_name, then house number parts,
// building and structure, separated by gaps of the greatest lengths; for ORDER BY
// together with houseSortJoinSql().
QString houseSortKeySql();

// "substr(text, 1, length)"
QString sqlSubstr(const QString &text, const QString &length);
// " instr(text, part)" (with one leading blank)
QString sqlInstr(const QString &text, const QString &part);
// Hours and minutes of a time column as text.
QString sqlTimeText(const QString &column);
// A date column as "dd.MM.yyyy" text.
QString sqlDateText(const QString &column);
// A date with its time as the lists and documents show them: "dd.MM.yyyy hh:mm"; the date
// alone ("dd.MM.yyyy", as the acts print a date) when no time is stored with it; NULL
// (an empty cell) without a date.
QString sqlDateTimeText(const QString &dateColumn, const QString &timeColumn);
// A number expression as a plain decimal text, the same on both databases ("1.302",
// "0.00005", "2000"; never with an exponent), as numberColumnText writes a number read
// from a query. PostgreSQL's cast of a numeric writes out its scale ("1.302000",
// "0.0000500"), whose trailing zeros of the fraction are dropped; SQLite's cast writes a
// REAL below 0.0001 as "5.0e-05", so there number_text() of the connection
// (configureConnection) writes its 15 significant digits ("0.00005"). NULL stays NULL.
QString sqlNumberText(const QString &expr);
// The same text with a decimal comma ("0,00005"), as lists show numbers.
QString sqlNumberCommaText(const QString &expr);
// The expression right-aligned in `width` characters with `fill` in front (at most 50).
QString sqlPadLeft(const QString &expr, int width, char fill);
// Sort key of an amount column: its whole kopecks right-aligned in 20 characters, so
// that ordered as text it orders by the amount (the amount's own text would not: SQLite
// writes 100.5 and 99.25, whose texts are of one length and sort the other way).
QString sqlAmountSortKey(const QString &column);
// The sort key of a date column by the day it holds: "yyyyMMdd", the same on both
// databases also where SQLite keeps a time after the date ("2026-12-03 10:00:00"), which
// would order that day's row after the day's others.
QString sqlDateSortKey(const QString &column);
// Year ("year"), month ("month") or day ("day") of a date column as text; "" for any
// other part name.
QString sqlDatePart(const QString &column, const QString &part);

// The text with "%1" to "%n" replaced by values[0] to values[n-1] in one pass, so that an
// inserted value is never read as a placeholder itself (QString::arg takes at most nine
// arguments at once). A "%" not followed by a number of a value stays as it is; the
// longest number not above n is taken ("%16" of sixteen values is the sixteenth).
QString fillPlaceholders(const QString &text, const QStringList &values);

// The text with the LIKE wildcards "%" and "_" and the escape character "\" itself
// escaped by "\", so that it matches only itself inside a LIKE pattern. "\" is LIKE's
// escape character on both databases (PostgreSQL's default; configureConnection makes
// it the default of SQLite's like() too); ESCAPE '\' may also be written out. Quotes
// are left alone: quote the pattern with sqlValue/sqlQuoted.
QString likeEscaped(const QString &text);
