#pragma once
// A database server connection that went away (server restart, network) stays dead in
// Qt: the statement that meets the loss fails, and the driver then marks the connection
// closed, so that every later statement fails without any reason at all. These functions
// notice that and open the connection again with the settings it was opened with:
//
// - a read (execRead) that finds the connection lost opens it again and reads once more;
// - a writer, after its failed action has been rolled back, opens it again and tells the
//   user to repeat the action (recoverLostConnection);
// - the user's next action (a key or a mouse button, ConnectionWatch) finds a server that
//   went away while the program waited and opens the connection before anything reads;
// - a connection opened again is told (ConnectionEvents), so that the lists of choices
//   read from it are read again.
//
// A connection is never opened again while a writer's transaction may be open on it: the
// new session would write the rest of the transaction without its beginning.
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QSqlError;
class QSqlQuery;
class QWidget;

// True when `db` is a server connection that no longer answers: the driver has marked
// it closed, or the server does not answer a trivial question. Meant for connections
// the program keeps open (mainDatabase after the login). A SQLite file never drops.
bool connectionLost(QSqlDatabase db);

// Closes `db` and opens it again with its own host, port, user, password and options,
// then applies the per-session settings of configureConnection (DateStyle, isolation; the
// numerical precision policy stays with the connection). On failure `error` holds
// the driver's text.
bool reopenConnection(QSqlDatabase db, QString *error = nullptr);

// Runs a statement that only reads (a SELECT without a row lock) on the query's
// connection. When it fails because mainDatabase or fiasDatabase lost its server outside
// a writer's transaction, the connection is opened again and the statement run once
// more. False when it still failed: the query holds the failure (or, when the connection
// could not be opened again, no error and a closed connection), for errorMessage or
// failureText to tell in words. After a read that found the database busy (busydatabase.h),
// the reads of the same connection during this turn of the event loop are not run: false
// at once, the query inactive and without an error, which errorMessage and failureText
// tell as that busy database.
bool execRead(QSqlQuery &query, const QString &statement);
// execRead's road for a read that `run` sends on the query's connection (a statement with
// placeholders prepared, bound and run: preparedstatement.h): not run after the action
// found the database busy, a failure noted, and run once more after a lost connection was
// opened again.
bool runRead(QSqlQuery &query, const std::function<bool()> &run);
// Notes a failed statement of the query (prepared or run) for the action's busy database
// (busydatabase.h) and the transaction's first failure (noteFailedStatement).
void noteStatementFailure(const QSqlQuery &query);

// For MainTransaction: a writer began a transaction on `db`; until its end is seen (the
// session found outside a transaction by a read or at the user's next action), a lost
// connection is not opened again by a read.
void noteTransactionBegun(const QSqlDatabase &db);
// For the openings of connections: `db` has a new session, which nothing has lost yet.
void noteSessionOpened(const QSqlDatabase &db);

// For the writers of the program, after a failed action has been rolled back: when
// mainDatabase has lost its server, it is reopened once and the user is told over
// `parent` that the action was not done and is to be repeated (or, in words, that the
// server does not answer, the driver's text behind the details). A loss a failed
// statement of the action has shown already (errorMessage) is not told a second time: its
// dialog gets the words of the reopened connection. True when the connection had been
// lost: the writer then tells nothing of its own about the failure.
bool recoverLostConnection(QWidget *parent);

// The same without a word, for a writer that tells its failures itself (a run of several
// actions, told at its end): true when the connection had been lost, with the words of
// how its reopening went in `words`.
bool recoverLostConnectionUntold(QString *words);

// Tells, over `parent`, a statement that failed because the server connection `db` is
// gone, `details` (the driver's text) behind "Подробнее": outside a writer's transaction
// the connection is opened again first and the words say whether it answers; inside one
// the words say that nothing was done, and the writer's rollback opens it again. The
// failed statements of one action share one dialog.
void reportLostConnection(QWidget *parent, QSqlDatabase db, const QString &details);
// Whether a writer's rollback has told a lost connection during this turn of the event
// loop and `error` is the failure of that lost session: a writer that reports its failed
// statement after the rollback then says nothing more (errorMessage, showFailureDialog).
bool lostConnectionTold(const QSqlError &error);

// True when the query's statement failed, or did not run at all, because its server
// connection is gone: the driver marked the connection closed, the server ended the
// session (connection exceptions, administrator shutdown), or the statement failed
// without any state of the server's on a session that libpq found gone.
bool failedForLostConnection(const QSqlQuery &query);
// The same for the error of a statement run on `db` (a writer keeps the error of its
// failed statement, not the query): a closed connection gives an error without a state.
bool failedForLostConnection(const QSqlError &error, const QSqlDatabase &db);
// True when the error is one of the server's states of a connection gone.
bool isLostConnection(const QSqlError &error);
// The words for an action a lost connection stopped, naming the server of `db`: the
// connection opened again (repeat the action), the server that does not answer (what to
// do), or a loss inside a writer's transaction, which the writer's rollback then opens
// again (recoverLostConnection). Without a connection, that of mainDatabase.
enum class LostConnection { Restored, NotRestored, InsideTransaction };
QString lostConnectionText(LostConnection state);
QString lostConnectionText(LostConnection state, const QSqlDatabase &db);
// The server of a connection as the user knows it from the settings: "host:port", the
// host alone without a port of its own; empty for a SQLite file.
QString serverName(const QSqlDatabase &db);
// The lost connection of a failed statement opened again, when no writer's transaction
// may be open on it and no attempt failed during this turn of the event loop; true when
// it answers again.
bool restoreLostConnection(QSqlDatabase db, QString *error = nullptr);
// Whether no writer's transaction may be open on `db` (as libpq last saw its session, or
// as the writers' beginnings left a session found lost).
bool outsideTransaction(const QSqlDatabase &db);
// The connection of mainDatabase or fiasDatabase that the query runs on; invalid for any
// other.
QSqlDatabase programConnectionOf(const QSqlQuery &query);

// Tells that a connection of the program was opened again after it had been lost: what
// was read from it before (a list of choices read while the server was down) may be read
// again. Told as soon as the connection answers again; the lists of choices read from it
// are read again at the next turn of the event loop (QPopComboBox).
class ConnectionEvents : public QObject
{
    Q_OBJECT
public:
    static ConnectionEvents *instance();

signals:
    void openedAgain(const QString &connectionName);

private:
    ConnectionEvents() = default;
};

// Watches the user's actions: at a key or mouse button pressed anywhere, a server
// connection of the program (mainDatabase, fiasDatabase) whose server went away while the
// program waited, or that an earlier statement found lost, is opened again before the
// action reads anything. Installed once on the application by the start-up.
class ConnectionWatch : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionWatch(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The check itself, for one connection.
    static void check(QSqlDatabase db);
};
