#include "busydatabase.h"

#include "database.h"
#include "maintransaction.h"
#include "sqliteconnection.h"
#include "writerturn.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The wait for another user's lock that the statements of a connection had before the
// action found the database busy, to be given back when the action is over.
struct TakenWait
{
    const void *session = nullptr;  // the SQLite handle or server session; compared only
    QString lockTimeout;            // PostgreSQL: the session's lock_timeout
};

// A connection found busy during this turn of the event loop: the failure that found it so
// and the wait taken from it.
struct FoundBusy
{
    QSqlError error;
    TakenWait wait;
};

QHash<const QSqlDriver *, FoundBusy> &busyThisTurn()
{
    static QHash<const QSqlDriver *, FoundBusy> found;
    return found;
}

// Waits not given back yet: a server session was inside a transaction at the end of the
// action (given back when it is not).
QHash<const QSqlDriver *, TakenWait> &waitsToGiveBack()
{
    static QHash<const QSqlDriver *, TakenWait> waits;
    return waits;
}

bool isProgramConnection(const QSqlDatabase &db)
{
    return (mainDatabase.isValid() && db.driver() == mainDatabase.driver())
           || (fiasDatabase.isValid() && db.driver() == fiasDatabase.driver());
}

PGconn *serverSession(const QSqlDatabase &db)
{
    const QVariant handle = db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

const void *sessionOf(const QSqlDatabase &db)
{
    if (sqlite3 *sqlite = sqliteHandle(db))
        return sqlite;
    return serverSession(db);
}

// The statements of the program's connection wait no more for another user's lock: they
// fail at once as busy, also those that do not ask whether the action found the database
// busy (a window's own reads), so that the action waits once. On a server, after a lock's
// wait the server gave up, outside a transaction (a writer's transaction refuses every
// statement after its failure anyway).
TakenWait takeWait(const QSqlDatabase &db, const QSqlError &error)
{
    TakenWait taken;
    if (!isProgramConnection(db))
        return taken;
    if (sqlite3 *sqlite = sqliteHandle(db)) {
        // No wait at all: SQLITE_BUSY at once. (No statement is run for it: a statement run
        // now would be one more of the action's.)
        sqlite3_busy_timeout(sqlite, 0);
        taken.session = sqlite;
        return taken;
    }
    PGconn *session = serverSession(db);
    if (!session || error.nativeErrorCode() != QLatin1String("55P03") || PQtransactionStatus(session) != PQTRANS_IDLE)
        return taken;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SHOW lock_timeout")) || !query.next())
        return taken;
    const QString lockTimeout = query.value(0).toString();
    if (query.exec(QStringLiteral("SET lock_timeout = '1ms'"))) {
        taken.session = session;
        taken.lockTimeout = lockTimeout;
    }
    return taken;
}

// The wait given back to the connection, when it is still the session it was taken from;
// false when the session is inside a transaction (a SET there would end with it).
bool giveWaitBack(const QSqlDriver *driver, const TakenWait &taken)
{
    if (!taken.session)
        return true;
    for (const QSqlDatabase &db : {mainDatabase, fiasDatabase}) {
        if (!db.isValid() || db.driver() != driver || sessionOf(db) != taken.session)
            continue;
        // The program's own wait, the one its connections are opened with (dbconnection.h).
        if (sqlite3 *sqlite = sqliteHandle(db)) {
            WriterTurn::announceBusyWaits(sqlite);
            return true;
        }
        if (PQtransactionStatus(serverSession(db)) != PQTRANS_IDLE)
            return false;
        QSqlQuery(db).exec(QStringLiteral("SET lock_timeout = %1").arg(sqlQuoted(taken.lockTimeout)));
        return true;
    }
    return true;
}

void giveWaitsBackLater();

void giveWaitsBack()
{
    auto waits = waitsToGiveBack();
    waitsToGiveBack().clear();
    for (auto each = waits.cbegin(); each != waits.cend(); ++each) {
        if (!giveWaitBack(each.key(), each.value()))
            waitsToGiveBack().insert(each.key(), each.value());
    }
    if (!waitsToGiveBack().isEmpty())
        giveWaitsBackLater();
}

void giveWaitsBackLater()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), &giveWaitsBack);
}

// The action is over: the next one reads and waits again.
void forgetAll()
{
    const auto found = busyThisTurn();
    busyThisTurn().clear();
    for (auto each = found.cbegin(); each != found.cend(); ++each)
        waitsToGiveBack().insert(each.key(), each.value().wait);
    giveWaitsBack();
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
    // A wait still taken from an earlier action stays taken.
    found.wait = waitsToGiveBack().contains(db.driver()) ? waitsToGiveBack().take(db.driver()) : takeWait(db, error);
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
    const TakenWait taken = busyThisTurn().take(db.driver()).wait;
    if (!giveWaitBack(db.driver(), taken)) {
        waitsToGiveBack().insert(db.driver(), taken);
        giveWaitsBackLater();
    }
}

} // namespace BusyDatabase
