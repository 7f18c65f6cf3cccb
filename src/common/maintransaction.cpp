#include "maintransaction.h"

#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "errdialog.h"

#include <QSqlError>
#include <QSqlQuery>

namespace MainTransaction {

// SQLite: the write lock is taken at once, so that a transaction that reads and then
// writes (a next key, a next number, a duplicate check) cannot interleave with another
// writer; a second writer waits for the first (the connection's busy timeout) instead of
// failing when both try to upgrade their read locks. PostgreSQL: an ordinary BEGIN.
bool beginOn(QSqlDatabase db, QSqlError *error)
{
    if (!DbDialect::isSqlite(db)) {
        if (db.transaction())
            return true;
        *error = db.lastError();
        return false;
    }
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    *error = query.lastError();
    return false;
}

bool begin(QWidget *parent)
{
    QSqlError error;
    if (beginOn(mainDatabase, &error))
        return true;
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

void rollback(QWidget *parent)
{
    mainDatabase.rollback();
    recoverLostConnection(parent);
}

} // namespace MainTransaction

void reportStatementFailure(QWidget *parent, const QString &statement, const QSqlError &error)
{
    debugSqlFailure(statement, error.text());
    auto *dialog = new QErrDialog(parent, statement + QLatin1String("\n\n") + error.text());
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
