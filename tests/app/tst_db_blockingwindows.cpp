// The windows that block another window, on the program's own start-up road under a window
// manager: the reference books and the about box of the menus, the windows the work
// panels and the books open, the context search, a calendar, the print preview and a
// message box over a reference book. Each is told to the window system as belonging to
// the window it blocks (its X property WM_TRANSIENT_FOR names that window), keeps a title
// bar with a close button (and the maximised preview its maximised state and button), and
// stays above the windows it blocks when the user clicks the main window's menu bar; a
// window that went behind the main window would leave the program looking frozen.
//
// It judges what the window manager does, so it runs under X only: tests/support/
// with-x-server starts Xvfb at the screen size and a window manager (the
// app.blockingwindows.x* tests); elsewhere it skips and says why.
#include "database.h"
#include "dialoganswerer.h"
#include "panelorderhead.h"
#include "printdialogdriver.h"
#include "printoptions.h"
#include "qdatelineeditwithcalendar.h"
#include "reportpreviewdialog.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "windowmanagerprobe.h"
#include "windowopeners.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

using namespace ScreenFit;
namespace Probe = WindowManagerProbe;

namespace {

// The blocking windows of the order panel and of a reference book, by the names of the
// test's rows.
const QString contextSearch = QStringLiteral("context search");
const QString calendar = QStringLiteral("calendar");
const QString printPreview = QStringLiteral("print preview");
const QString requiredFieldMessage = QStringLiteral("required-field message");

const QPoint nowhere(-1, -1);

QString windowName(const QWidget *window)
{
    return QStringLiteral("\"%1\" (%2)").arg(window->windowTitle(), Probe::windowText(window->winId()));
}

} // namespace

class TestBlockingWindows : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    WindowOpeners openers{program};

    // The program's windows on the screen besides the main window.
    QWidgetList otherWindows() const
    {
        QWidgetList windows;
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (each != program.window.get() && each->isVisible() && !qobject_cast<QMenu *>(each))
                windows << each;
        }
        return windows;
    }

    // A point of the main window's menu bar, on a menu's title where one is free, that no
    // other window of the program covers; `nowhere` when they cover it all.
    QPoint uncoveredMenuBarPoint() const
    {
        QMenuBar *bar = program.window->menuBar();
        QList<QPoint> points;
        for (QAction *menu : bar->actions())
            points << bar->mapToGlobal(bar->actionGeometry(menu).center());
        for (int x = 4; x < bar->width(); x += 16)
            points << bar->mapToGlobal(QPoint(x, bar->height() / 2));
        QList<QRect> others;
        for (QWidget *other : otherWindows())
            others << Probe::framedRect(other);
        for (const QPoint &point : points) {
            bool covered = !screenArea().contains(point);
            for (const QRect &other : others)
                covered = covered || other.contains(point);
            if (!covered)
                return point;
        }
        return nowhere;
    }

    // The windows that cover the menu bar moved below it, where a user would drag them
    // aside to reach it (a maximised one restored first).
    void uncoverMenuBar() const
    {
        QMenuBar *bar = program.window->menuBar();
        const int below = bar->mapToGlobal(QPoint(0, bar->height())).y() + 8;
        for (QWidget *other : otherWindows()) {
            if (other->isMaximized()) {
                other->showNormal();
                settle();
            }
            const int top = Probe::framedRect(other).top();
            if (top < below) {
                other->move(other->pos() + QPoint(0, below - top));
                (void)QTest::qWaitFor([&]() { return Probe::framedRect(other).top() >= below; });
            }
        }
        settle();
    }

    // What keeps the shown window from belonging to the window it blocks, from showing a
    // title bar with a close button, or from staying above that window and the main
    // window after a click on the main window's menu bar.
    QStringList blockingFaults(QWidget *shown, QWidget *blocked)
    {
        QStringList faults;
        const QString name = windowName(shown);
        const WId owner = Probe::transientFor(shown->winId());
        if (owner != blocked->winId())
            faults << QStringLiteral("%1: WM_TRANSIENT_FOR names %2, not %3, the window it blocks")
                          .arg(name, owner ? Probe::windowText(owner) : QStringLiteral("no window"),
                               windowName(blocked));
        if (Probe::titleBarHeight(shown) <= 0)
            faults << QStringLiteral("%1: no title bar").arg(name);
        const QStringList actions = Probe::allowedActions(shown->winId());
        if (!actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE")))
            faults << QStringLiteral("%1: no close button").arg(name);
        // A window shown maximised (the preview) is so on the screen, and can be again.
        if (shown->isMaximized()
            && (!Probe::propertyValues(shown->winId(), "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"))
                || !actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_HORZ"))))
            faults << QStringLiteral("%1: not maximised by the window manager, or without a maximise button").arg(name);

        QPoint point = uncoveredMenuBarPoint();
        if (point == nowhere) {
            uncoverMenuBar();
            point = uncoveredMenuBarPoint();
        }
        if (point == nowhere)
            return faults << QStringLiteral("%1: the main window's menu bar stays covered").arg(name);
        if (!Probe::click(point))
            return faults << QStringLiteral("xdotool could not click at (%1, %2)").arg(point.x()).arg(point.y());
        settle();
        QTest::qWait(250);
        const QList<WId> stack = Probe::stackingOrder();
        const int place = stack.indexOf(shown->winId());
        for (QWidget *under : {blocked, static_cast<QWidget *>(program.window.get())}) {
            if (place <= stack.indexOf(under->winId()))
                faults << QStringLiteral("%1 is not above %2 after a click on the main window's menu bar at (%3, %4)")
                              .arg(name, windowName(under))
                              .arg(point.x())
                              .arg(point.y());
            if (under == program.window.get())
                break;
        }
        return faults;
    }

    // The order panel with the first order of the demo database chosen.
    PanelOrderHead *orderHead()
    {
        QWidget *dock = openers.openedDock(QStringLiteral("3"));
        return dock ? dock->findChild<PanelOrderHead *>() : nullptr;
    }

    // A window that blocks another and lets the program run on (shown, not executed).
    QWidget *openShown(const QString &name)
    {
        if (name != contextSearch && name != calendar)
            return openers.open(name);
        PanelOrderHead *head = orderHead();
        if (!head)
            return nullptr;
        openers.opener = program.window.get();
        const QWidgetList before = QApplication::topLevelWidgets();
        (name == contextSearch ? head->pbContextSearchAddress : head->edOrderDate->pbCalendar)->click();
        return WindowOpeners::newWindow(before);
    }

    // Judges the modal dialog that `open` brings up while it runs its own loop, then
    // rejects it; false when no such dialog came.
    bool judgeExecuted(const std::function<void()> &open, const std::function<bool(QDialog *)> &isIt,
                       QWidget *blocked, QStringList *faults)
    {
        bool judged = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&]() {
            auto *shown = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible())
                return;
            if (!isIt(shown)) {
                // A message on the way (the print dialog is answered by its driver).
                if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                    *faults << QStringLiteral("unexpected message \"%1\": %2").arg(box->windowTitle(), box->text());
                    box->reject();
                }
                return;
            }
            watch.stop();
            if (QTest::qWaitForWindowExposed(shown)) {
                settle();
                *faults << blockingFaults(shown, blocked);
                judged = true;
            }
            shown->reject();
        });
        watch.start(50);
        open();
        return judged;
    }

    // The dialogs that run their own loop: the preview of the first order's print form,
    // and the message of a reference book's "Ok" on an empty record.
    bool judgeExecuted(const QString &name, QStringList *faults)
    {
        if (name == printPreview) {
            PanelOrderHead *head = orderHead();
            if (!head)
                return false;
            PrintDialogDriver driver({}, false, ActionPreview);
            return judgeExecuted([head]() { head->pbPrint->click(); },
                                 [](QDialog *shown) { return qobject_cast<ReportPreviewDialog *>(shown) != nullptr; },
                                 program.window.get(), faults);
        }
        QWidget *book = openers.triggerMenuEntry(QStringLiteral("actDefects"));
        auto *ok = book ? book->findChild<QPushButton *>(QStringLiteral("pbOk")) : nullptr;
        if (!ok)
            return false;
        return judgeExecuted([ok]() { ok->click(); },
                             [](QDialog *shown) {
                                 auto *box = qobject_cast<QMessageBox *>(shown);
                                 return box && box->windowTitle() == QStringLiteral("Не введено обязательное поле");
                             },
                             book, faults);
    }

