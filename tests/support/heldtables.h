#pragma once
// Another user's open transaction that holds tables so that nobody may even read them: on
// PostgreSQL the tables named (every table of the database when none is) locked ACCESS
// EXCLUSIVE in another session; on SQLite the whole file held by another connection's
// BEGIN EXCLUSIVE. This user's statements wait a moment only (waitsAMomentOnly, as an
// administrator's lock_timeout has them wait on PostgreSQL, the connection's wait on
// SQLite), then find the database busy. The hold ends with release() or the object.
//
//   QVERIFY(HeldTables::waitsAMomentOnly());
//   HeldTables other;
//   QVERIFY(other.hold({"zv_orders"}));
//   ... Alt+R: the busy message ...
//   other.release();
#include "database.h"
#include "testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

class HeldTables
{
public:
    HeldTables() = default;
    HeldTables(const HeldTables &) = delete;
    HeldTables &operator=(const HeldTables &) = delete;

    bool hold(const QStringList &tables)
    {
        QString error;
        if (!db.isOpen())
            db = TestDb::openPeer(QStringLiteral("other user"), &error);
        if (!db.isOpen()) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        QSqlQuery query(db);
        if (!TestDb::isPostgres())
            return run(query, QStringLiteral("BEGIN EXCLUSIVE"));
        QStringList held = tables;
        if (held.isEmpty()) {
            if (!run(query, QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()")))
                return false;
            while (query.next())
                held << query.value(0).toString();
        }
        return run(query, QStringLiteral("BEGIN"))
               && run(query, QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(held.join(QStringLiteral(", "))));
    }

    void release()
    {
        if (db.isOpen())
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    }

    ~HeldTables() { release(); }

    // This user's statements (the connection the program reads with) wait a moment only
    // for what another user holds.
    static bool waitsAMomentOnly()
    {
        QSqlQuery query(mainDatabase);
        return run(query, TestDb::isPostgres() ? QStringLiteral("SET lock_timeout = '300ms'")
                                               : QStringLiteral("PRAGMA busy_timeout = 300"));
    }

private:
    static bool run(QSqlQuery &query, const QString &statement)
    {
        if (query.exec(statement))
            return true;
        qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        return false;
    }

    QSqlDatabase db;
};
