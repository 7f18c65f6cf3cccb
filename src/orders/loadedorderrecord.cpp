/*
 * Keeps the key and column values a record had when it was loaded and compares them with the
 * database before a write. load() starts a new record, set() adds to it, and unchangedClause() and
 * lockState() use it only for the key it was loaded under. A failed look-up stays in lastFailure,
 * from which the refusal texts are made.
 */
#include "loadedorderrecord.h"

#include "appglobals.h"
#include "database.h"
#include "rowlocks.h"

#include <QCoreApplication>

LoadedOrderRecord::LoadedOrderRecord(const QString &table, const QString &keyColumn, const QStringList &columns)
    : table(table)
    , keyColumn(keyColumn)
    , columns(columns)
{
}

void LoadedOrderRecord::load(const QString &key, const QSqlQuery &query)
{
    loadedKey = key;
    loaded = LoadedRow::fromQuery(query, columns);
}

void LoadedOrderRecord::set(const QString &column, const QVariant &value)
{
    loaded.set(column, value);
}

void LoadedOrderRecord::clear()
{
    loadedKey.clear();
    loaded.clear();
}

QString LoadedOrderRecord::keyCondition(const QString &key) const
{
    return keyColumn + QLatin1String(" = ") + sqlValue(key);
}

QString LoadedOrderRecord::unchangedClause(const QString &key) const
{
    if (key.isEmpty() || key != loadedKey || loaded.isEmpty())
        return QString();
    // Starts with AND, so it must follow a condition that already picks the record.
    return QLatin1String(" AND ") + loaded.unchangedCondition();
}

StoredRowState LoadedOrderRecord::lockState(const QString &key) const
{
    if (key.isEmpty() || key != loadedKey || loaded.isEmpty())
        return StoredRowState::Unchanged;
    // Cleared first so that failureRefusal() cannot repeat the error of an earlier check.
    lastFailure = QSqlError();
    return lockLoadedRow(tablePrefix + table, keyCondition(key), loaded, &lastFailure);
}

// Calls lockState() itself, so it takes the same lock and belongs in the deletion's transaction.
QString LoadedOrderRecord::deletionRefusal(const QString &key) const
{
    switch (lockState(key)) {
    case StoredRowState::Changed:
        return QCoreApplication::translate("LoadedOrderRecord",
                                           "Запись не удалена: её изменил другой пользователь. Обновите список.");
    case StoredRowState::Deleted:
        return QCoreApplication::translate("LoadedOrderRecord",
                                           "Запись не удалена: её уже удалил другой пользователь. Обновите список.");
    case StoredRowState::Failed:
        return failedCheckText(lastFailure, true);
    case StoredRowState::Unchanged:
        break;
    }
    return QString();
}

QString LoadedOrderRecord::failureRefusal(bool deletion) const
{
    return failedCheckText(lastFailure, deletion);
}

bool headRowThere(const QString &table, const QString &keyCondition, QString *failure)
{
    QSqlError error;
    const HeadRowState state = lockHeadRow(tablePrefix + table, keyCondition, &error);
    // Nothing is written here for a missing row, so the caller passes in an empty text to tell the
    // two cases apart.
    if (state == HeadRowState::Failed)
        *failure = failureText(error);
    return state == HeadRowState::Present;
}
