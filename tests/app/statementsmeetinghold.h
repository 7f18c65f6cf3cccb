#pragma once
// The statements of this user's connection that met the database another user holds
// (heldtables.h) since the count began, each a wait of the user: on SQLite (the whole file
// held, so that each statement run meets it) every statement run, traced; on PostgreSQL the
// transactions rolled back in the database, as the server counts them (each failed
// statement of this user is one; the other user's open transaction ends only after the
// count).
#include "heldtables.h"
#include "statementtrace.h"

#include <memory>

class StatementsMeetingTheHold
{
public:
    StatementsMeetingTheHold()
    {
        if (TestDb::isPostgres())
            before = rolledBack();
        else
            trace.reset(new StatementTrace);
    }

    int count() const { return trace ? int(trace->statements.size()) : rolledBack() - before; }
    // The statements counted, where the database names them (SQLite).
    QString traced() const { return trace ? trace->statements.join(QLatin1Char('\n')) : QString(); }

private:
    // The server's count, with this session's own failures counted in (sent at once).
    static int rolledBack()
    {
        QSqlQuery query(mainDatabase);
        if (!query.exec(QStringLiteral("SELECT pg_stat_force_next_flush()"))
            || !query.exec(QStringLiteral("SELECT xact_rollback FROM pg_stat_database WHERE datname = current_database()"))
            || !query.next()) {
            qWarning("%s", qPrintable(query.lastError().text()));
            return -1000;
        }
        return query.value(0).toInt();
    }

    std::unique_ptr<StatementTrace> trace;
    int before = 0;
};
