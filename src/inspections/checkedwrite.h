#pragma once
// Single statements that the inspection windows write themselves, beside the panels' own
// saving: each goes through QSqlQueryWithLog and is checked. A statement the database refuses is shown in
// the database-error dialog (modeless, so that no open transaction waits for the user).
// An UPDATE or DELETE of rows that must exist and touches none (another user removed them
// in the meantime) fails as well; the caller tells the user, once a transaction it runs
// in has been rolled back.
#include <QString>

class QWidget;

namespace CheckedWrite {

// Any INSERT, UPDATE or DELETE.
bool exec(QWidget *parent, const QString &statement);

// An UPDATE or DELETE that must touch at least one row; `missing` tells whether it failed
// for that reason.
bool execOnRow(QWidget *parent, const QString &statement, bool *missing);

// The warning that a record was not found, titled as the panels' own.
void tellMissing(QWidget *parent, const QString &text);

} // namespace CheckedWrite
