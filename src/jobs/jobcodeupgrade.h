#pragma once
// The sort codes of the norm tables of the jobs directory, brought to what the directory
// now stores for them. Before level 16 a row at depth 2 (a norm table, "58-02-001") took
// only the first two segments of its number ("58" and "02"), so every table of a part had
// one code and the list showed a table's jobs under another table's heading. Such a row
// gets the third segment (what follows the second "-" of its number, padded) and the rows
// below it take its new code at the head of theirs, their own part kept: a row the
// directory moved (its code made of its key) keeps that part too.
//
// A row whose code is not the one the earlier rule made of its number (a section moved
// with a code of its key, a number without a second "-") is left as it is, and so is a
// row below it that already begins with the new code: run again, the step changes
// nothing.
#include <QSqlDatabase>
#include <QStringList>

// Runs inside the upgrade's transaction on `db` (it neither begins nor commits) and needs
// no window. It leaves no note (the user has nothing to do); false with the reason in
// Russian in `error` when a statement failed.
bool upgradeNormTableCodes(QSqlDatabase &db, QStringList *notes, QString *error);
