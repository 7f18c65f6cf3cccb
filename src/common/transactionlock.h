#pragma once
// A lock held until the current transaction on mainDatabase ends, keyed by a name.
// Writers that read something and then write what depends on it (the next number of a
// kind of document and its duplicate check, the months of a regular-works series that
// are still missing) take it first, so that two users doing the same run one after the
// other instead of both reading the same state.
//
// PostgreSQL: a transaction-level advisory lock (pg_advisory_xact_lock), released by the
// COMMIT or ROLLBACK. SQLite: nothing to take, as every writing transaction begins with
// BEGIN IMMEDIATE (maintransaction.h) and so already runs alone.
#include <QString>

class QWidget;

// Waits for the lock named `name`; a failed statement is reported over `parent` and
// gives false (the caller rolls back).
bool lockForTransaction(QWidget *parent, const QString &name);

// The 64-bit advisory key of a name: the same in every process and on every machine.
qint64 transactionLockKey(const QString &name);
