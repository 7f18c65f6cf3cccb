// The work panels of "Операции" and "Отчеты" on laptop screens: the program started on
// its own start-up road (its style, style sheet and translation, the login from
// Velmora.ini, the main window maximised by the window manager) on the demo database,
// each panel opened alone and all of them together. The maximised main window stays
// within the screen, and every push and tool button of every panel, on every tab of it,
// stands wholly on the screen where the user can reach it: in the visible part of its
// dock, or brought there by a scroll area. The month of every period (the lists of the
// acts, the journal, the work orders...) has room for each month name.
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
    ProgramOnScreen program;

    // The window's frame and the buttons the dock shows now.
    void judgeShown(QDockWidget *dock, const QString &where, QStringList *faults)
    {
        settle();
        const QRect frame = program.window->frameGeometry();
        if (!screenArea().contains(frame))
            faults->append(QStringLiteral("%1: main window %2 x %3 at %4")
                               .arg(where)
                               .arg(frame.width())
                               .arg(frame.height())
                               .arg(rectText(frame)));
        faults->append(buttonFaults(dock, where));
        faults->append(nameListFaults(dock, where));
    }

    // The dock in front, as it opens and on each of its tabs.
    void judgeDock(QDockWidget *dock, const QString &when, QStringList *faults)
    {
        dock->raise();
        judgeWithTabs(dock, when, [&](const QString &where) { judgeShown(dock, where, faults); });
    }

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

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
        QVERIFY(program.start());
        DialogAnswerer answerer;
        for (const QString &code : opened) {
            program.window->openPanel(code, QString());
            settle();
        }
        QStringList faults;
        for (const QString &code : opened) {
            QPointer<QDockWidget> dock = program.window->dockWidgets.value(program.window->panelCodes.indexOf(code));
            QVERIFY(dock);
            judgeDock(dock, QStringLiteral("first fill"), &faults);
            chooseFirstRecord(dock);
            QVERIFY(dock);
            judgeDock(dock, QStringLiteral("a record chosen"), &faults);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestScreenFit)
#include "tst_db_screenfit.moc"
