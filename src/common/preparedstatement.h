#pragma once
// The one road of a statement with placeholders ("?"): prepared, its values bound in their
// order, run. A statement the database could not prepare failed as a run one does: a
// table another user holds past the wait (PostgreSQL parses against the table's lock, SQLite
// may have to read its schema), a lost server, a refused right. It is never sent to run
// after that (the driver would send a run of no statement, whose syntax error hides the
// cause): the query keeps the database's error of the preparation, which errorMessage and
// failureText tell in its words (busy, lost, refused), and the action's busy database and
// the transaction's first failure are noted as for any failed statement.
//
// A plain read (a SELECT without a row lock) goes execRead's road (connectionrecovery.h):
// not run after the action found the database busy, prepared and run once more after a
// lost server connection was opened again.
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Prepares `statement`, binds `values` to its placeholders in order and runs it; false when
// it failed at either step, the query holding why (or, for a read not run, nothing).
bool execPrepared(QSqlQuery &query, const QString &statement, const QVariantList &values);

// For a statement prepared once and run for many rows (an import, an upgrade): prepares it;
// false when it could not be, noted as a failed statement and the query holding the error.
// Run it only after this gave true.
bool prepareStatement(QSqlQuery &query, const QString &statement);
// Runs a statement prepareStatement prepared, with `values` bound in order.
bool execPrepared(QSqlQuery &query, const QVariantList &values);
