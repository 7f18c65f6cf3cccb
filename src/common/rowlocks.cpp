#include "rowlocks.h"

#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"

#include <QSqlQuery>

namespace {

QString lockedSelect(const QString &table, const QString &condition, const QSqlDatabase &db)
{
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
    QSqlQuery query(db);
    const QString condition = QStringLiteral("(%1) AND %2").arg(keyCondition, loaded.unchangedCondition(db));
    if (!query.exec(lockedSelect(table, condition, db))) {
        noteFailedStatement(query);
        if (error)
            *error = query.lastError();
        return DbDialect::isSqlite(db) ? StoredRowState::Changed : StoredRowState::Unchanged;
    }
    if (query.next())
        return StoredRowState::Unchanged;
    return missingRowState(table, keyCondition, db);
}

StoredRowState lockLoadedRow(const QString &table, const QString &keyCondition, const LoadedRow &loaded,
                             QSqlError *error)
{
    return lockLoadedRow(table, keyCondition, loaded, mainDatabase, error);
}
