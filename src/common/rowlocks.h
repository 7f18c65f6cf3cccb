#pragma once
// Rows checked inside a save's transaction before it writes. Lines saved under a head (an
// estimate, an order, an order's job) are written only while the head is still there, and a
// record is written only while it is still as the user loaded it. On PostgreSQL the row
// found is locked (FOR UPDATE) until the transaction ends, so that no other user deletes or
// changes it between the check and the commit; SQLite writes one transaction at a time.
#include "loadedrow.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

enum class HeadRowState {
    Present, // the head is there (and locked on PostgreSQL)
    Missing, // another user deleted it
    Failed   // the look-up failed: the save is refused either way
};

// The row of `table` that meets `keyCondition` (a condition built of sqlValue texts); the
// database's error of a failed look-up goes to `error` when given.
HeadRowState lockHeadRow(const QString &table, const QString &keyCondition, const QSqlDatabase &db,
                         QSqlError *error = nullptr);
HeadRowState lockHeadRow(const QString &table, const QString &keyCondition, QSqlError *error = nullptr);

// Unchanged (and locked on PostgreSQL) when the row of `table` that meets `keyCondition`
// still holds the loaded values, else what became of it. A failed look-up tells nothing of
// the row, and the write it guards must not go on: the database's error goes to `error`
// when given, so that the caller tells the write as failed. Without it: on PostgreSQL the
// failure has voided the caller's transaction, so that its next statement is refused and
// told in this failure's own words (a login that may only read, a lost connection), and the
// result lets the caller come to that statement; SQLite's transaction goes on after a failed
// statement, so there the result is Changed, which refuses the write.
StoredRowState lockLoadedRow(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                             const QSqlDatabase &db, QSqlError *error = nullptr);
StoredRowState lockLoadedRow(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                             QSqlError *error = nullptr);
