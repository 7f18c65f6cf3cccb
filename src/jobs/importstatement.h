#pragma once
// One write of a jobs import, committed with whatever transaction is open or in one of
// its own.
#include <QString>

class QSqlError;

// Runs the INSERT or UPDATE through QSqlQueryWithLog on mainDatabase. False when it was
// refused, and also when an UPDATE touched no row (another user deleted the row
// meanwhile); `errorText` then says why.
bool runImportWrite(const QString &statement, QString *errorText);

// The same in a transaction of its own, begun as every writer begins (so that a run of
// such writes lets the other users' writers in between them) and committed; a refused
// write is rolled back.
bool runCommittedImportWrite(const QString &statement, QString *errorText);

// The text that shows a refused statement of an import: the database's error, or the
// words for a database that another user's work held longer than the connection waits or
// that may only be read, or for a row of the same number or key that another user wrote
// at the same moment.
QString importErrorText(const QSqlError &error);

// The critical message box (no parent) titled "Ошибка" with the text and the button Ok
// that reports a refused statement.
void showImportError(const QString &text);
