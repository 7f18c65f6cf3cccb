#include "maintransaction.h"

#include "connectionrecovery.h"
#include "database.h"
#include "errdialog.h"

#include <QSqlError>

namespace MainTransaction {

bool begin(QWidget *parent)
{
    if (mainDatabase.transaction())
        return true;
    const QSqlError error = mainDatabase.lastError();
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
