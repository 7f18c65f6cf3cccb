#pragma once
// Numbers of new documents (inspection sheets, work plans, work orders, estimates).
//
// `period` is "year", "month" or any other word for the single day of `date`; the
// numbers of the documents of that period (by `dateColumn`) are continued.
#include <QDate>
#include <QString>

// The number by the pattern of numbered setting 78 (see DocumentNumberPattern): the
// counter is one more than the greatest counter among the period's numbers, "1" when
// there is none; stored numbers whose counter is not a whole number are not counted.
// `table` is used exactly as passed. Without a pattern, nextPlainDocumentNumber.
QString nextDocumentNumber(const QString &table, const QString &numberColumn, const QString &dateColumn,
                           const QString &period, const QDate &date);

// The period's greatest number continued by one: the leading number (up to the first
// "-") with the greatest value is increased and the rest from the "-" on kept (9 and 10
// give 11; 15-A gives 16-A; 0015 gives 16); "1" when the period has no such number;
// empty when the statement fails.
QString nextPlainDocumentNumber(const QString &table, const QString &numberColumn, const QString &dateColumn,
                                const QString &period, const QDate &date);

// WHERE condition selecting the rows of `dateColumn` in the period of `date`.
QString documentPeriodCondition(const QString &dateColumn, const QString &period, const QDate &date);

// The key that orders document numbers as their figures go: every run of digits by its
// value (a run's digits without their leading zeros, after their count written in three
// digits), every other character as it stands, compared character by character in code
// order; a number that begins with a figure before one that begins otherwise, an empty
// number last. So "3" goes before "10" and "20", "12-А" after "12", "2026-12-9" before
// "2026-12-10", "НЗ-5" after every number that begins with a figure. SQLite's function
// number_sort_key of the connection (configureConnection) gives this key.
QString documentNumberSortKey(const QString &number);
// The same key of a text column in SQL, to order by (never a cast of the text to a
// number, which a number that is no figure would make fail): number_sort_key(column) on
// SQLite; on PostgreSQL the same key written out with its regular expressions, in the
// byte order of its characters (COLLATE "C"), as SQLite compares texts. Numbers of any
// kind (a flat's: 5, 15, 21а) are ordered so.
QString sqlNumberSortKey(const QString &column);

// The pattern of new document numbers (numbered setting 78), "" when none is set.
QString documentNumberPatternText();
// The key that orders the numbers of documents: a number of the shape of a dated
// `pattern` (one with a year or a month) by its year, month and counter, whatever order
// the pattern writes them in ("2/12/2026" of "N/M/Y" before "1/1/2027" and after
// "10/11/2026"); any other number by documentNumberSortKey.
QString documentNumberSortKey(const QString &number, const QString &pattern);
// The same key of a column of document numbers in SQL, by the pattern stored now:
// number_sort_key(column, pattern) on SQLite; on PostgreSQL the pattern's regular
// expression picks the year, month and counter out. Without a dated pattern it is
// sqlNumberSortKey.
QString sqlDocumentNumberSortKey(const QString &column);
