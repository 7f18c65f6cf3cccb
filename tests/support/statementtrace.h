#pragma once
// The statements the main SQLite connection runs while the trace lives (each as the
// program wrote it), for a test that counts or reads them.
#include "database.h"
#include "sqliteconnection.h"

#include <QStringList>

#include <sqlite3.h>

class StatementTrace
{
public:
    StatementTrace() { sqlite3_trace_v2(sqliteHandle(mainDatabase), SQLITE_TRACE_STMT, &record, this); }
    ~StatementTrace() { sqlite3_trace_v2(sqliteHandle(mainDatabase), 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    QStringList statements;

private:
    static int record(unsigned, void *self, void *statement, void *)
    {
        static_cast<StatementTrace *>(self)->statements
            << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        return 0;
    }
};
