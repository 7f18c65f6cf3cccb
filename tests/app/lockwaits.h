#pragma once
// The statements of this user's SQLite connection that waited for another connection's lock
// while the count lives (heldtables.h), each wait a moment only. A statement that failed at
// once, after its action had already found the database busy, is no wait. (The server counts
// no waits of PostgreSQL's: there a test asks for the one dialog, or counts what failed.)
#include "database.h"
#include "sqliteconnection.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <sqlite3.h>

class LockWaits
{
public:
    LockWaits()
    {
        sqlite3_busy_handler(sqliteHandle(mainDatabase), &wait, this);
        sqlite3_trace_v2(sqliteHandle(mainDatabase), SQLITE_TRACE_STMT, &trace, this);
    }
    ~LockWaits() { sqlite3_trace_v2(sqliteHandle(mainDatabase), 0, nullptr, nullptr); }
    LockWaits(const LockWaits &) = delete;
    LockWaits &operator=(const LockWaits &) = delete;

    // The statements, as last begun when each wait began.
    QStringList waited;

private:
    static int trace(unsigned, void *self, void *statement, void *)
    {
        static_cast<LockWaits *>(self)->running = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        return 0;
    }
    static int wait(void *self, int count)
    {
        if (count == 0)
            static_cast<LockWaits *>(self)->waited << static_cast<LockWaits *>(self)->running;
        if (count >= 20)
            return 0;
        QThread::msleep(10);
        return 1;
    }

    QString running;
};

