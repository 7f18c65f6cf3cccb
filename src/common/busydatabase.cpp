#include "busydatabase.h"

#include "database.h"
#include "maintransaction.h"
#include "sqliteconnection.h"
#include "writerturn.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTimer>

#include <sqlite3.h>

namespace {

// A connection found busy during this turn of the event loop: the failure that found it so
// and, for a SQLite file, the wait for another connection's lock that its statements had
// before, to be given back when the action is over.
struct FoundBusy
{
    QSqlError error;
    sqlite3 *sqlite = nullptr;  // compared only: the connection may be closed meanwhile
    int plainWaitMs = 0;        // a plain busy timeout set on it; 0: the program's own wait
};

QHash<const QSqlDriver *, FoundBusy> &busyThisTurn()
{
    static QHash<const QSqlDriver *, FoundBusy> found;
    return found;
}

int readWait(void *wait, int, char **values, char **)
{
    *static_cast<int *>(wait) = values[0] ? atoi(values[0]) : 0;
    return 0;
}

bool isProgramConnection(const QSqlDatabase &db)
{
    return (mainDatabase.isValid() && db.driver() == mainDatabase.driver())
           || (fiasDatabase.isValid() && db.driver() == fiasDatabase.driver());
}

// The statements of the program's SQLite connection wait no more for another connection's
// lock: they fail at once as busy, also those that do not ask whether the action found the
// file held (a window's own reads), so that the action waits once.
void stopWaits(const QSqlDatabase &db, FoundBusy *found)
{
    found->sqlite = isProgramConnection(db) ? sqliteHandle(db) : nullptr;
    if (!found->sqlite)
        return;
    // A busy timeout set as a plain number (the pragma) reads back; the program's own wait
    // (WriterTurn::announceBusyWaits) reads back as 0.
    sqlite3_exec(found->sqlite, "PRAGMA busy_timeout", readWait, &found->plainWaitMs, nullptr);
    sqlite3_busy_timeout(found->sqlite, 0);
}

// The wait given back to the connection, when it is still the session it was taken from.
void giveWaitsBack(const QSqlDriver *driver, const FoundBusy &found)
{
    if (!found.sqlite)
        return;
    for (const QSqlDatabase &db : {mainDatabase, fiasDatabase}) {
        if (!db.isValid() || db.driver() != driver || sqliteHandle(db) != found.sqlite)
            continue;
        // Each connection once: mainDatabase and fiasDatabase may be one.
        if (found.plainWaitMs > 0)
            sqlite3_busy_timeout(found.sqlite, found.plainWaitMs);
        else
            WriterTurn::announceBusyWaits(found.sqlite);
        return;
    }
}

void forgetAll()
{
    const auto found = busyThisTurn();
    busyThisTurn().clear();
    for (auto each = found.cbegin(); each != found.cend(); ++each)
        giveWaitsBack(each.key(), each.value());
}

} // namespace

namespace BusyDatabase {

void noteFailure(const QSqlDatabase &db, const QSqlError &error)
{
    if (!db.isValid() || !db.driver() || !isDatabaseBusy(error) || busyThisTurn().contains(db.driver()))
        return;
    if (busyThisTurn().isEmpty() && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), &forgetAll);
    FoundBusy found;
    found.error = error;
    stopWaits(db, &found);
    busyThisTurn().insert(db.driver(), found);
}

QSqlError foundThisTurn(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return QSqlError();
    return busyThisTurn().value(db.driver()).error;
}

void forget(const QSqlDatabase &db)
{
    if (!db.isValid() || !busyThisTurn().contains(db.driver()))
        return;
    giveWaitsBack(db.driver(), busyThisTurn().take(db.driver()));
}

} // namespace BusyDatabase
