#include "connectionrecovery.h"

#include "busydatabase.h"
#include "database.h"
#include "dbconnection.h"
#include "errdialog.h"
#include "toldoncedialog.h"
#include "maintransaction.h"
#include "windowmessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <libpq-fe.h>
#include <poll.h>

namespace {

bool isServer(const QSqlDatabase &db)
{
    return db.isValid() && db.driver() && !DbDialect::isSqlite(db);
}

// The session of a PostgreSQL connection, also after the driver found it lost; null
// when it has none (never opened, closed, or a failed opening).
PGconn *serverSession(const QSqlDatabase &db)
{
    if (!isServer(db))
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

// Connections on which a writer began a transaction whose end has not been seen yet.
QSet<const QSqlDriver *> &transactionsBegun()
{
    static QSet<const QSqlDriver *> drivers;
    return drivers;
}

// Connections found lost and not opened again since.
QSet<const QSqlDriver *> &lostConnections()
{
    static QSet<const QSqlDriver *> drivers;
    return drivers;
}

// Connections that could not be opened again during this turn of the event loop: one
// action tries once, so that a server that does not answer holds the user once.
QSet<const QSqlDriver *> &failedThisTurn()
{
    static QSet<const QSqlDriver *> drivers;
    return drivers;
}

QString &lastReopenFailure()
{
    static QString text;
    return text;
}

void noteFailedAttempt(const QSqlDatabase &db, const QString &error)
{
    if (failedThisTurn().isEmpty() && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { failedThisTurn().clear(); });
    failedThisTurn().insert(db.driver());
    lastReopenFailure() = error;
}

// The one dialog of a lost connection on the screen: the failed statements of one
// action (a window's lists, one after the other, a writer's statements and its rollback)
// are told once.
QPointer<QErrDialog> &lostConnectionDialog()
{
    static QPointer<QErrDialog> dialog;
    return dialog;
}

// The loss a writer's rollback has told (its first failed statement), for the rest of
// this turn of the event loop: a writer that reports its failed statement only after the
// rollback says nothing more.
struct ToldLoss
{
    bool told = false;
    QSqlError failure;
};

ToldLoss &toldThisTurn()
{
    static ToldLoss loss;
    return loss;
}

void noteToldThisTurn()
{
    if (!toldThisTurn().told && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { toldThisTurn() = ToldLoss(); });
    toldThisTurn().told = true;
    toldThisTurn().failure = firstFailureOfTransaction();
}

void showLostConnection(QWidget *parent, const QString &details, const QString &text)
{
    showToldOnce(lostConnectionDialog(), parent, details, text);
}

} // namespace

// As libpq last saw the session while it answers; a session found lost tells nothing any
// more, and then the writers' beginnings decide.
bool outsideTransaction(const QSqlDatabase &db)
{
    PGconn *session = serverSession(db);
    if (db.isOpen() && session && PQstatus(session) == CONNECTION_OK) {
        switch (PQtransactionStatus(session)) {
        case PQTRANS_IDLE:
            transactionsBegun().remove(db.driver());
            return true;
        case PQTRANS_INTRANS:
        case PQTRANS_INERROR:
            transactionsBegun().insert(db.driver());
            return false;
        case PQTRANS_ACTIVE:
            return false;
        case PQTRANS_UNKNOWN:
            break;
        }
    }
    return !transactionsBegun().contains(db.driver());
}

namespace {

// Whether `db` was open and has lost its server, as opposed to a connection that was
// never opened (an address database the start-up could not open) or closed on purpose.
bool knownLost(const QSqlDatabase &db)
{
    if (lostConnections().contains(db.driver()))
        return true;
    PGconn *session = serverSession(db);
    return session && (!db.isOpen() || PQstatus(session) == CONNECTION_BAD);
}

} // namespace

bool connectionLost(QSqlDatabase db)
{
    if (!db.isValid() || DbDialect::isSqlite(db))
        return false;
    // The driver marks a connection closed once it has found its server gone.
    if (!db.isOpen())
        return true;
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    // A live server names the reason of every refusal (a transaction voided by an
    // earlier failure: 25P02); a connection that is gone gives none, or a connection
    // exception (class 08) or a shutdown (57P01 to 57P03).
    const QString state = probe.lastError().nativeErrorCode();
    return state.isEmpty() || isLostConnection(probe.lastError());
}

bool reopenConnection(QSqlDatabase db, QString *error)
{
    db.close();
    return openConfigured(db, error);
}

void noteSessionOpened(const QSqlDatabase &db)
{
    // No transaction of an earlier session goes on in it, nor was it found busy.
    BusyDatabase::forget(db);
    transactionsBegun().remove(db.driver());
    lostConnections().remove(db.driver());
    failedThisTurn().remove(db.driver());
}

bool restoreLostConnection(QSqlDatabase db, QString *error)
{
    if (!isServer(db) || !knownLost(db))
        return false;
    lostConnections().insert(db.driver());
    if (!outsideTransaction(db))
        return false;
    if (failedThisTurn().contains(db.driver())) {
        if (error)
            *error = lastReopenFailure();
        return false;
    }
    QString reason;
    if (reopenConnection(db, &reason)) {
        emit ConnectionEvents::instance()->openedAgain(db.connectionName());
        return true;
    }
    noteFailedAttempt(db, reason);
    if (error)
        *error = reason;
    return false;
}

QSqlDatabase programConnectionOf(const QSqlQuery &query)
{
    const QSqlDriver *driver = query.driver();
    if (!driver)
        return QSqlDatabase();
    if (mainDatabase.isValid() && mainDatabase.driver() == driver)
        return mainDatabase;
    if (fiasDatabase.isValid() && fiasDatabase.driver() == driver)
        return fiasDatabase;
    return QSqlDatabase();
}

bool execRead(QSqlQuery &query, const QString &statement)
{
    return runRead(query, [&query, &statement] { return query.exec(statement); });
}

void noteStatementFailure(const QSqlQuery &query)
{
    noteFailedStatement(query);
    BusyDatabase::noteFailure(programConnectionOf(query), query.lastError());
}

bool runRead(QSqlQuery &query, const std::function<bool()> &run)
{
    const QSqlDatabase db = programConnectionOf(query);
    // The action found the database busy at an earlier read: it stops there, and this read
    // neither waits out the database again nor leaves the query with an earlier result.
    if (BusyDatabase::foundThisTurn(db).isValid()) {
        query.clear();
        return false;
    }
    if (!isServer(db)) {
        if (run())
            return true;
        noteStatementFailure(query);
        return false;
    }
    // Asked before the statement: once it has met a lost server, libpq no longer knows.
    const bool outside = outsideTransaction(db);
    if (run())
        return true;
    noteStatementFailure(query);
    if (!outside || !connectionLost(db) || !restoreLostConnection(db))
        return false;
    return run();
}

void noteTransactionBegun(const QSqlDatabase &db)
{
    if (isServer(db))
        transactionsBegun().insert(db.driver());
}

namespace {

// The connection of mainDatabase opened again after the writer's rollback; whether it
// answers, `error` the failure of the attempt.
bool reopenAfterRollback(QString *error)
{
    // The writer has rolled its action back: no transaction of it is open any more.
    transactionsBegun().remove(mainDatabase.driver());
    lostConnections().insert(mainDatabase.driver());
    return restoreLostConnection(mainDatabase, error);
}

} // namespace

bool recoverLostConnectionUntold(QString *words)
{
    if (!connectionLost(mainDatabase))
        return false;
    const bool restored = reopenAfterRollback(nullptr);
    *words = lostConnectionText(restored ? LostConnection::Restored : LostConnection::NotRestored, mainDatabase);
    return true;
}

bool recoverLostConnection(QWidget *parent)
{
    if (!connectionLost(mainDatabase))
        return false;
    QString error;
    const bool restored = reopenAfterRollback(&error);
    const LostConnection state = restored ? LostConnection::Restored : LostConnection::NotRestored;
    // A failed statement of the action has shown the loss: its dialog says how it ended.
    const QPointer<QErrDialog> &shown = lostConnectionDialog();
    if (shown && shown->isVisible()) {
        showLostConnection(parent, restored ? QString() : maskPasswords(error),
                           lostConnectionText(state, mainDatabase));
    } else {
        QMessageBox *box = WindowMessage::make(parent, restored ? QMessageBox::Warning : QMessageBox::Critical,
                                               restored ? QObject::tr("Внимание!") : QObject::tr("Ошибка"),
                                               lostConnectionText(state, mainDatabase));
        if (!restored && !error.isEmpty())
            box->setDetailedText(maskPasswords(error));
        WindowMessage::exec(box);
    }
    // Noted once the box is closed: the rest of the writer's action says nothing more.
    noteToldThisTurn();
    return true;
}

bool lostConnectionTold(const QSqlError &error)
{
    const ToldLoss &loss = toldThisTurn();
    if (!loss.told)
        return false;
    // The same failure, or one of the lost session (a server's refusal always names its
    // state; the driver's own failures of a connection gone name none).
    return !error.isValid() || isLostConnection(error) || error.nativeErrorCode().isEmpty()
           || (error.text() == loss.failure.text() && error.nativeErrorCode() == loss.failure.nativeErrorCode());
}

void reportLostConnection(QWidget *parent, QSqlDatabase db, const QString &details)
{
    if (toldThisTurn().told)
        return;
    // Opened again where no writer's transaction may be open, so that the user's next
    // try finds the server; inside one the writer's rollback opens it again and the
    // dialog then says how that went.
    QString reopenError;
    LostConnection state = LostConnection::InsideTransaction;
    if (!db.isValid() || outsideTransaction(db))
        state = restoreLostConnection(db, &reopenError) ? LostConnection::Restored : LostConnection::NotRestored;
    showLostConnection(parent, details.isEmpty() ? maskPasswords(reopenError) : details,
                       lostConnectionText(state, db.isValid() ? db : mainDatabase));
}

bool isLostConnection(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
           || state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

namespace {

// Whether a statement on the server connection of `driver` failed with `error` because the
// connection is gone. A live server names the state of every refusal; a statement that
// failed without one on a connection that the driver closed, or whose session libpq found
// broken, never reached a server.
bool failedOnLostDriver(const QSqlError &error, const QSqlDriver *driver)
{
    if (!driver || driver->dbmsType() == QSqlDriver::SQLite)
        return false;
    if (isLostConnection(error) || !driver->isOpen())
        return true;
    if (!error.nativeErrorCode().isEmpty())
        return false;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    PGconn *session = *static_cast<PGconn *const *>(handle.data());
    return session && PQstatus(session) == CONNECTION_BAD;
}

} // namespace

bool failedForLostConnection(const QSqlQuery &query)
{
    return failedOnLostDriver(query.lastError(), query.driver());
}

bool failedForLostConnection(const QSqlError &error, const QSqlDatabase &db)
{
    return isServer(db) && failedOnLostDriver(error, db.driver());
}

QString serverName(const QSqlDatabase &db)
{
    if (!isServer(db) || db.hostName().isEmpty())
        return QString();
    return db.port() > 0 ? QStringLiteral("%1:%2").arg(db.hostName()).arg(db.port()) : db.hostName();
}

QString lostConnectionText(LostConnection state)
{
    return lostConnectionText(state, mainDatabase);
}

QString lostConnectionText(LostConnection state, const QSqlDatabase &db)
{
    const QString name = serverName(db);
    const QString server = name.isEmpty() ? QObject::tr("сервером базы данных")
                                          : QObject::tr("сервером базы данных «%1»").arg(name);
    if (state == LostConnection::Restored)
        return QObject::tr("Связь с %1 была прервана и восстановлена. Действие не выполнено: повторите его.")
            .arg(server);
    if (state == LostConnection::InsideTransaction)
        return QObject::tr("Связь с %1 прервалась: действие не выполнено, ничего не сохранено. Повторите действие; "
                           "если связь не появится, обратитесь к администратору базы данных.")
            .arg(server);
    return QObject::tr("Нет связи с %1: действие не выполнено, ничего не прочитано и не сохранено. Повторите "
                       "действие, когда сервер снова будет доступен; если связь не появится, обратитесь к "
                       "администратору базы данных.")
        .arg(server);
}

ConnectionEvents *ConnectionEvents::instance()
{
    static ConnectionEvents *events = new ConnectionEvents;
    return events;
}

ConnectionWatch::ConnectionWatch(QObject *parent)
    : QObject(parent)
{
}

bool ConnectionWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        check(mainDatabase);
        check(fiasDatabase);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ConnectionWatch::check(QSqlDatabase db)
{
    if (!isServer(db))
        return;
    if (!db.isOpen()) {
        // An earlier statement found the server gone, or it did not answer an attempt.
        restoreLostConnection(db);
        return;
    }
    PGconn *session = serverSession(db);
    if (!session || PQstatus(session) != CONNECTION_OK || !outsideTransaction(db))
        return;
    // A waiting session hears nothing from its server, unless the server says goodbye
    // (a restart, a shutdown) or the connection ends: then its socket has something to
    // read, and reading it shows whether the session is still there.
    // The farewell and the end of the connection may be read one after the other; a
    // notice of a live server leaves nothing more to read.
    for (int round = 0; round < 4 && PQstatus(session) == CONNECTION_OK; ++round) {
        pollfd socket{PQsocket(session), POLLIN, 0};
        if (socket.fd < 0 || ::poll(&socket, 1, 0) <= 0)
            return;
        PQconsumeInput(session);
    }
    if (PQstatus(session) == CONNECTION_BAD)
        restoreLostConnection(db);
}
