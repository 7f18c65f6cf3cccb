#pragma once
// Helpers of the shell's tests: the message boxes recorded instead of shown, and a
// settings file written into a temporary working folder.
#include "environmentskips.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "programlocale.h"
#include "shellmessages.h"
#include "sqlquerywithlog.h"
#include "startup.h"
#include "testdb.h"

#include <QApplication>
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

struct RecordedMessage
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Records every message box of the shell while it lives.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        m_previous = setShellMessageHandler([this](QMessageBox::Icon icon, QWidget *, const QString &title,
                                                   const QString &text) { messages.append({icon, title, text}); });
    }
    ~MessageRecorder() { setShellMessageHandler(m_previous); }

    QStringList texts() const
    {
        QStringList result;
        for (const RecordedMessage &m : messages)
            result << m.text;
        return result;
    }

    QList<RecordedMessage> messages;

private:
    ShellMessageHandler m_previous;
};

inline bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    return true;
}

// The user the test database's login takes: the server's, or the demo's "admin".
inline QString demoLoginUser()
{
    return TestDb::isPostgres() ? qEnvironmentVariable("VELMORA_PG_USER", QStringLiteral("postgres"))
                                : QStringLiteral("admin");
}

// The SQL that makes the demo's first user the login of the test database (the server's
// user on PostgreSQL, "admin" on SQLite).
inline QString demoLoginSql()
{
    return QStringLiteral("UPDATE Ones SET First_Name = '%1' WHERE One_Key = 1;\n"
                          "UPDATE User_Settings SET User_Name = '%1' WHERE User_Settings_Key = 1;\n")
        .arg(demoLoginUser());
}

// `folder` as the working and program folder of a started program, with its "Reports".
inline void enterProgramFolder(const QString &folder)
{
    QDir::setCurrent(folder);
    setProgramFolder(folder);
    QDir().mkpath(QStringLiteral("Reports"));
}

// Before a program is started on the demo database: `folder` (a valid temporary folder)
// as its program folder, the demo database and its address database opened, and the
// demo's first user as the login. Skips where the test server is missing.
#define OPEN_DEMO_FOR_PROGRAM(folder)                                                      \
    do {                                                                                   \
        enterProgramFolder(folder);                                                        \
        TESTDB_OPEN_DEMO();                                                                \
        QString fiasError_;                                                                \
        QVERIFY2(TestDb::openFias(&fiasError_, true), qPrintable(fiasError_));             \
        TESTDB_EXEC(demoLoginSql());                                                       \
    } while (0)

// "Velmora.ini" in `folder` that logs in to database `base` without the dialog (on the
// test server when there is one); `backup` the lines of its backup section. Its path.
inline QString writeAutoLoginSettings(const QString &folder, const QString &base, const QString &fiasBase,
                                      const QString &backup)
{
    QString text = QStringLiteral("[Login]\nAutoLogin=1\nBase=%1\nUser=%2\n[Database]\nFiasBase=%3\n[Backup]\n%4")
                       .arg(base, demoLoginUser(), fiasBase, backup);
    if (TestDb::isPostgres())
        text += QStringLiteral("Server=%1\nPort=%2\n").arg(qEnvironmentVariable("VELMORA_PG_HOST"),
                                                              qEnvironmentVariable("VELMORA_PG_PORT"));
    const QString path = QDir(folder).filePath(QStringLiteral("Velmora.ini"));
    writeTextFile(path, text);
    return path;
}

// Whether the test runs under the X server of tests/support/with-x-server, with a window
// manager, rather than on the offscreen platform.
inline bool underXServer()
{
    return !qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREEN");
}

// The program started on its own start-up road with the settings file `settings`, its main
// window on the screen; under X also maximised by the window manager, as the program asks
// (a window left at another size would not be the user's view). Null otherwise.
inline std::unique_ptr<MainWindow> startShownProgram(const QString &settings)
{
    int exitCode = 0;
    std::unique_ptr<MainWindow> window = startMainWindow(*qApp, settings, &exitCode);
    MainWindow *shown = window.get();
    if (!shown || (underXServer() && !QTest::qWaitFor([shown]() { return shown->isMaximized(); }))
        || !QTest::qWaitForWindowExposed(shown))
        return nullptr;
    return window;
}

// The main of a test that starts the program on its own start-up road: the program's
// locale, no audit trail and its resources; the style, translation and style sheet come
// with the start-up of each run. A missing X server or tool is reported as a skip.
#define START_UP_ROAD_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        return EnvironmentSkips::runReporting([&]() -> int {                                                           \
            operationLogEnabled = false;                                                                               \
            QApplication app(argc, argv);                                                                              \
            useProgramLocale();                                                                                        \
            registerShellResources();                                                                                  \
            TestClass test;                                                                                            \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            return QTest::qExec(&test, argc, argv);                                                                    \
        });                                                                                                            \
    }
