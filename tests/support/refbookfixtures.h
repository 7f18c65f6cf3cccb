#pragma once
// Fixture helpers of the reference-book tests: the tables and columns of later
// subsystems that point at a book's entries, made only when the schema lacks them.
#include "russianlocale.h"
#include "testdb.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>

// A book's test runs under the Russian system locale of the users' machines.
#define REFBOOK_RUSSIAN_TEST_MAIN(TestObject) RUSSIAN_LOCALE_TEST_MAIN(TestObject)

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

// Puts one row into `table` (made or widened as needed, its own key `keyColumn` = 1)
// whose `column` points at `key` of a book.
inline bool insertUse(const QString &table, const QString &keyColumn, const QString &column, const QString &key)
{
    return ensureIntegerColumn(table, keyColumn) && ensureIntegerColumn(table, column)
        && TestDb::exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, %4);\n").arg(table, keyColumn, column, key));
}

} // namespace RefBookFixture
