#pragma once
// A server of the test's own (ownpgserver.h) cut at a chosen moment of the program's write:
// a trigger of the test sleeps (pg_sleep) inside the program's statement, and a thread with
// a session of its own waits until a session of the test database sleeps, then ends that
// session as a server's restart does, restarts the server, or stops it.
//
// The trigger sleeps rather than waits for a lock held by another session of the test: a
// stopping server may end that session first, and the program's statement would then go on
// and write before its own session is ended. Only the end of the sleeping session (or the
// sleep's own end, should the test fail to cut it) ends the sleep.
//
//   TESTDB_EXEC(SleepingSession::triggerSql("zv_jobs", "BEFORE INSERT", "NEW.job_number = '51-01-002'"));
//   SleepingSession cut(server, SleepingSession::HaltServer);
//   ... the program's write, which sleeps in the trigger ...
//   QCOMPARE(cut.finish(), QStringLiteral("halted"));
#include "ownpgserver.h"

#include "dbconnection.h"
#include "testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <memory>

class SleepingSession
{
public:
    enum Cut { EndSession, RestartServer, HaltServer };

    // The fixture statements of a trigger `sleep_in_write` of `moment` ("BEFORE INSERT",
    // "BEFORE UPDATE", ...) on `table` that sleeps for two minutes, for the rows of `when`
    // (an SQL condition on NEW or OLD; every row when empty).
    static QString triggerSql(const QString &table, const QString &moment, const QString &when = QString())
    {
        return QStringLiteral("CREATE FUNCTION sleep_in_write() RETURNS trigger AS $$\n"
                              "BEGIN\n"
                              "  PERFORM pg_sleep(120);\n"
                              "  RETURN NEW;\n"
                              "END;\n"
                              "$$ LANGUAGE plpgsql;\n"
                              "CREATE TRIGGER sleep_in_write %2 ON %1 FOR EACH ROW %3EXECUTE FUNCTION sleep_in_write();\n")
            .arg(table, moment, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(when));
    }
    static QString dropTriggerSql(const QString &table)
    {
        return QStringLiteral("DROP TRIGGER sleep_in_write ON %1;\n").arg(table);
    }

    SleepingSession(OwnPgServer &server, Cut cut)
    {
        const ConnectionSettings settings = TestDb::currentSettings();
        thread.reset(QThread::create([this, &server, cut, settings] {
            const QString name = QStringLiteral("sleeping session watch");
            {
                if (!openConnection(name, settings, &outcome)) {
                    outcome = QStringLiteral("no session: ") + outcome;
                    return;
                }
                QSqlDatabase db = QSqlDatabase::database(name, false);
                QSqlQuery query(db);
                QString sleeping;
                for (int round = 0; round < 12000 && sleeping.isEmpty(); ++round) {
                    if (query.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                                                  "AND datname = current_database()"))
                        && query.next())
                        sleeping = query.value(0).toString();
                    else
                        QThread::msleep(5);
                }
                if (sleeping.isEmpty())
                    outcome = QStringLiteral("nobody slept in the write");
                else if (cut == HaltServer)
                    outcome = server.halt(&outcome) ? QStringLiteral("halted") : outcome;
                else if (cut == RestartServer)
                    outcome = server.restart(&outcome) ? QStringLiteral("restarted") : outcome;
                else
                    outcome = query.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(sleeping))
                                  ? QStringLiteral("ended")
                                  : query.lastError().text();
                query = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }));
        thread->start();
    }

    ~SleepingSession() { thread->wait(); }

    // What it did: "ended", "restarted", "halted", or what went wrong.
    QString finish()
    {
        thread->wait();
        return outcome;
    }

private:
    std::unique_ptr<QThread> thread;
    QString outcome;
};
