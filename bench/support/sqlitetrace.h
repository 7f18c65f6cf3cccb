#pragma once
// The statements that the main SQLite connection runs, recorded through SQLite's statement
// trace (bound values filled in), so that a benchmark can run the very same statements
// again as its floor. Statements are kept one per line, Base64-encoded, in a file.
#include "database.h"

#include <QFile>
#include <QSqlDriver>
#include <QStringList>

#include <sqlite3.h>

class SqliteStatementTrace
{
public:
    // Starts recording on mainDatabase.
    void start()
    {
        statements.clear();
        sqlite3_trace_v2(handle(), SQLITE_TRACE_STMT, &SqliteStatementTrace::record, this);
    }
    void stop() { sqlite3_trace_v2(handle(), 0, nullptr, nullptr); }

    QStringList statements;

    bool save(const QString &fileName) const
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        for (const QString &statement : statements)
            file.write(statement.toUtf8().toBase64() + '\n');
        return true;
    }

    static QStringList load(const QString &fileName)
    {
        QFile file(fileName);
        QStringList loaded;
        if (!file.open(QIODevice::ReadOnly))
            return loaded;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                loaded << QString::fromUtf8(QByteArray::fromBase64(line));
        }
        return loaded;
    }

private:
    static sqlite3 *handle()
    {
        const QVariant value = mainDatabase.driver()->handle();
        return value.isValid() ? *static_cast<sqlite3 *const *>(value.data()) : nullptr;
    }

    static int record(unsigned, void *self, void *statement, void *)
    {
        char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql) {
            static_cast<SqliteStatementTrace *>(self)->statements << QString::fromUtf8(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
};
