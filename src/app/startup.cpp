/*
 * Takes the program from its settings file to an open main window and, after the event loop, to
 * the closing backup. Control runs from runVelmora() through runApplication() to
 * startMainWindow(), whose login step nests three functions: settings and style first, then the
 * connection, then the checks of rights and schema level. The first failure stops the start, and
 * no window is made. The steps share the global settings and the two database handles, so the
 * settings must be loaded before connecting, and the login must succeed before the address
 * database is opened or a backup runs.
 */
#include "startup.h"

#include "programfolder.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "connectionrecovery.h"
#include "damageddatabase.h"
#include "database.h"
#include "databasebackup.h"
#include "databaseupgrade.h"
#include "linetextbeginnings.h"
#include "logindata.h"
#include "loginroad.h"
#include "mainwindow.h"
#include "messageboxtitles.h"
#include "parentlessdialogs.h"
#include "programlocale.h"
#include "reportfiles.h"
#include "russianwords.h"
#include "settingsfile.h"
#include "shellmessages.h"
#include "sqlquerywithlog.h"
#include "startupfaults.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSqlError>
#include <QSplashScreen>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <memory>

// Two different names keep both databases open side by side: Qt replaces a connection when another
// is added under its name.
const char *const mainConnection = "ZV_BASE";
const char *const addressConnection = "FIAS_BASE";

void registerShellResources()
{
    // Resources linked in from a static library may not register themselves; these calls do it.
    // They must run before the translation, the style sheet's images and the splash picture are
    // loaded by their ":/" paths.
    Q_INIT_RESOURCE(images);
    Q_INIT_RESOURCE(translations);
}

// The selector [necessary] matches widgets that carry a property of that name. It makes its rule
// more specific than the plain QComboBox:focus rule, so a focused combo box with the property
// keeps the 2px reddish border although the other rule comes later.
QString applicationStyleSheet()
{
    return QStringLiteral(
        "*[necessary]:focus, QComboBox[necessary]:on {border: 2px groove rgb(180, 100, 100); border-radius:3px;}"
        "QComboBox:focus, QComboBox:on {border: 1px groove rgb(0, 0, 100); border-radius:2px;}"
        "QComboBox:disabled {background-color:rgb(207, 203, 195)}"
        "QComboBox {border: 1px groove gray; border-radius: 2px; padding: 1px 18px 1px 3px; min-width: 6em;}"
        "QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top right; width: 15px; "
        "border-left-width: 1px; border-left-color: darkgray;border-left-style: solid; "
        "background-color: rgb(207, 203, 195);}"
        "QComboBox::down-arrow {image:url(:/images/res/down_arrow.png);}"
        "QComboBox::down-arrow:on {top: 1px;}"
        "QComboBox::drop-down:hover {background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop: 0 #475988, "
        "stop: 0.18 #bab8b5, stop: 0.8 #bab8b5, stop: 1.0 #475988);}"
        "QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid white; }");
}

void setApplicationStyle(QApplication &application)
{
    // The factory gives null for a style that is not installed; Qt's default style then stays.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("plastique")))
        QApplication::setStyle(style);
    // The locale codec stays the system's (UTF-8): file names and settings are UTF-8 here.
    auto *translator = new QTranslator(&application);
    // The application is the translator's parent, so it lives as long as the texts are needed.
    // Without the translation file Qt's own texts stay untranslated.
    if (translator->load(QStringLiteral(":/lang/res/qt_ru")))
        QCoreApplication::installTranslator(translator);
    application.setStyleSheet(applicationStyleSheet());
}

void removeReportOutputs(const QString &folder)
{
    // An empty folder means "Reports". The start cleans that folder first and, once the user is
    // logged in, the user's report folder.
    const QString target = programPath(folder.isEmpty() ? QStringLiteral("Reports") : folder);
    removeFiles(target, {QStringLiteral("report*.xml")});
    removeFiles(target, {QStringLiteral("report*.xlsx")});
}

