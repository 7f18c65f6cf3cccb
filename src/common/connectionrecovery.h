#pragma once
// A database server connection that went away (server restart, network) stays dead in
// Qt: every later statement fails with an empty reason. These functions notice that
// and open the connection again with the settings it was opened with.
#include <QSqlDatabase>
#include <QString>

class QWidget;

// True when `db` is a server connection that no longer answers: the driver has marked
// it closed, or the server does not answer a trivial question. Meant for connections
// the program keeps open (mainDatabase after the login). A SQLite file never drops.
bool connectionLost(QSqlDatabase db);

// Closes `db` and opens it again with its own host, port, user, password and options,
// then applies the per-session settings of configureConnection (DateStyle; the
// numerical precision policy stays with the connection). On failure `error` holds
// the driver's text.
bool reopenConnection(QSqlDatabase db, QString *error = nullptr);

// For the writers of the program, after a failed action has been rolled back: when
// mainDatabase has lost its server, it is reopened once and the user is told over
// `parent` that the action was not done and is to be repeated (or why the connection
// could not be restored). True when the connection had been lost.
bool recoverLostConnection(QWidget *parent);
