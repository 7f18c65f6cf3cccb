#pragma once
// Fixture helpers of the reference-book tests: the tables and columns of later
// subsystems that point at a book's entries, made only when the schema lacks them.
#include "testdb.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>

namespace RefBookFixture {

inline QString storedTable(const QString &table)
{
    const QStringList tables = QSqlDatabase::database(QStringLiteral("ZV_BASE")).tables();
    for (const QString &name : tables) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

// Makes sure `table` exists with an integer `column`; a missing table is created with
// just that column.
inline bool ensureIntegerColumn(const QString &table, const QString &column)
{
    const QString stored = storedTable(table);
    if (stored.isEmpty())
        return TestDb::exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER);\n").arg(table, column));
    const QSqlRecord record = QSqlDatabase::database(QStringLiteral("ZV_BASE")).record(stored);
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return TestDb::exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER;\n").arg(table, column));
}

} // namespace RefBookFixture