bool initApplicationNoLogin(QApplication &application, const QString &settingsFileName)
{
    if (!settingsFile.load(settingsFileName))
        return false;
    if (!settingsFile.holdsProgramKey()) {
        showShellMessage(QMessageBox::Critical, nullptr, ShellTexts::errorTitle(),
                         StartupFaults::settingsWithoutKeysText(settingsFileName));
        return false;
    }
    // A damaged database found later is told with the backups to restore it from.
    DamagedDatabase::setUnloadPath(settingsFile.value(QStringLiteral("UnloadPath")));
    removeReportOutputs(QStringLiteral("Reports"));
    setApplicationStyle(application);
    return true;
}

bool initApplication(QApplication &application, const QString &settingsFileName, const QString &driverName,
                     const QString &connectionName, LoginData &login)
{
    if (!initApplicationNoLogin(application, settingsFileName))
        return false;
    // Only the result 1 goes on to the connection; any other value ends the start.
    if (readLoginSettings(login) != 1)
        return false;
    // An empty driver name, as loginAndCheckRights() passes, leaves the choice to the settings
    // file.
    const QString driver = driverName.isEmpty() ? databaseDriverName(settingsFile) : driverName;
    return connectDatabase(driver, login, connectionName);
}

// Returns 0 when the work may begin and 1 on a failure; startMainWindow() passes the value on as
// the program's exit code.
int loginAndCheckRights(QApplication &application, const QString &settingsFileName, LoginData &login)
{
    if (!initApplication(application, settingsFileName, QString(), QLatin1String(mainConnection), login))
        return 1;
    tablePrefix.clear();
    setDefaultConnection(QLatin1String(mainConnection));
    QSqlQuery probe(mainDatabase);
    // An open connection does not yet prove that the user may read the tables, so one is read.
    // When this fails, damage is looked for first; an empty damage text leaves missing rights as
    // the reason told.
    if (!probe.exec(QStringLiteral("select * from period"))) {
        const QString damaged = StartupFaults::damagedDatabaseText(mainDatabase, probe.lastError(),
                                                                   settingsFile.value(QStringLiteral("UnloadPath")));
        showShellMessage(QMessageBox::Warning, nullptr, ShellTexts::warningTitle(),
                         damaged.isEmpty() ? ShellTexts::noRightsToDatabase() : damaged);
        return 1;
    }
    if (!loadUserSettings(login.userName, QString(), login.skipUserLookup)) {
        showShellMessage(QMessageBox::Warning, nullptr, ShellTexts::warningTitle(), ShellTexts::noRightsToBase());
        return 1;
    }
    // Never any work on a database of another level than the program's. The probe's
    // statement is done with: SQLite copies no database (the backup before an upgrade)
    // while a statement of it is in progress.
    probe.finish();
    if (!databaseSchemaReady())
        return 1;
    return 0;
}

QString addressDatabaseName(const QString &driverName)
{
    const QString configured = settingsFile.value(QStringLiteral("FiasBase"));
    if (!configured.isEmpty())
        return configured;
    // SQLite names a database by its file, hence "fias.db"; for another driver the default is the
    // plain name "fias". A configured FiasBase goes before both.
    return driverName == QLatin1String("QSQLITE") ? QStringLiteral("fias.db") : QStringLiteral("fias");
}

void openAddressDatabase(const QString &driverName, const LoginData &login)
{
    // A copy, so that the caller's login keeps the main database's name; the other login data
    // serve for both databases.
    LoginData address = login;
    address.databaseName = addressDatabaseName(driverName);
    QString error;
    // Told as the address database's failure, in words; the run goes on without it.
    const bool opened = connectDatabase(driverName, address, QLatin1String(addressConnection), &error);
    // The false keeps Qt from trying to open the connection again. The handle is set even after a
    // failure, and the main database is not touched.
    fiasDatabase = QSqlDatabase::database(QLatin1String(addressConnection), false);
    if (!opened) {
        showShellMessage(QMessageBox::Critical, nullptr, ShellTexts::errorTitle(),
                         StartupFaults::addressDatabaseText(address.databaseName, error, mainDatabase));
        return;
    }
    // SQLite opens any file; only a first read finds one that is no database (written
    // over, of another kind). It is closed, as a missing one is absent.
    const QString damaged = StartupFaults::damagedAddressDatabaseText(fiasDatabase);
    if (!damaged.isEmpty()) {
        fiasDatabase.close();
        showShellMessage(QMessageBox::Critical, nullptr, ShellTexts::errorTitle(), damaged);
    }
}

