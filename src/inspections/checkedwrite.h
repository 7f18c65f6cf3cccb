#pragma once
// The inspections' writes of single statements: each goes through QSqlQueryWithLog and is
// checked. A statement the database refuses is shown in the database-error dialog; an
// UPDATE or DELETE of a known row that finds no row (another user has removed it in the
// meantime) is told to the user as well. Either way the result is false, so that the
// caller rolls back or stops instead of reporting success.
#include <QString>

class QWidget;

namespace CheckedWrite {

// Any INSERT, UPDATE or DELETE.
bool exec(QWidget *parent, const QString &statement);

// An UPDATE or DELETE that must touch at least one row; `missingMessage` says which
// record was not found.
bool execOnRow(QWidget *parent, const QString &statement, const QString &missingMessage);

} // namespace CheckedWrite
