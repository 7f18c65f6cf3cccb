#pragma once
// The run of the program from its settings file to the end of the event loop: the look,
// the login and the connections, the user's rights and settings, the period, the
// address database, the automatic backups and the main window.
#include <QString>

#include <memory>

class MainWindow;
class QApplication;
struct LoginData;

extern const char *const mainConnection;     // "ZV_BASE"
extern const char *const addressConnection;  // "FIAS_BASE"

// Makes the compiled-in pictures and the Qt translation available.
void registerShellResources();

// Loads the settings, clears old report outputs, sets the look, reads the login and
// opens the connection. An empty driver name takes the driver the settings name.
bool initApplication(QApplication &application, const QString &settingsFileName, const QString &driverName,
                     const QString &connectionName, LoginData &login);
bool initApplicationNoLogin(QApplication &application, const QString &settingsFileName);

// Style "plastique", the Russian Qt translation and the application style sheet.
void setApplicationStyle(QApplication &application);
QString applicationStyleSheet();

// Deletes "report*.xml" and "report*.xlsx" in the folder ("Reports" when empty); a
// relative folder is one of the program folder.
void removeReportOutputs(const QString &folder);

// Steps 4 to 8 of the start-up: settings, login, main connection, the rights probe and
// the user's settings; then the database's schema level, an older database brought up to
// date (databaseupgrade.h). 0 when the run goes on, else the exit code (1).
int loginAndCheckRights(QApplication &application, const QString &settingsFileName, LoginData &login);

// The name of the address database: FiasBase of the settings, else "fias" ("fias.db"
// beside an SQLite main database).
QString addressDatabaseName(const QString &driverName);

// Opens the address connection with the login's user and password; a failure has shown
// its error and the run goes on.
void openAddressDatabase(const QString &driverName, const LoginData &login);

// The backup of the moment ("before", "after") as the settings ask.
void runAutomaticBackup(const QString &moment);

// Replaces the application style sheet by the UTF-8 text of the ColorScheme file.
void applyColorScheme(QApplication &application, const QString &fileName);

// The whole program; returns the exit code.
int runVelmora(int argc, char *argv[]);
// The start-up on an existing application object, from the settings file to the shown,
// maximised main window; null when the start-up ended, with its exit code (1) given.
std::unique_ptr<MainWindow> startMainWindow(QApplication &application, const QString &settingsFileName,
                                            int *exitCode);
// The run on an existing application object, from the settings file to the end of the
// event loop and the backup after it; returns the exit code.
int runApplication(QApplication &application, const QString &settingsFileName);
