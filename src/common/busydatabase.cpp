#include "busydatabase.h"

#include "maintransaction.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTimer>

namespace {

// The connections found busy during this turn of the event loop, with the failure that
// found each so; forgotten at the next turn, when the user's next action may find the
// database free again.
QHash<const QSqlDriver *, QSqlError> &busyThisTurn()
{
    static QHash<const QSqlDriver *, QSqlError> found;
    return found;
}

} // namespace

namespace BusyDatabase {

void noteFailure(const QSqlDatabase &db, const QSqlError &error)
{
    if (!db.isValid() || !db.driver() || !isDatabaseBusy(error) || busyThisTurn().contains(db.driver()))
        return;
    if (busyThisTurn().isEmpty() && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { busyThisTurn().clear(); });
    busyThisTurn().insert(db.driver(), error);
}

QSqlError foundThisTurn(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return QSqlError();
    return busyThisTurn().value(db.driver());
}

void forget(const QSqlDatabase &db)
{
    if (db.isValid())
        busyThisTurn().remove(db.driver());
}

} // namespace BusyDatabase
