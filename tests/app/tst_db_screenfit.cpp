// The work panels of "Операции" and "Отчеты" on laptop screens: the program started on
// its own start-up road (its style, style sheet and translation, the login from
// Velmora.ini, the main window maximised by the window manager) on the demo database,
// each panel opened alone and all of them together. The maximised main window stays
// within the screen, and every push and tool button of every panel, on every tab of it,
// stands wholly on the screen where the user can reach it: in the visible part of its
// dock, or brought there by a scroll area.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.screenfit.x* tests); elsewhere
// it skips and says why.
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "programlocale.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "sqlquerywithlog.h"
#include "startup.h"
#include "testdb.h"

#include <QDockWidget>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

using namespace ScreenFit;

namespace {

const QStringList panelCodes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    bool startProgram()
    {
        window.reset();
        const QString settings = writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                        fiasDatabase.databaseName(), QStringLiteral("AutoUnload=0\n"));
        int exitCode = 0;
        window = startMainWindow(*qApp, settings, &exitCode);
        // The window manager maximises the window as the program asks; a window it left
        // at another size would not be the user's view.
        return window && QTest::qWaitFor([this]() { return window->isMaximized(); })
               && QTest::qWaitForWindowExposed(window.get());
    }

    // The window's frame and the buttons the dock shows now.
    void judgeShown(QDockWidget *dock, const QString &where, QStringList *faults)
    {
        settle();
        const QRect frame = window->frameGeometry();
        if (!screenArea().contains(frame))
            faults->append(QStringLiteral("%1: main window %2 x %3 at %4")
                               .arg(where)
                               .arg(frame.width())
                               .arg(frame.height())
                               .arg(rectText(frame)));
        faults->append(buttonFaults(dock, where));
    }

    // The dock in front, as it opens and on each of its tabs.
    void judgeDock(QDockWidget *dock, const QString &when, QStringList *faults)
    {
        dock->raise();
        const QString where = dock->windowTitle() + QStringLiteral(", ") + when;
        judgeShown(dock, where, faults);
        visitTabs(dock, where, [&](const QString &page) { judgeShown(dock, page, faults); });
    }

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_X();
        QVERIFY2(!qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREEN"),
                 "the screens are judged under X only: run it through tests/support/with-x-server");
        QVERIFY(dir.isValid());
        OPEN_DEMO_FOR_PROGRAM(dir.path());
    }

    void cleanupTestCase()
    {
        window.reset();
        TestDb::closeFias();
        TestDb::closeMain();
    }

    void panelsFitTheScreen_data()
    {
        QTest::addColumn<QStringList>("opened");
        for (const QString &code : panelCodes)
            QTest::addRow("%s", qPrintable(dockTitle(code))) << QStringList{code};
        QTest::addRow("all together") << panelCodes;
    }

    // The panels opened as their menu entries open them in a freshly started program,
    // each judged in front at its first fill and with its first record chosen.
    void panelsFitTheScreen()
    {
        QFETCH(QStringList, opened);
        QVERIFY(startProgram());
        DialogAnswerer answerer;
        for (const QString &code : opened) {
            window->openPanel(code, QString());
            settle();
        }
        QStringList faults;
        for (const QString &code : opened) {
            QPointer<QDockWidget> dock = window->dockWidgets.value(window->panelCodes.indexOf(code));
            QVERIFY(dock);
            judgeDock(dock, QStringLiteral("first fill"), &faults);
            chooseFirstRecord(dock);
            QVERIFY(dock);
            judgeDock(dock, QStringLiteral("a record chosen"), &faults);
        }
        for (const QString &fault : qAsConst(faults))
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 misplaced on the screen %2 (listed above)")
                                                  .arg(faults.size())
                                                  .arg(rectText(screenArea()))));
    }
};

// Started as the program starts: its locale, no audit trail, its resources; the style,
// translation and style sheet come with the start-up road of each run.
int main(int argc, char **argv)
{
    return EnvironmentSkips::runReporting([&]() -> int {
        operationLogEnabled = false;
        QApplication app(argc, argv);
        useProgramLocale();
        registerShellResources();
        TestScreenFit test;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&test, argc, argv);
    });
}
#include "tst_db_screenfit.moc"
