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

class QWidget;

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
// still holds the loaded values, else what became of it. A look-up that failed tells nothing
// of the row, on either database: Failed, with the database's error in `error` when given;
// the write it guards must not go on, and is told as a failed write (on PostgreSQL the
// failure has voided the caller's transaction besides).
StoredRowState lockLoadedRow(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                             const QSqlDatabase &db, QSqlError *error = nullptr);
StoredRowState lockLoadedRow(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                             QSqlError *error = nullptr);
// lockLoadedRow on mainDatabase for a write that tells nothing of a failed look-up itself:
// the failure is told over `parent` as a failed statement is (reportStatementFailure, in a
// dialog that waits for no one, so that the transaction is not held open), and the answer is
// Failed; the caller refuses its write and tells nothing more.
StoredRowState lockLoadedRowTold(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                                 QWidget *parent);

// The refusal of a save (or, with `deletion`, a deletion) whose check of the loaded record
// failed with `error`: the database's failure in words where there are some (a lost server, a
// database that may only be read, another user's work), else that the record could not be
// checked.
QString failedCheckText(const QSqlError &error, bool deletion);
