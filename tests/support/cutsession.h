#pragma once
// A save cut by a restart of the database server, at a chosen moment of its transaction:
// a trigger ends the session that writes the row (as a restart ends every session, with
// "terminating connection due to administrator command"), once; the server itself stays
// up, so that the program's recovery opens the connection again at once. PostgreSQL
// only: a SQLite file has no server connection to lose.
//
//   TESTDB_EXEC(CutSession::triggerSql("zv_order_lines", "BEFORE INSERT"));
//   ... the user's save: the session ends inside it ...
//   TESTDB_EXEC(CutSession::dropSql("zv_order_lines"));
#include "testdb.h"

#include <QString>

namespace CutSession {

// The fixture statements: a trigger of `moment` ("BEFORE INSERT", "AFTER UPDATE", ...) on
// `table` whose first run ends its own session (a sequence counts the runs, which no
// rollback takes back); later runs let the statement through.
inline QString triggerSql(const QString &table, const QString &moment)
{
    return QStringLiteral("CREATE SEQUENCE cut_session_runs;\n"
                          "CREATE FUNCTION cut_session() RETURNS trigger AS $$ BEGIN IF nextval('cut_session_runs') "
                          "= 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; IF TG_OP = 'DELETE' THEN RETURN OLD; "
                          "END IF; RETURN NEW; END; $$ "
                          "LANGUAGE plpgsql;\n"
                          "CREATE TRIGGER cut_session %2 ON %1 FOR EACH ROW EXECUTE FUNCTION cut_session();\n")
        .arg(table, moment);
}

// The trigger and its function removed.
inline QString dropSql(const QString &table)
{
    return QStringLiteral("DROP TRIGGER cut_session ON %1;\nDROP FUNCTION cut_session();\n"
                          "DROP SEQUENCE cut_session_runs;\n")
        .arg(table);
}

} // namespace CutSession
