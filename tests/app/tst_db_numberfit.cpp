// Number fields of the work panels on laptop screens: the program started on its own
// start-up road (its style, style sheet and translation, the login from Velmora.ini, the
// main window maximised by the window manager) on the demo database, each panel of
// "Операции" and "Отчеты" opened as its menu entry opens it, the records with the largest
// amounts of the demo chosen as a user chooses them, and every tab of the panel visited.
// Every visible number field shows its whole number: the text it draws fits the room the
// field gives it. A field too narrow shows the end of its number and hides its beginning
// (59 771,00 read as "1,0000"). So does every coefficient in its combo, the value before
// its name, with the demo's longest value (1.302, the insurance contributions) chosen on the
// way: a value cut at its end reads as another number ("1.30"). A field widened for its
// number keeps the window within the screen and every button in reach. A figure reads the
// same on both databases: the coefficient "1.302", the acts' sum "1 960,20" in kopecks and
// time "1,425", never with the zeros PostgreSQL writes out to a column's scale ("1.302000",
// "1960,2000") nor a point.
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.numberfit.x* tests); elsewhere it
// skips and says why.
#include "cutfields.h"
#include "database.h"
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "qpopcombobox.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "testdb.h"

#include <QAbstractItemView>
#include <QDockWidget>
#include <QPointer>

using namespace ScreenFit;

