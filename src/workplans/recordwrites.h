#pragma once
// Writes of the work-plan panels in which an UPDATE or a DELETE that finds no row is a
// failure: several users share one database, and a record another user removed must not
// look saved. The protocol panels call these in place of the base's writing and deleting,
// inside the base's transaction.
#include <QString>

#include <functional>

class QAbstractBasePanel;
class QSqlQueryWithLog;
class QWidget;

namespace RecordWrites {

// Runs the statement; true only when it succeeded and, with mustTouchRow, changed a row.
bool exec(QSqlQueryWithLog &query, const QString &statement, bool mustTouchRow);

// Shows that the record to change is no longer in the database.
void reportMissingRow(QWidget *parent);

// The protocol's write of the panel's record (update when the panel needs one, else the
// new key and the insert); an update that changes no row fails with reportMissingRow.
// Database errors go to the panel's errorMessage.
bool writeRecord(QAbstractBasePanel *panel);

// The panel's delete statement, which must remove a row; runs `before` first (when
// given), inside the same transaction, for the rows that depend on the record.
bool deleteRecord(QAbstractBasePanel *panel,
                  const std::function<bool(QSqlQueryWithLog &)> &before = nullptr);

} // namespace RecordWrites
