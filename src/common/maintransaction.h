#pragma once
// Transactions on mainDatabase as the writers of the program run them. A BEGIN or COMMIT
// that fails is reported like a failed statement; a failed COMMIT is rolled back, so
// that no transaction stays open and holds locks (SQLite keeps a transaction open when
// its COMMIT fails); after any failure a connection whose server went away is reopened
// (connectionrecovery.h) instead of failing every later action.
#include <QSqlDatabase>
#include <QString>

class QSqlError;
class QSqlQuery;
class QWidget;

namespace MainTransaction {

// Begins a writing transaction on `db` as begin() does on mainDatabase, without telling
// anyone of a failure: false with the database's error in `error`. For writers that
// report in their own way (an import's log, the schema tool).
bool beginOn(QSqlDatabase db, QSqlError *error);

// Under SQLite the transaction takes the database's write lock at once (BEGIN IMMEDIATE):
// writers run one after the other.
bool begin(QWidget *parent);
// Commits; on failure rolls back, reports over `parent` and gives false.
bool commit(QWidget *parent);
// Rolls back after a failed step (the step reported its own failure). True when the
// failure was a lost server connection, which has been told and opened again: the writer
// then shows no message of its own about the failure.
bool rollback(QWidget *parent);
// Rolls back telling nothing, for a writer that tells its failures itself: true when the
// failure was a lost server connection, opened again, with the words for it in
// `lostWords`.
bool rollbackUntold(QString *lostWords);

} // namespace MainTransaction

// PostgreSQL refuses every statement of a transaction after its first failed one ("current
// transaction is aborted", 25P02), also when the writer went on past that failure (a row
// lock whose refusal it does not look at). The shared statements (row locks, reads, the
// query class of the writes) note the first failure of mainDatabase's transaction here,
// from its beginning on, so that the words of the later refusal tell its cause
// (concurrentSaveText, database.h).
void noteFailedStatement(const QSqlQuery &query);
// That first failure of the current transaction; invalid when none was noted.
QSqlError firstFailureOfTransaction();

// Reports a failed statement that has no query of its own (BEGIN, COMMIT): the
// statement's name and the database's error to the debug output and, in a QErrDialog modal
// to the window of `parent` (freed when closed), the name, an empty line and the error
// behind "Подробнее" (showFailureDialog: a busy database is told in words).
void reportStatementFailure(QWidget *parent, const QString &statement, const QSqlError &error);
// The QErrDialog over `parent`, modal to its window and shown without waiting (freed when
// closed), with `details` behind "Подробнее" and, in place of the dialog's fixed warning, the
// words of failureWords (failurewords.h), or unknownFailureText for a failure the program
// does not know. A lost server connection is told as such (reportLostConnection); a damaged SQLite file of `db`
// (mainDatabase when none is given) names the file and, for the main database, the
// backups' folder, one dialog for the failed statements while it is on the screen.
void showFailureDialog(QWidget *parent, const QString &details, const QSqlError &error);
void showFailureDialog(QWidget *parent, const QString &details, const QSqlError &error, const QSqlDatabase &db);

// True when the statement was refused for a duplicate primary or unique key.
bool isDuplicateKey(const QSqlError &error);
// True when PostgreSQL broke off the statement because it and another user's transaction
// waited for each other (deadlock) or could not both run as one after the other.
bool isWriteConflict(const QSqlError &error);
// True when SQLite gave up waiting for another connection's lock ("database is locked"), or
// PostgreSQL a lock's wait (lock_timeout) or a statement (statement_timeout): another user's
// work held the database longer than the connection or the server lets a statement wait.
bool isDatabaseBusy(const QSqlError &error);
// The words for such a statement; empty for any other error.
QString busyDatabaseText(const QSqlError &error);
// True when SQLite refused to write because the database may only be read: its file or
// its folder is not writable for the user, or it was opened for reading only.
bool isReadOnlyDatabase(const QSqlError &error);
// True when PostgreSQL refused the statement because the login lacks the right to it
// (insufficient_privilege): a login that may read but not write, or a row lock (FOR
// UPDATE, FOR SHARE), which needs the right to change the table. The one recognition of a
// refused right: every writer's words come from unwritableDatabaseText.
bool isRefusedRight(const QSqlError &error);
// The words for a plain read refused for lack of the right to read.
QString refusedReadText();
// True when SQLite found its database file damaged: malformed (a file cut short, pages
// written over) or no database at all.
bool isDamagedDatabase(const QSqlError &error);
// True when the database's disk had no room for the write (SQLite's "database or disk is
// full", PostgreSQL's disk_full).
bool isDiskFull(const QSqlError &error);
// The words for a statement that could not write the database: SQLite busy
// (busyDatabaseText), a database open for reading only (a read-only SQLite file, a
// PostgreSQL login without the right to change it), or a full disk; empty for any other
// error.
QString unwritableDatabaseText(const QSqlError &error);
