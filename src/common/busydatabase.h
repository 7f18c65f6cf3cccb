#pragma once
// A database busy with another user's work (a lock or a statement the server gave up at
// the time limits its administrator set, a SQLite file held past the connection's wait) is
// told once per user action, and waited for once. The action stops at its first statement
// that finds it so: the reads of the same connection after it, during this turn of the event
// loop, are not run (execRead gives false at once), and every other statement of the
// program's connection (a window's own read, a writer's BEGIN) fails at once as busy instead
// of waiting out the database again (a SQLite file's busy timeout taken away; on a server,
// after a lock's wait given up outside a transaction, lock_timeout set to a moment), so that
// the user waits out one statement, not each of the action's lists in turn; the failures of
// the action share one dialog (showFailureDialog). At the next turn, the user's next action,
// the connection waits for another user's lock as before.
#include <QSqlError>

class QSqlDatabase;

namespace BusyDatabase {

// Notes a failed statement of `db` (mainDatabase or fiasDatabase): when the database was
// busy, the reads of `db` that follow during this turn of the event loop are not run, and its
// statements wait for no lock meanwhile.
void noteFailure(const QSqlDatabase &db, const QSqlError &error);

// The failure that found `db` busy during this turn of the event loop; invalid when none
// did. A read of `db` then is not run.
QSqlError foundThisTurn(const QSqlDatabase &db);

// `db` is found free again (a new session, SQLite's write lock taken): its reads run, and
// its statements wait for another user's lock again.
void forget(const QSqlDatabase &db);

} // namespace BusyDatabase