private slots:
    void initTestCase()
    {
        program.openDemo();
        if (!mainDatabase.isOpen())
            return;  // skipped: no X server or no test server
        // The print forms the program delivers, for the preview.
        const QDir templates(QStringLiteral(VELMORA_SOURCE_DIR "/templates"));
        QVERIFY(QDir(program.dir.path()).mkpath(QStringLiteral("Templates")));
        for (const QString &name : templates.entryList({QStringLiteral("*.xml")}, QDir::Files))
            QVERIFY(QFile::copy(templates.filePath(name), program.dir.filePath(QStringLiteral("Templates/") + name)));
        SKIP_WITHOUT_PROGRAM("xprop", "x11-utils");
        SKIP_WITHOUT_PROGRAM("xdotool", "xdotool");
    }
    void cleanupTestCase() { program.close(); }

    void blockingWindowStaysAbove_data()
    {
        QTest::addColumn<QString>("opens");
        for (const QString &name : menuWindowEntries() + panelWindows()
                 + QStringList{contextSearch, calendar, printPreview, requiredFieldMessage})
            QTest::addRow("%s", qPrintable(name)) << name;
    }

    // Each window in a freshly started program, opened as the user opens it.
    void blockingWindowStaysAbove()
    {
        QFETCH(QString, opens);
        QVERIFY(program.start());
        const QWidgetList before = QApplication::topLevelWidgets();
        QStringList faults;
        bool opened = false;
        if (opens == printPreview || opens == requiredFieldMessage) {
            opened = judgeExecuted(opens, &faults);
        } else {
            DialogAnswerer answerer;
            if (QWidget *shown = openShown(opens)) {
                opened = true;
                faults = blockingFaults(shown, openers.opener);
            }
        }
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (!before.contains(each))
                each->close();
        }
        QVERIFY2(opened, "the window did not open");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

START_UP_ROAD_TEST_MAIN(TestBlockingWindows)
#include "tst_db_blockingwindows.moc"
