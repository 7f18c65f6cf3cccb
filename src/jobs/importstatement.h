#pragma once
// One write of a jobs import, committed with whatever transaction is open or in one of
// its own.
#include <QString>

class QSqlError;

// Runs the INSERT or UPDATE through QSqlQueryWithLog on mainDatabase. False when it was
// refused, and also when an UPDATE touched no row (another user deleted the row
// meanwhile); `errorText` then says why, and `error` (when given) holds the database's
// error (none for the row not found).
bool runImportWrite(const QString &statement, QString *errorText, QSqlError *error = nullptr);

// The same in a transaction of its own, begun as every writer begins (so that a run of
// such writes lets the other users' writers in between them) and committed; a refused
// write is rolled back.
bool runCommittedImportWrite(const QString &statement, QString *errorText, QSqlError *error = nullptr);

// The text that shows a refused statement of an import: the database's error, or the
// words for a database that another user's work held longer than the connection waits or
// that may only be read, or for a row of the same number or key that another user wrote
// at the same moment.
QString importErrorText(const QSqlError &error);

// The critical message box (no parent) titled "Ошибка" with the text and the button Ok
// that reports a refused statement.
void showImportError(const QString &text);

// A fault after which no statement of the run can be written: the connection to the
// database server lost (a restart, the network), or the database refusing every write
// (unwritableDatabaseText: its disk full, open for reading only, a login without the right
// to change it, another user's work holding it). The run stops at the first one instead of
// meeting it again at every row.
bool stopsImport(const QSqlError &error);
// Tells such a fault once, after the run's open transaction has been rolled back: a lost
// connection is opened again as after any writer's rollback (recoverLostConnection, which
// tells the user), any other fault is shown in its words. Returns the words for the run's
// log, which say what stopped it.
QString tellImportStop(const QSqlError &error);
// The log's line of a run so stopped: the words of tellImportStop, that the run stopped,
// and what was not written ("Таблица 51-01-002 и следующие за ней" as `notWritten`).
QString importStopLine(const QString &words, const QString &notWritten);