namespace {

// What the user does in a panel before the panels are judged again.
enum class Act {
    // Clicks the row of the record `value` (its key; the first row when empty) in the
    // panel's own list.
    Choose,
    // Types `value` into the panel's field `field` and leaves it.
    Type,
    // Opens a window with the panel's slot `value` (as a double click on a row does); the
    // steps after it are done, and the panels judged, in that window.
    Open,
    // Fills the panel's list for its criteria (its slot operateLoading, as Alt+R does).
    Load,
};

struct Step
{
    const char *panelClass;
    Act act;
    QString value;
    QString what;
    QString field = QString();
};

// A work panel opened from its menu entry and what the user does in it, step by step; the
// panel is judged as it opens and after each step, on every tab. `numbers`: the steps bring
// numbers into its fields; `coefficient`: the value a coefficient combo shows after them;
// `figures`: texts that cells of its lists show after them.
struct PanelVisit
{
    const char *name;
    QString panelCode;
    bool numbers;
    QList<Step> steps;
    QString coefficient = QString();
    QStringList figures = QStringList();
};

// The longest coefficient value of the demo, of the insurance contributions.
const QString longestCoefficient = QStringLiteral("1.302");

const QList<PanelVisit> &visits()
{
    static const QList<PanelVisit> table = {
        {"inspection sheets", QStringLiteral("1"), false,
         {{"PanelZvInspectionSheets", Act::Choose, QStringLiteral("2"), QStringLiteral("sheet 03.12.2026 №1")}}},
        {"work plans", QStringLiteral("2"), true,
         {{"PanelWorkPlan", Act::Choose, QStringLiteral("1"), QStringLiteral("plan 04.12.2026 №1")},
          {"PanelWorkPlanConstExps", Act::Choose, QStringLiteral("1"), QStringLiteral("constant expense of 344 400,00")},
          {"PanelZvWorkPlanManageExps", Act::Choose, QStringLiteral("1"),
           QStringLiteral("management expense of 103 320,00")}}},
        {"work plans, the plan of the smaller tariff", QStringLiteral("2"), true,
         {{"PanelWorkPlan", Act::Choose, QStringLiteral("2"), QStringLiteral("plan 10.12.2026 №2")},
          {"PanelWorkPlanConstExps", Act::Choose, QStringLiteral("4"), QStringLiteral("constant expense of 29 704,50")}}},
        {"work plans, the jobs of an expense", QStringLiteral("2"), true,
         {{"PanelWorkPlan", Act::Choose, QStringLiteral("1"), QStringLiteral("plan 04.12.2026 №1")},
          {"PanelWorkPlanConstExps", Act::Choose, QStringLiteral("3"), QStringLiteral("constant expense of 122 067,20")},
          {"PanelWorkPlanConstExps", Act::Open, QStringLiteral("TabDblClicked"), QStringLiteral("its jobs")},
          {"PanelWorkPlanLines", Act::Choose, QStringLiteral("1"), QStringLiteral("job of 122 067,20")},
          {"PanelZvWorkPlanJobLines", Act::Choose, QStringLiteral("1"), QStringLiteral("its material at 191 250,0000")}},
         longestCoefficient},
        {"work orders, the largest sums", QStringLiteral("3"), true,
         {{"PanelOrderHead", Act::Choose, QStringLiteral("5"), QStringLiteral("order 04.12.2026 №5")},
          {"PanelOrderLines", Act::Choose, QStringLiteral("7"),
           QStringLiteral("job \"Разборка покрытий кровель из рулонных материалов\"")},
          {"PanelZvOrderJobLines", Act::Choose, QStringLiteral("1"), QStringLiteral("its materials line")}},
         longestCoefficient},
        {"work orders, the dearest material", QStringLiteral("3"), true,
         {{"PanelOrderHead", Act::Choose, QStringLiteral("7"), QStringLiteral("order 08.12.2026 №7")},
          {"PanelOrderLines", Act::Choose, QStringLiteral("10"), QStringLiteral("job \"Окраска масляными составами…\"")},
          {"PanelZvOrderJobLines", Act::Choose, QStringLiteral("4"),
           QStringLiteral("its materials line at 191 250,0000")}},
         longestCoefficient},
        {"acts", QStringLiteral("4"), false,
         {{"PanelActsSummarity", Act::Load, QString(), QStringLiteral("the acts of December 2026")}},
         QString(),
         {QStringLiteral("1 960,20"), QStringLiteral("1,425")}},
        {"estimates", QStringLiteral("5"), false,
         {{"PanelSmetaHead", Act::Choose, QStringLiteral("1"), QStringLiteral("estimate 03.12.2026 №1")}}},
        {"regular works", QStringLiteral("6"), true,
         {{"PanelRegularWork", Act::Type, QStringLiteral("250"), QStringLiteral("a volume of 250"),
           QStringLiteral("edVolume")},
          {"PanelRegularWork", Act::Type, QStringLiteral("30000"), QStringLiteral("a sum of 30 000"),
           QStringLiteral("edSumPlan")},
          {"PanelRegularWork", Act::Type, QStringLiteral("8"), QStringLiteral("8 hours"),
           QStringLiteral("edExecutionTime")}}},
        {"order journal", QStringLiteral("7"), false, {}},
    };
    return table;
}

// The window that appeared since `before` was taken, once it is on the screen.
QWidget *newWindow(const QWidgetList &before)
{
    QWidget *found = nullptr;
    const bool appeared = QTest::qWaitFor([&]() {
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (!before.contains(each) && each->isVisible() && each->isWindow() && !each->inherits("QMenu"))
                found = each;
        }
        return found != nullptr;
    });
    if (!appeared || !QTest::qWaitForWindowExposed(found))
        return nullptr;
    settle();
    return found;
}

// The step done as the user does it in the area; the area the next steps are done in.
QWidget *take(QWidget *area, const Step &step)
{
    QWidget *panel = panelOf(area, step.panelClass);
    if (!panel)
        return nullptr;
    switch (step.act) {
    case Act::Type: {
        auto *field = panel->findChild<QLineEdit *>(step.field);
        if (!field || !field->isVisible())
            return nullptr;
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, step.value);
        QTest::keyClick(field, Qt::Key_Tab);
        settle();
        return field->text().isEmpty() ? nullptr : area;
    }
    case Act::Open: {
        const QWidgetList before = QApplication::topLevelWidgets();
        if (!QMetaObject::invokeMethod(panel, qPrintable(step.value)))
            return nullptr;
        return newWindow(before);
    }
    case Act::Load:
        if (!QMetaObject::invokeMethod(panel, "operateLoading"))
            return nullptr;
        settle();
        return area;
    case Act::Choose:
        break;
    }
    // The row clicked: the list's current row follows the click.
    auto *list = panel->findChild<QPopComboBox *>(QStringLiteral("cmbList"), Qt::FindDirectChildrenOnly);
    if (!list)
        return nullptr;
    if (step.value.isEmpty())
        list->setCurrentIndex(0);
    else
        list->select(step.value);
    settle();
    const bool chosen = !list->currentCode().isEmpty() && (step.value.isEmpty() || list->currentCode() == step.value);
    return chosen ? area : nullptr;
}

