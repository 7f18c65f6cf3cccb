#pragma once
// Another user's write held at a chosen moment of its transaction, so that this user acts
// while it is open there. The other user is a copy of the test program (parallelsessions.h);
// a thread with a connection of its own closes the pause before that copy writes, and
// opens it once this user's connection waits for a lock (or once this user is done).
//
// PostgreSQL: a trigger on the table (triggerSql: its timing and event, such as "BEFORE
// INSERT") waits for an advisory lock that the pause holds, inside the other user's
// statement. SQLite: a writer holds the whole file from its BEGIN IMMEDIATE, so every
// moment of its transaction is the same one to another user; the pause holds a read
// lock, which stops the writer at its COMMIT, and opens after a while (SQLite cannot tell
// who waits for its locks).
//
//   TESTDB_EXEC(WritePause::triggerSql("zv_index_price", "BEFORE INSERT"));
//   WritePause pause;
//   QVERIFY2(pause.hold(&error), qPrintable(error));
//   ... the other user's copy starts writing ...
//   QVERIFY2(pause.waitUntilReached(&error), qPrintable(error));
//   pause.openOnceWaiting(WritePause::mainBackend());
//   ... this user's save or deletion ...
//   pause.finish();
#include "dbconnection.h"
#include "testdb.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

class WritePause : public QThread
{
public:
    // The advisory lock of the pause.
    static constexpr qint64 lockKey = 734001;

    // PostgreSQL's fixture statements: a trigger of `moment` ("BEFORE UPDATE", "AFTER
    // INSERT", ...) on `table` that waits while the pause is closed. Nothing on SQLite.
    static QString triggerSql(const QString &table, const QString &moment)
    {
        if (!TestDb::isPostgres())
            return QString();
        return QStringLiteral("CREATE FUNCTION write_pause() RETURNS trigger AS $$\n"
                              "BEGIN\n"
                              "  PERFORM pg_advisory_lock_shared(%3);\n"
                              "  PERFORM pg_advisory_unlock_shared(%3);\n"
                              "  RETURN NEW;\n"
                              "END;\n"
                              "$$ LANGUAGE plpgsql;\n"
                              "CREATE TRIGGER write_pause %2 ON %1 FOR EACH ROW EXECUTE FUNCTION write_pause();\n")
            .arg(table, moment)
            .arg(lockKey);
    }

    // The server's process of mainDatabase (PostgreSQL), whose wait opens the pause.
    static QString mainBackend()
    {
        return TestDb::isPostgres() ? TestDb::rows(QStringLiteral("SELECT pg_backend_pid()")).value(0) : QString();
    }

    explicit WritePause(int sqliteHoldMs = 1500)
        : holdMs(sqliteHoldMs)
        , settings(TestDb::currentSettings())
    {
    }

    ~WritePause() override { finish(); }

    // Closes the pause; false with the error when it could not.
    bool hold(QString *error)
    {
        start();
        held.acquire();
        *error = failure;
        return failure.isEmpty();
    }

    // Waits (at most 60 s) until the other user's write is held: on PostgreSQL its trigger
    // waits for the pause; on SQLite its transaction holds the write lock.
    bool waitUntilReached(QString *error)
    {
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("write pause watch"), error);
        if (!peer.isOpen())
            return false;
        QSqlQuery query(peer);
        if (!TestDb::isPostgres())
            query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (TestDb::isPostgres()) {
                if (query.exec(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                              "AND objid = %1 AND NOT granted")
                                   .arg(lockKey))
                    && query.next() && query.value(0).toInt() > 0)
                    return true;
            } else if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                return true;
            } else {
                query.exec(QStringLiteral("ROLLBACK"));
            }
            QThread::msleep(10);
        }
        *error = QStringLiteral("the other user's write never reached the pause");
        return false;
    }

    // Opens the pause once the server's process `backend` waits for a lock (PostgreSQL),
    // after the hold given at construction (SQLite), or at finish(), whichever comes first.
    void openOnceWaiting(const QString &backend)
    {
        waiter = backend;
        armed.release();
    }

    // Opens the pause if it is still closed and waits for the thread.
    void finish()
    {
        done.storeRelease(1);
        armed.release();
        wait();
    }

protected:
    void run() override
    {
        const QString name = QStringLiteral("write_pause");
        {
            openConnection(name, settings, &failure);
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery query(db);
            const bool postgres = settings.driver == QLatin1String("QPSQL");
            // SQLite: a read transaction keeps its shared lock until it ends.
            const QStringList closing =
                postgres ? QStringList{QStringLiteral("SELECT pg_advisory_lock(%1)").arg(lockKey)}
                         : QStringList{QStringLiteral("BEGIN"), QStringLiteral("SELECT count(*) FROM sqlite_master")};
            for (const QString &statement : closing) {
                if (failure.isEmpty() && !query.exec(statement))
                    failure = statement + QStringLiteral(": ") + query.lastError().text();
            }
            held.release();
            if (failure.isEmpty()) {
                armed.acquire();
                QElapsedTimer waited;
                waited.start();
                while (!done.loadAcquire() && !waited.hasExpired(postgres ? 60000 : holdMs)
                       && !(postgres && waits(query)))
                    msleep(10);
                query.finish();
                query.exec(postgres ? QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(lockKey)
                                    : QStringLiteral("COMMIT"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    bool waits(QSqlQuery &query) const
    {
        return query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 "
                                         "AND wait_event_type = 'Lock'")
                              .arg(waiter))
            && query.next() && query.value(0).toInt() > 0;
    }

    const int holdMs;
    const ConnectionSettings settings;
    QSemaphore held;
    QSemaphore armed;
    QAtomicInt done;
    QString waiter;     // set before `armed` is released
    QString failure;    // set before `held` is released
};
