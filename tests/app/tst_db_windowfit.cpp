// The windows of the menus and the windows the work panels open, on laptop screens: the
// program started on its own start-up road (its style, style sheet and translation, the
// login from Velmora.ini, the main window maximised by the window manager) on the demo
// database, each window opened as the user opens it. The window lies within the screen,
// every push and tool button of it, on every tab, stands wholly on the screen where the
// user can reach it, and every list and table it shows has room for a few rows.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.windowfit.x* tests); elsewhere
// it skips and says why.
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "programlocale.h"
#include "qsumtablewidget.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "sqlquerywithlog.h"
#include "startup.h"
#include "testdb.h"
#include "windowopeners.h"

#include <QPointer>
#include <QTemporaryDir>

#include <memory>

using namespace ScreenFit;

class TestWindowFit : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    WindowOpeners openers{program};

    // The window with its title bar, and the buttons and lists it shows now. (A window
    // as wide as the screen keeps that width, so its frame's side edges may pass it.)
    static void judgeShown(QWidget *shown, const QString &where, QStringList *faults)
    {
        settle();
        const QRect window(QPoint(shown->geometry().left(), shown->frameGeometry().top()),
                           shown->geometry().bottomRight());
        if (!screenArea().contains(window))
            faults->append(QStringLiteral("%1: window %2 x %3 with its title bar at %4")
                               .arg(where)
                               .arg(window.width())
                               .arg(window.height())
                               .arg(rectText(window)));
        faults->append(buttonFaults(shown, where));
        faults->append(listFaults(shown, where));
    }

    // The window as it is now and on each of its tabs.
    static void judgeWindow(QWidget *shown, const QString &when, QStringList *faults)
    {
        judgeWithTabs(shown, when, [&](const QString &where) { judgeShown(shown, where, faults); });
    }

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    void windowsFitTheScreen_data()
    {
        QTest::addColumn<QString>("opens");
        for (const QString &entry : menuWindowEntries())
            QTest::addRow("%s", qPrintable(entry)) << entry;
        for (const QString &name : panelWindows())
            QTest::addRow("%s", qPrintable(name)) << name;
        // "Сервис" → "Справка": the help's own window.
        QTest::addRow("actHelp") << QStringLiteral("actHelp");
    }

    // Each window in a freshly started program, opened from its menu entry or from the
    // panel or book it belongs to, judged as it opens and with its first record chosen.
    void windowsFitTheScreen()
    {
        QFETCH(QString, opens);
        QVERIFY(program.start());
        DialogAnswerer answerer;
        const QWidgetList before = QApplication::topLevelWidgets();
        QPointer<QWidget> shown = openers.open(opens);
        QVERIFY2(shown, "the window did not open");
        QStringList faults;
        judgeWindow(shown, QStringLiteral("opened"), &faults);
        chooseFirstRecord(shown);
        if (shown)
            judgeWindow(shown, QStringLiteral("a record chosen"), &faults);
        for (QWidget *opened : QApplication::topLevelWidgets()) {
            if (!before.contains(opened))
                opened->close();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestWindowFit)
#include "tst_db_windowfit.moc"
