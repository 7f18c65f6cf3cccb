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
#include "mainwindowform.h"
#include "panelsmetalines.h"
#include "planexpensepanel.h"
#include "programlocale.h"
#include "qaddresslineedit.h"
#include "qfiasaddresslineedit.h"
#include "qsumtablewidget.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "sqlquerywithlog.h"
#include "startup.h"
#include "testdb.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

using namespace ScreenFit;

namespace {

// The windows the work panels and the reference windows open on the user's way, by the
// names of the test's rows.
const QString orderStatus = QStringLiteral("order status");
const QString planJobs = QStringLiteral("work-plan jobs");
const QString materialsCalculator = QStringLiteral("materials calculator");
const QString fiasAddress = QStringLiteral("organisation address");
const QString kladrAddress = QStringLiteral("person address");

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

    // The window that appeared since `before` was taken, once it is on the screen.
    static QWidget *newWindow(const QWidgetList &before)
    {
        QWidget *found = nullptr;
        QTest::qWaitFor([&]() {
            for (QWidget *each : QApplication::topLevelWidgets()) {
                if (!before.contains(each) && each->isVisible() && !qobject_cast<QMenu *>(each))
                    found = each;
            }
            return found != nullptr;
        });
        if (found && !QTest::qWaitForWindowExposed(found))
            return nullptr;
        settle();
        return found;
    }

    QWidget *triggerMenuEntry(const QString &actionName)
    {
        QAction *action = nullptr;
        for (QAction *each : program.window->ui->actions()) {
            if (each->objectName() == actionName)
                action = each;
        }
        if (!action || !action->isEnabled())
            return nullptr;
        const QWidgetList before = QApplication::topLevelWidgets();
        action->trigger();
        return newWindow(before);
    }

    QWidget *openedDock(const QString &code)
    {
        program.window->openPanel(code, QString());
        settle();
        QDockWidget *dock = program.window->dockWidgets.value(program.window->panelCodes.indexOf(code));
        if (dock)
            chooseFirstRecord(dock);
        settle();
        return dock;
    }

    // A window of the panels, opened as the user opens it: from the first order, plan,
    // estimate, organisation or person of the demo database.
    QWidget *openFromPanel(const QString &name)
    {
        if (name == orderStatus) {
            QWidget *dock = openedDock(QStringLiteral("3"));
            auto *status = dock ? dock->findChild<QPushButton *>(QStringLiteral("pbStatus")) : nullptr;
            if (!status)
                return nullptr;
            const QWidgetList before = QApplication::topLevelWidgets();
            status->click();
            return newWindow(before);
        }
        if (name == planJobs) {
            // The jobs of the first expense line any expense tab of the plan lists.
            QWidget *dock = openedDock(QStringLiteral("2"));
            for (PlanExpensePanel *expenses : dock ? dock->findChildren<PlanExpensePanel *>() : QList<PlanExpensePanel *>()) {
                if (expenses->tblReference->model()->rowCount() == 0)
                    continue;
                expenses->tblReference->setCurrentIndex(expenses->tblReference->model()->index(0, 0));
                const QWidgetList before = QApplication::topLevelWidgets();
                expenses->TabDblClicked();
                return newWindow(before);
            }
            return nullptr;
        }
        if (name == materialsCalculator) {
            QWidget *dock = openedDock(QStringLiteral("5"));
            auto *lines = dock ? dock->findChild<PanelSmetaLines *>() : nullptr;
            if (!lines || lines->tblReference->rowCount() == 0)
                return nullptr;
            const QWidgetList before = QApplication::topLevelWidgets();
            lines->CalcMaterials(0, PanelSmetaLines::ColMaterials);
            return newWindow(before);
        }
        // The address buttons of the organisations' and the persons' books.
        const bool fias = name == fiasAddress;
        QWidget *book = triggerMenuEntry(fias ? QStringLiteral("actSelf") : QStringLiteral("actPersons"));
        if (!book)
            return nullptr;
        chooseFirstRecord(book);
        settle();
        QWidget *field = fias ? static_cast<QWidget *>(book->findChild<QFIASAddressLineEdit *>())
                              : static_cast<QWidget *>(book->findChild<QAddressLineEdit *>());
        auto *button = field ? field->findChild<QPushButton *>(QStringLiteral("pbAddress")) : nullptr;
        if (!button)
            return nullptr;
        const QWidgetList before = QApplication::topLevelWidgets();
        button->click();
        return newWindow(before);
    }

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
        QMainWindow scratch;
        MainWindowForm form;
        form.setupUi(&scratch);
        registerBuiltInWindows();
        for (QAction *action : form.actions()) {
            if (ReferenceWindows::has(action->objectName()) || action == form.actAbout)
                QTest::addRow("%s", qPrintable(action->objectName())) << action->objectName();
        }
        for (const QString &name : {orderStatus, planJobs, materialsCalculator, fiasAddress, kladrAddress})
            QTest::addRow("%s", qPrintable(name)) << name;
    }

    // Each window in a freshly started program, opened from its menu entry or from the
    // panel or book it belongs to, judged as it opens and with its first record chosen.
    void windowsFitTheScreen()
    {
        QFETCH(QString, opens);
        QVERIFY(program.start());
        DialogAnswerer answerer;
        const QWidgetList before = QApplication::topLevelWidgets();
        QPointer<QWidget> shown = opens.startsWith(QLatin1String("act")) ? triggerMenuEntry(opens) : openFromPanel(opens);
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
