#include "maintransaction.h"
#include "transactionowner.h"

#include "busydatabase.h"
#include "connectionrecovery.h"
#include "damageddatabase.h"
#include "database.h"
#include "dbconnection.h"
#include "errdialog.h"
#include "toldoncedialog.h"
#include "failurewords.h"
#include "writerturn.h"

#include <QLabel>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QSqlError &firstFailure()
{
    static QSqlError error;
    return error;
}

// The window whose writer began the current transaction on mainDatabase.
QPointer<QWidget> &owner()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void noteFailedStatement(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    if (!error.isValid() || firstFailure().isValid() || error.nativeErrorCode() == QLatin1String("25P02")
        || !mainDatabase.isValid() || query.driver() != mainDatabase.driver())
        return;
    firstFailure() = error;
}

QSqlError firstFailureOfTransaction()
{
    return firstFailure();
}

namespace MainTransaction {

// SQLite: the write lock is taken at once, so that a transaction that reads and then
// writes (a next key, a next number, a duplicate check) cannot interleave with another
// writer; a second writer waits for the first (the connection's busy timeout) instead of
// failing when both try to upgrade their read locks, and takes its turn after the writers
// that waited before it (writerturn.h). PostgreSQL: an ordinary BEGIN; its lock waits
// are a queue of their own.
bool beginOn(QSqlDatabase db, QSqlError *error)
{
    // A writer that reports in its own way owns no window.
    if (mainDatabase.isValid() && db.driver() == mainDatabase.driver())
        ::owner() = nullptr;
    if (!DbDialect::isSqlite(db)) {
        if (db.transaction()) {
            noteTransactionBegun(db);
            if (mainDatabase.isValid() && db.driver() == mainDatabase.driver())
                firstFailure() = QSqlError();
            return true;
        }
        *error = db.lastError();
        return false;
    }
    QSqlQuery query(db);
    bool begun;
    {
        WriterTurn turn(db);
        begun = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    if (begun) {
        // The write lock is this writer's: nobody holds the database any more.
        BusyDatabase::forget(db);
        return true;
    }
    *error = query.lastError();
    return false;
}

bool begin(QWidget *parent)
{
    QSqlError error;
    newKeyFailure() = false;
    if (beginOn(mainDatabase, &error)) {
        ::owner() = parent;
        return true;
    }
    if (!recoverLostConnection(parent))
        reportStatementFailure(parent, QStringLiteral("BEGIN"), error);
    return false;
}

bool commit(QWidget *parent)
{
    if (mainDatabase.commit())
        return true;
    const QSqlError error = mainDatabase.lastError();
    mainDatabase.rollback();
    if (!recoverLostConnection(parent))
        reportStatementFailure(parent, QStringLiteral("COMMIT"), error);
    return false;
}

bool rollback(QWidget *parent)
{
    mainDatabase.rollback();
    return recoverLostConnection(parent);
}

bool rollbackUntold(QString *lostWords)
{
    mainDatabase.rollback();
    return recoverLostConnectionUntold(lostWords);
}

QWidget *owner()
{
    return ::owner();
}

bool &newKeyFailure()
{
    static bool failed = false;
    return failed;
}

} // namespace MainTransaction

void reportStatementFailure(QWidget *parent, const QString &statement, const QSqlError &error)
{
    debugSqlFailure(statement, error.text());
    showFailureDialog(parent, statement + QLatin1String("\n\n") + error.text(), error);
}

void showFailureDialog(QWidget *parent, const QString &details, const QSqlError &error)
{
    showFailureDialog(parent, details, error, mainDatabase);
}

void showFailureDialog(QWidget *parent, const QString &details, const QSqlError &error, const QSqlDatabase &db)
{
    // A failure of a lost connection that the writer's rollback has told already.
    if (lostConnectionTold(error))
        return;
    if (failedForLostConnection(error, db)) {
        reportLostConnection(parent, db, details);
        return;
    }
    const QString damaged = isDamagedDatabase(error) ? DamagedDatabase::textOf(db) : QString();
    if (!damaged.isEmpty()) {
        // Every statement on the file may meet the damage: told once while on the screen.
        static QPointer<QErrDialog> shown;
        showToldOnce(shown, parent, details, damaged);
        return;
    }
    // A failure the program knows (a busy database, a clash with another user's work, a
    // figure too large) is told in words (the driver's text stays behind "Подробнее"); the
    // writer has rolled back.
    const QString words = failureWords(error);
    // A busy database stops the action (busydatabase.h); its failures, and the reads it
    // did not run, are told by one dialog while it is on the screen.
    BusyDatabase::noteFailure(db, error);
    const QSqlError busy = BusyDatabase::foundThisTurn(db);
    if (busy.isValid() && !words.isEmpty() && words == failureWords(busy)) {
        static QPointer<QErrDialog> shown;
        showToldOnce(shown, parent, details, words);
        return;
    }
    // A failure the program does not know says so in its own words, never the server's.
    auto *dialog = new QErrDialog(parent, details);
    dialog->setMessage(words.isEmpty() ? unknownFailureText() : words);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

bool isDuplicateKey(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // PostgreSQL: SQLSTATE unique_violation. SQLite: the constraint result code, with
    // the extended codes of a primary key and a unique index when those are switched on.
    if (code == QLatin1String("23505") || code == QLatin1String("1555") || code == QLatin1String("2067"))
        return true;
    return code == QLatin1String("19") && error.databaseText().contains(QLatin1String("UNIQUE constraint failed"));
}

bool isWriteConflict(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("40P01") || code == QLatin1String("40001");
}

bool isDatabaseBusy(const QSqlError &error)
{
    // PostgreSQL: a lock waited for longer than the server's lock_timeout
    // (lock_not_available), a statement cancelled by its statement_timeout
    // (query_canceled; the program cancels none of its own).
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("55P03") || code == QLatin1String("57014"))
        return true;
    // SQLite's text of SQLITE_BUSY and its extended codes. The driver passes no code with
    // a failed COMMIT, only the database's text.
    return error.databaseText().startsWith(QLatin1String("database is locked"));
}

bool isNumericOverflow(const QSqlError &error)
{
    return error.nativeErrorCode() == QLatin1String("22003");
}

QString numericOverflowText()
{
    return QObject::tr("Изменения не сохранены: число слишком велико, чтобы записать его в базу данных. Исправьте "
                       "введённые числа и повторите.");
}

QString busyDatabaseText(const QSqlError &error)
{
    if (!isDatabaseBusy(error))
        return QString();
    return QObject::tr("База данных занята работой другого пользователя: действие не выполнено. Повторите попытку "
                       "позже.");
}

bool isReadOnlyDatabase(const QSqlError &error)
{
    // SQLite's text of SQLITE_READONLY and its extended codes (a file opened for reading
    // only, a folder in which no journal can be made).
    return error.databaseText().startsWith(QLatin1String("attempt to write a readonly database"));
}

bool isRefusedRight(const QSqlError &error)
{
    return error.nativeErrorCode() == QLatin1String("42501");
}

QString refusedReadText()
{
    return QObject::tr("У пользователя, под которым выполнен вход, нет права читать эти данные: данные не "
                       "прочитаны. Право на чтение даёт администратор сервера базы данных.");
}

bool isDamagedDatabase(const QSqlError &error)
{
    // SQLITE_CORRUPT and SQLITE_NOTADB, as the driver gives the result code of the step.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26")
           || error.databaseText().startsWith(QLatin1String("database disk image is malformed"))
           || error.databaseText().startsWith(QLatin1String("file is not a database"));
}

bool isDiskFull(const QSqlError &error)
{
    // SQLITE_FULL (also when the database reached its largest page count); PostgreSQL's
    // SQLSTATE disk_full.
    return error.nativeErrorCode() == QLatin1String("53100")
           || error.databaseText().startsWith(QLatin1String("database or disk is full"));
}

QString unwritableDatabaseText(const QSqlError &error)
{
    if (isDiskFull(error))
        return QObject::tr("На диске базы данных не хватает места: изменения не сохранены. Освободите место на "
                           "диске (для сервера базы данных — попросите администратора) и повторите.");
    if (isReadOnlyDatabase(error))
        return QObject::tr("База данных открыта только для чтения: изменения не сохранены. Проверьте права на запись в "
                           "файл базы данных и в его папку.");
    if (isRefusedRight(error))
        return QObject::tr("База данных открыта только для чтения: изменения не сохранены. У пользователя, под "
                           "которым выполнен вход, нет права изменять данные — его даёт администратор сервера базы "
                           "данных.");
    return busyDatabaseText(error);
}
