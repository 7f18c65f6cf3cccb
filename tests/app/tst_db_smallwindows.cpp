// The windows the small buttons of the work panels open, on laptop screens: "..." beside
// a date field (the calendar) or a list (its reference book), and "Поиск" beside an
// address or a job (the context search). The program is started on its own start-up road
// (its style, style sheet and translation, the login from Velmora.ini, the main window
// maximised by the window manager) on the demo database; each panel of "Операции" and
// "Отчеты", and each window the panels open, is opened as the user opens it, its first
// record chosen, and on each of its tabs every such button is clicked. The window that
// opens lies within the screen, shows no scroll bar of its own where the screen has room
// for all it holds, shows every button of it wholly as it opens, and a calendar shows its
// month whole: the seven days of the week and both month arrows. The search window keeps
// showing all it holds once its status line tells a long result (the jobs of a large
// directory found too many).
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.smallwindows.x* tests); elsewhere
// it skips and says why.
#include "database.h"
#include "dialoganswerer.h"
#include "dlgcontextsearch.h"
#include "mainwindow.h"
#include "panelcontextsearch.h"
#include "qpathlineedit.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "smallwindowjudging.h"
#include "testdb.h"
#include "windowopeners.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>

using namespace ScreenFit;

namespace {

// The areas whose small buttons are clicked: the work panels by their codes, and the
// windows the panels open that have such buttons, by the names of windowopeners.h.
QStringList areas()
{
    return QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}
           + QStringList{orderStatus, planJobs};
}

bool isPanelCode(const QString &area)
{
    return area.size() == 1 && area.at(0).isDigit();
}

// The small buttons the area shows now, enabled: "..." and "Поиск". The "..." of a path
// field opens the file chooser, Qt's own dialog, not a window of the program.
QList<QPushButton *> smallButtons(QWidget *area)
{
    QList<QPushButton *> buttons;
    for (QPushButton *button : area->findChildren<QPushButton *>()) {
        const QString text = button->text().remove(QLatin1Char('&'));
        if (!button->isVisible() || !button->isEnabled()
            || (text != QLatin1String("...") && text != QStringLiteral("Поиск")))
            continue;
        if (qobject_cast<QPathLineEdit *>(button->parentWidget()))
            continue;
        buttons << button;
    }
    return buttons;
}

// The button as a user tells it: its text and the field or panel it stands in.
QString buttonName(const QPushButton *button)
{
    const QWidget *owner = button->parentWidget();
    QString name = button->objectName();
    for (; owner && name.isEmpty(); owner = owner->parentWidget())
        name = owner->objectName();
    return QStringLiteral("\"%1\" of %2 %3")
        .arg(button->text(), owner ? QString::fromLatin1(owner->metaObject()->className()) : QString(), name);
}

} // namespace

class TestSmallWindows : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    WindowOpeners openers{program};

    // The window the button opens, judged as it opens, then closed. (A button may open
    // nothing yet: the "..." of the workers of an order's status, before their kind is
    // chosen.)
    static void judgeOpened(QPushButton *button, const QString &where, QStringList *faults, int *opened)
    {
        const QString what = where + QStringLiteral(", ") + buttonName(button);
        const QWidgetList before = QApplication::topLevelWidgets();
        button->click();
        QPointer<QWidget> shown = WindowOpeners::newWindow(before);
        if (!shown)
            return;
        ++*opened;
        settle();
        const QString in = QStringLiteral("%1 → \"%2\"").arg(what, shown->windowTitle());
        const QRect window(QPoint(shown->geometry().left(), shown->frameGeometry().top()),
                           shown->geometry().bottomRight());
        if (!screenArea().contains(window))
            faults->append(QStringLiteral("%1: window %2 x %3 with its title bar at %4")
                               .arg(in)
                               .arg(window.width())
                               .arg(window.height())
                               .arg(rectText(window)));
        faults->append(scrollingFaults(shown, in));
        faults->append(buttonsOutOfView(shown, in));
        faults->append(calendarFaults(shown, in));
        for (QWidget *opened : QApplication::topLevelWidgets()) {
            if (!before.contains(opened) && opened->isVisible())
                opened->close();
        }
        settle();
    }

private slots:
    void initTestCase() { program.openDemo(); }
    void cleanupTestCase() { program.close(); }

    void smallWindowsShowWhole_data()
    {
        QTest::addColumn<QString>("area");
        for (const QString &area : areas())
            QTest::addRow("%s", qPrintable(isPanelCode(area) ? dockTitle(area) : area)) << area;
    }

    // Each small button the area shows, on each of its tabs, with the first record chosen.
    void smallWindowsShowWhole()
    {
        QFETCH(QString, area);
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QWidget> shown = isPanelCode(area) ? openers.openedDock(area) : openers.open(area);
        QVERIFY2(shown, "the panel or window did not open");
        QStringList faults;
        int opened = 0;
        QSet<QPushButton *> clicked;
        judgeWithTabs(shown, QStringLiteral("a record chosen"), [&](const QString &where) {
            settle();
            for (QPushButton *button : smallButtons(shown)) {
                if (clicked.contains(button))
                    continue;
                clicked.insert(button);
                judgeOpened(button, where, &faults, &opened);
            }
        });
        qInfo("%d windows opened", opened);
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }

    // The search of a job in a directory of ten thousand jobs: a blank typed finds too
    // many, and the status line says so with the count; the window still shows it whole.
    void searchWindowShowsItsResultWhole()
    {
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, hierarchy_key) "
                                   "WITH RECURSIVE n(k) AS (SELECT 100000 UNION ALL SELECT k + 1 FROM n WHERE k < 109999) "
                                   "SELECT k, 'Работа ' || k, 'Т-' || k, 'Работа ' || k, 1 FROM n"));
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QWidget> dock = openers.openedDock(QStringLiteral("6"));
        auto *button = dock ? dock->findChild<QPushButton *>(QStringLiteral("pbContextSearchJob")) : nullptr;
        QVERIFY(button && button->isVisible() && button->isEnabled());
        const QWidgetList before = QApplication::topLevelWidgets();
        button->click();
        QPointer<DlgContextSearch> search = qobject_cast<DlgContextSearch *>(WindowOpeners::newWindow(before));
        QVERIFY(search);
        search->panel->edSearch->setFocus();
        QTest::keyClick(search->panel->edSearch, Qt::Key_Space);
        settle();
        const QString status = search->panel->lblStatus->text();
        QVERIFY2(status.startsWith(QStringLiteral("Найдено слишком много записей (100")), qPrintable(status));
        const QString where = QStringLiteral("\"Контекстный поиск\" of a job, a blank typed");
        QStringList faults = scrollingFaults(search, where) + buttonsOutOfView(search, where);
        if (partInView(search->panel->lblStatus) != globalRect(search->panel->lblStatus)
            || search->panel->lblStatus->width() < search->panel->lblStatus->minimumSizeHint().width())
            faults << QStringLiteral("%1: the status line \"%2\" is cut").arg(where, status);
        search->close();
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_jobs WHERE job_key >= 100000"));
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestSmallWindows)
#include "tst_db_smallwindows.moc"
