/*
 * Settles which login is used for which database, and opens and closes the named Qt SQL
 * connections. The global settingsFile feeds both halves: readLoginSettings fills the LoginData
 * from it, directly or through the dialog, and connectionSettingsFor adds host and port. The
 * presence of a server name selects the driver, and the driver decides which fields of the login
 * are used.
 */
#include "loginroad.h"

#include "dbconnection.h"
#include "logindata.h"
#include "logindialog.h"
#include "settingsfile.h"
#include "shellmessages.h"

#include <QFileInfo>
#include <QSqlDatabase>

int readLoginSettings(LoginData &login)
{
    // AutoLogin takes the settings as they stand: no dialog, no check for empty fields, and the
    // record's two flags stay as the caller left them.
    if (settingsFile.intValue(QStringLiteral("AutoLogin"), 0) == 1) {
        login.databaseName = settingsFile.value(QStringLiteral("Base"));
        login.userName = settingsFile.value(QStringLiteral("User"));
        login.password = settingsFile.value(QStringLiteral("Password"));
        return 1;
    }
    // A server login may leave the password to the client's password file.
    const int options = databaseDriverName(settingsFile) == QLatin1String("QPSQL") ? QLoginDialog::EmptyPasswordAllowed : 0;
    return QLoginDialog::getLogin(nullptr, settingsFile.value(QStringLiteral("Base")),
                                  settingsFile.value(QStringLiteral("User")),
                                  settingsFile.value(QStringLiteral("Password")),
                                  settingsFile.value(QStringLiteral("Comment")), login, QString(), options);
}

QString databaseHost(const SettingsFile &settings)
{
    const QString server = settings.value(QStringLiteral("Server"));
    return server.isEmpty() ? settings.value(QStringLiteral("ServerPG")) : server;
}

QString databaseDriverName(const SettingsFile &settings)
{
    return databaseHost(settings).isEmpty() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

// For SQLite only the driver and the database file are set; host, port, user and password apply to
// a server.
ConnectionSettings connectionSettingsFor(const QString &driverName, const LoginData &login)
{
    ConnectionSettings connection;
    connection.driver = driverName;
    connection.database = login.databaseName;
    if (driverName != QLatin1String("QSQLITE")) {
        connection.host = databaseHost(settingsFile);
        const int port = settingsFile.intValue(QStringLiteral("Port"), -1);
        // A missing, zero or negative port becomes -1, the value QSqlDatabase reports when no port
        // is set; 5433 stays 5433.
        connection.port = port > 0 ? port : -1;
        connection.user = login.userName;
        connection.password = login.password;
    }
    return connection;
}

bool connectDatabase(const QString &driverName, const LoginData &login, const QString &connectionName,
                     QString *failure)
{
    const ConnectionSettings connection = connectionSettingsFor(driverName, login);
    QString error;
    bool opened = false;
    if (driverName == QLatin1String("QSQLITE") && !QFileInfo(connection.database).isFile()) {
        // Opening would create an empty database file in its place. The connection is
        // left unopened under the file's name, which later messages name.
        if (!QSqlDatabase::contains(connectionName))
            QSqlDatabase::addDatabase(driverName, connectionName);
        // The false argument fetches the connection without opening it.
        QSqlDatabase::database(connectionName, false).setDatabaseName(connection.database);
        error = QStringLiteral("Файл базы данных не найден: \"%1\"").arg(connection.database);
    } else {
        opened = openConnection(connectionName, connection, &error);
    }
    // A given failure is overwritten on success too, and no box is shown then.
    if (failure)
        *failure = error;
    else if (!opened)
        showShellMessage(QMessageBox::Critical, nullptr, ShellTexts::errorTitle(), error);
    return opened;
}

void closeDatabase(const QString &connectionName)
{
    {
        // The inner block destroys db before removeDatabase, which warns and leaves queries
        // unusable while a handle to the connection still exists.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}