void runAutomaticBackup(const QString &moment)
{
    // The AutoUnload setting is handed on as text and not judged here, so this is called at both
    // moments whatever it holds.
    unloadDatabase(settingsFile.value(QStringLiteral("UnloadPath")), settingsFile.value(QStringLiteral("DumpPath")),
                   DumpLogin::ofConnection(mainDatabase), moment, settingsFile.value(QStringLiteral("AutoUnload")),
                   false, false);
}

// Replaces the whole built-in style sheet, adding nothing to it: a rule the file lacks is gone.
// With no name or an unreadable file the built-in one stays.
void applyColorScheme(QApplication &application, const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // Only the text before the first zero byte is used: with a zero at index 8, the first 8 bytes
    // remain.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    application.setStyleSheet(QString::fromUtf8(bytes));
}

int runVelmora(int argc, char *argv[])
{
    operationLogEnabled = false;
    QApplication application(argc, argv);
    useProgramLocale();
    // The folder the program was started in counts as its own; the relative name "Velmora.ini"
    // below is opened from there too.
    setProgramFolder(QDir::currentPath());
    registerShellResources();
    return runApplication(application, QStringLiteral("Velmora.ini"));
}

// Returns the shown window, or null with the failure's code in exitCode, which may itself be null.
// It can run again on the same application: the connection watch is added only if none is there
// yet, so events are not filtered twice.
std::unique_ptr<MainWindow> startMainWindow(QApplication &application, const QString &settingsFileName, int *exitCode)
{
    keepParentlessDialogsAboveTheirWindow(application);
    keepMessageBoxTitlesWhole(application);
    showLineTextBeginnings(application);
    // A server that went away while the program waited is found at the user's next
    // action, before anything reads.
    if (!application.findChild<ConnectionWatch *>(QString(), Qt::FindDirectChildrenOnly))
        application.installEventFilter(new ConnectionWatch(&application));
    LoginData login;
    if (const int failure = loginAndCheckRights(application, settingsFileName, login)) {
        if (exitCode)
            *exitCode = failure;
        return nullptr;
    }

    removeReportOutputs(userReportDir);
    readCurrentPeriod(&currentYear, &currentMonth);

    QSplashScreen splash(QPixmap(QStringLiteral(":/images/res/logo.png")));
    splash.showMessage(QStringLiteral("Идет загрузка приложения"), Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom,
                       Qt::black);
    splash.show();

    // Needs the login filled in above. A failure here is told to the user but does not stop the
    // start.
    openAddressDatabase(databaseDriverName(settingsFile), login);
    defaultAddressGuid = adjustmentValue(QStringLiteral("44"), QString());
    initMonthNames();

    runAutomaticBackup(QStringLiteral("before"));
    // After setApplicationStyle(), whose sheet it replaces, and before the main window is built,
    // so the window appears in its final colours.
    applyColorScheme(application, settingsFile.value(QStringLiteral("ColorScheme")));

    splash.hide();
    registerBuiltInWindows();
    std::unique_ptr<MainWindow> window(new MainWindow(nullptr));
    window->show();
    window->showMaximized();
    splash.finish(window.get());
    if (exitCode)
        *exitCode = 0;
    return window;
}

int runApplication(QApplication &application, const QString &settingsFileName)
{
    int exitCode = 0;
    std::unique_ptr<MainWindow> window = startMainWindow(application, settingsFileName, &exitCode);
    // Without a window the event loop is not entered and no closing backup is made.
    if (!window)
        return exitCode;

    exitCode = application.exec();

    // Made once the event loop has ended, while the window object still exists; its outcome does
    // not change the exit code.
    runAutomaticBackup(QStringLiteral("after"));
    // Widgets must go before the QApplication does; the caller's application is still alive here.
    window.reset();
    return exitCode;
}
