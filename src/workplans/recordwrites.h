#pragma once
// Statements of the work-plan panels that write outside the record protocol (the whole
// table of defect lines, the resources of a job for a new volume). Several users share one
// database: an UPDATE or DELETE that finds no row is a failure, as it is in the protocol.
#include <QString>

class QSqlQueryWithLog;
class QWidget;

namespace RecordWrites {

// Runs the statement; true only when it succeeded and, with mustTouchRow, changed a row.
bool exec(QSqlQueryWithLog &query, const QString &statement, bool mustTouchRow);

// Tells that a row to change is no longer in the database (after the rollback).
void reportMissingRow(QWidget *parent);

} // namespace RecordWrites
