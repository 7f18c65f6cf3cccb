#pragma once
// Exact sum() and total() for SQLite connections, in place of SQLite's own, which
// add binary doubles (0.10 + 0.20 gives 0.30000000000000004 there).
//
// Every value is taken as its decimal text: a REAL by its 15 significant digits (see
// realtext.h), an INTEGER or a number text as it is, any other text or blob as SQLite
// reads it as a number. The values are added exactly: in a 128-bit integer scaled by a
// power of ten while the sum fits there, in decimal texts (decimaldigits.h) beyond.
//
// The result keeps SQLite's types where they hold the sum exactly, so that comparisons
// and arithmetic in SQL still see a number: sum() of nothing but integers is an
// INTEGER (while it fits in 64 bits), any other sum of at most 15 significant digits a
// REAL, whose 15-digit text is exactly the sum; a sum with more significant digits is
// its exact decimal text. sum() of no value is NULL, total() of no value 0.0. A sum
// beyond the limits of the decimal texts (hundreds of digits) is an SQL error. Both
// also work as window functions (OVER ...).
struct sqlite3;

// Registers both aggregates on the connection; the SQLite result code.
int registerExactSums(sqlite3 *db);
