/*
 * Remembers a record's key and the values of its written columns, and builds from them the SQL
 * condition and the lock check that show another user's change. load() replaces both, set() adds a
 * value to the row of the last load, and clear() forgets them.
 */
#include "loadedrecord.h"

#include "appglobals.h"
#include "database.h"
#include "rowlocks.h"

#include <QCoreApplication>

LoadedRecord::LoadedRecord(const QString &table, const QString &keyColumn, const QStringList &columns)
    : table(table)
    , keyColumn(keyColumn)
    , columns(columns)
{
}

void LoadedRecord::load(const QString &key, const QSqlQuery &query)
{
    loadedKey = key;
    loaded = LoadedRow::fromQuery(query, columns);
}

// Called after load(), since load() replaces the whole row and a value set before it would be
// lost.
void LoadedRecord::set(const QString &column, const QVariant &value)
{
    loaded.set(column, value);
}

void LoadedRecord::clear()
{
    loadedKey.clear();
    loaded.clear();
}

QString LoadedRecord::keyCondition(const QString &key) const
{
    return keyColumn + QLatin1String(" = ") + sqlValue(key);
}

QString LoadedRecord::unchangedClause(const QString &key) const
{
    // A new record, another key or an empty row has nothing to compare with, so the statement gets
    // no guard.
    if (key.isEmpty() || key != loadedKey || loaded.isEmpty())
        return QString();
    return QLatin1String(" AND ") + loaded.unchangedCondition();
}

StoredRowState LoadedRecord::lockState(const QString &key) const
{
    if (key.isEmpty() || key != loadedKey || loaded.isEmpty())
        return StoredRowState::Unchanged;
    return lockLoadedRow(tablePrefix + table, keyCondition(key), loaded);
}

QString LoadedRecord::deletionRefusal(const QString &key) const
{
    switch (lockState(key)) {
    case StoredRowState::Changed:
        return QCoreApplication::translate("LoadedRecord",
                                           "Запись не удалена: её изменил другой пользователь. Обновите список.");
    case StoredRowState::Deleted:
        return QCoreApplication::translate("LoadedRecord",
                                           "Запись не удалена: её уже удалил другой пользователь. Обновите список.");
    case StoredRowState::Unchanged:
        break;
    }
    return QString();
}

bool headRowThere(const QString &table, const QString &keyCondition)
{
    return lockHeadRow(tablePrefix + table, keyCondition) != HeadRowState::Missing;
}
