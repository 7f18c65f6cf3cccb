#pragma once
// The login road: the login from the settings file (AutoLogin) or from the login dialog,
// and the named database connections opened from it.
#include <QString>

struct ConnectionSettings;
struct LoginData;
class SettingsFile;

// 1 when the record holds a login to use (AutoLogin, or the dialog confirmed), else 0.
// The dialog takes an empty password when the settings name a server.
int readLoginSettings(LoginData &login);

// "QPSQL" when the settings name a server (Server or ServerPG), else "QSQLITE".
QString databaseDriverName(const SettingsFile &settings);

// Server of the settings, else ServerPG.
QString databaseHost(const SettingsFile &settings);

// What a connection of the driver for the login needs: host and port of the settings
// (PostgreSQL), the database name or file, the user and the password.
ConnectionSettings connectionSettingsFor(const QString &driverName, const LoginData &login);

// Opens the connection under its name; a failure shows the driver's error in a critical
// box "Ошибка", or, when `failure` is given, leaves the error there for the caller to tell.
// An SQLite file that does not exist is a failure (it is never created).
bool connectDatabase(const QString &driverName, const LoginData &login, const QString &connectionName,
                     QString *failure = nullptr);

void closeDatabase(const QString &connectionName);