// Whether a combo of the area (on any of its tabs) shows the coefficient value before its
// name, as SQLite writes it also on PostgreSQL (where "1.302000" writes out its scale),
// with its decimal point or the Russian comma.
bool showsCoefficient(QWidget *area, const QString &value)
{
    for (QComboBox *combo : area->findChildren<QComboBox *>()) {
        if (CutFields::leadingNumber(combo->currentText()).replace(QLatin1Char(','), QLatin1Char('.')) == value)
            return true;
    }
    return false;
}

// Whether a cell of a list of the area shows the text.
bool listShows(QWidget *area, const QString &text)
{
    for (QAbstractItemView *view : area->findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                if (model->index(row, column).data().toString() == text)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

class TestNumberFit : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;
    QStringList faults;
    int judged = 0;
    // The cut fields told already, not told again as the tabs come and go.
    QSet<QString> reported;

    // The area (a dock, or a window opened on the way) in front, on each of its tabs: its
    // number fields, and its window within the screen with the area's buttons in reach.
    void judge(QWidget *area, const QString &when)
    {
        area->raise();
        judgeWithTabs(area, when, [&](const QString &where) {
            settle();
            // The window with its title bar (a window as wide as the screen keeps that width,
            // so its frame's side edges may pass it).
            const QWidget *window = area->window();
            const QRect shown(QPoint(window->geometry().left(), window->frameGeometry().top()),
                              window->geometry().bottomRight());
            if (!screenArea().contains(shown))
                faults << QStringLiteral("%1: window %2 x %3 with its title bar at %4 beyond the screen %5")
                              .arg(where)
                              .arg(shown.width())
                              .arg(shown.height())
                              .arg(rectText(shown), rectText(screenArea()));
            faults << buttonFaults(area, where);
            faults << CutFields::cutNumberFields(area, where, &judged, &reported);
        });
    }

private slots:
    void initTestCase()
    {
        program.openDemo();
        if (!mainDatabase.isOpen())
            return;  // skipped: no X server or no test server
        // The order's sums as its lines give them, as the program writes them at every save
        // of a job of the order.
        TESTDB_EXEC(QStringLiteral("UPDATE ZV_Orders SET sum_plan = 58381.22, sum_fact = 59771.00 WHERE order_key = 5"));
    }
    void cleanupTestCase() { program.close(); }

    void numbersShowWhole_data()
    {
        QTest::addColumn<int>("visit");
        for (int i = 0; i < visits().size(); ++i)
            QTest::addRow("%s", visits().at(i).name) << i;
    }

    void numbersShowWhole()
    {
        QFETCH(int, visit);
        const PanelVisit &panel = visits().at(visit);
        faults.clear();
        judged = 0;
        reported.clear();
        QVERIFY(program.start());
        DialogAnswerer answerer;
        QPointer<QWidget> area = program.openedDock(panel.panelCode);
        QVERIFY(area);
        judge(area, QStringLiteral("opened"));
        QString when;
        for (const Step &step : panel.steps) {
            area = take(area, step);
            QVERIFY2(area, qPrintable(QStringLiteral("%1 could not be done").arg(step.what)));
            when += (when.isEmpty() ? QString() : QStringLiteral(", ")) + step.what;
            judge(area, when);
        }
        if (panel.numbers)
            QVERIFY2(judged > 0, "no number field was judged");
        if (!panel.coefficient.isEmpty())
            QVERIFY2(showsCoefficient(area, panel.coefficient),
                     qPrintable(QStringLiteral("no combo shows the coefficient %1").arg(panel.coefficient)));
        for (const QString &figure : panel.figures)
            QVERIFY2(listShows(area, figure), qPrintable(QStringLiteral("no list shows %1").arg(figure)));
        for (const QString &fault : faults)
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults (listed above)").arg(faults.size())));
    }
};

START_UP_ROAD_TEST_MAIN(TestNumberFit)
#include "tst_db_numberfit.moc"
