/*
 * Checks, inside the caller's open transaction, that a row exists or still holds its loaded values
 * before a write depends on it. Both checks send a SELECT 1 built by lockedSelect and turn its
 * outcome into a state; overloads without a connection use mainDatabase. A PostgreSQL lock ends
 * with its transaction, so check and write must share one connection and transaction.
 */
#include "rowlocks.h"

#include "database.h"
#include "dbconnection.h"
#include "failurewords.h"
#include "maintransaction.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

QString lockedSelect(const QString &table, const QString &condition, const QSqlDatabase &db)
{
    // One arg call fills both places, so a "%1" inside a value of the condition stays as it is.
    const QString select = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, condition);
    return DbDialect::isSqlite(db) ? select : select + QLatin1String(" FOR UPDATE");
}

} // namespace

HeadRowState lockHeadRow(const QString &table, const QString &keyCondition, const QSqlDatabase &db,
                         QSqlError *error)
{
    QSqlQuery query(db);
    if (!query.exec(lockedSelect(table, keyCondition, db))) {
        noteFailedStatement(query);
        if (error)
            *error = query.lastError();
        return HeadRowState::Failed;
    }
    return query.next() ? HeadRowState::Present : HeadRowState::Missing;
}

HeadRowState lockHeadRow(const QString &table, const QString &keyCondition, QSqlError *error)
{
    return lockHeadRow(table, keyCondition, mainDatabase, error);
}

StoredRowState lockLoadedRow(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                             const QSqlDatabase &db, QSqlError *error)
{
    const auto failed = [error](QSqlQuery &query) {
        noteFailedStatement(query);
        if (error)
            *error = query.lastError();
        return StoredRowState::Failed;
    };
    QSqlQuery query(db);
    // The parentheses keep an OR in keyCondition whole: without them "a OR b AND c" would mean "a
    // OR (b AND c)".
    const QString condition = QStringLiteral("(%1) AND %2").arg(keyCondition, loaded.unchangedCondition(db));
    if (!query.exec(lockedSelect(table, condition, db)))
        return failed(query);
    if (query.next())
        return StoredRowState::Unchanged;
    // Not as loaded: changed, or gone.
    QSqlQuery stored(db);
    // Asks by key alone and takes no lock, as neither answer lets the write go on. If row 5 now
    // holds other values, the first SELECT finds nothing and this one finds it: Changed.
    if (!stored.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, keyCondition)))
        return failed(stored);
    return stored.next() ? StoredRowState::Changed : StoredRowState::Deleted;
}

StoredRowState lockLoadedRow(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                             QSqlError *error)
{
    return lockLoadedRow(table, keyCondition, loaded, mainDatabase, error);
}

StoredRowState lockLoadedRowTold(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                                 QWidget *parent)
{
    QSqlError error;
    const StoredRowState state = lockLoadedRow(table, keyCondition, loaded, mainDatabase, &error);
    if (state == StoredRowState::Failed)
        reportStatementFailure(parent, lockedSelect(table, keyCondition, mainDatabase), error);
    return state;
}

QString failedCheckText(const QSqlError &error, bool deletion)
{
    // A failure that has words of its own gives the same text for a save and a deletion; the flag
    // matters only without them.
    const QString words = failureWords(error);
    if (!words.isEmpty())
        return words;
    return deletion ? QCoreApplication::translate("LoadedRow",
                                                  "Запись не удалена: не удалось проверить её в базе данных. Повторите "
                                                  "попытку; если ошибка повторится, обратитесь к администратору.")
                    : refusalText(StoredRowState::Failed);
}
