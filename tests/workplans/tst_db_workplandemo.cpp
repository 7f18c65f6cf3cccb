// The demo database as a new user meets it: "Планы работ" from the menu lists the
// December plans, the plan made from the demo sheet opens from that sheet with its
// summary, its stored tariff is the sum of its lines' tariffs, and it prints.
#include "dialoganswerer.h"
#include "maindocks.h"
#include "workplanfixtures.h"

#include "decimaltext.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelcalcultariffs.h"
#include "panelworkplan.h"
#include "panelwp.h"
#include "programfolder.h"
#include "qpopcombobox.h"
#include "startup.h"
#include "workpanelregistry.h"
#include "workplanprint.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

// Each test gets a freshly opened demo database and a new main window, and reaches the work-plan
// panel through that window as a user would: by the menu action or by a request for a sheet's
// plan. The tests then read the panel's head and summary and compare them with fixed demo values
// or with direct queries. The window registration done once in initTestCase comes before any
// window is built.
class TestWorkPlanDemo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    PanelWP *openedPanel() const { return MainDocks::openedPlans(window.get()); }

private slots:
    void initTestCase() { MainDocks::registerWindows(); }

    void init()
    {
        TESTDB_OPEN_DEMO();
        // Set before the window is built, so its panels start with the period already in place.
        setPeriod();
        window = MainDocks::shownMainWindow();
        QVERIFY(window);
    }

    void cleanup()
    {
        // The window goes first, so no panel outlives the database connection it reads from.
        window.reset();
        TestDb::closeMain();
    }

    void menuListsTheDecemberPlans()
    {
        window->ui->actWorkPlan->trigger();
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        QStringList listed;
        for (int row = 0; row < panel->pnlWorkPlan->cmbList->count(); ++row)
            listed << panel->pnlWorkPlan->cmbList->itemText(row);
        // The whole list is compared, so an extra plan, a missing one or another order fails too.
        QCOMPARE(listed, (QStringList{"04.12.2026, №1 / ул. Ленина д. 14", "10.12.2026, №2 / пр. Мира д. 27"}));
    }

    void planOfTheDemoSheetShowsItsSummaryAndPrints()
    {
        // The argument is the sheet's key, not the plan's: sheet 2 leads to plan 1.
        window->GoToWorkPlanPanel(QStringLiteral("2"));
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("1"));
        QVERIFY(panel->tabWidget->isTabEnabled(1));
        panel->GoToLines();
        PanelCalculTariffs *summary = panel->pnlCalculTariffs;
        QCOMPARE(summary->lblPlan->text(), QStringLiteral("План работ №1 от 04.12.2026"));
        QCOMPARE(summary->lblSheet->text(), QStringLiteral("Ведомость осмотра №1 от 03.12.2026"));
        QVERIFY(compareNumbers(summary->area(), QStringLiteral("="), QStringLiteral("2870")));

        // The stored tariff is the sum of the tariffs of the plan's expense lines.
        const QString lines = single(QStringLiteral(
            "SELECT sum(tariff_sum) FROM (SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_key = 1 "
            "UNION ALL SELECT tariff_sum FROM zv_work_plan_defect_exps WHERE plan_key = 1 "
            "UNION ALL SELECT tariff_sum FROM zv_work_plan_manage_exps WHERE plan_key = 1) T"));
        // UNION ALL keeps lines with equal tariffs: two of 0.5 add up to 1, where UNION would
        // merge them into 0.5.
        QVERIFY(compareNumbers(single(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1")),
                               QStringLiteral("="), lines));

        // Printing reads its template from and writes its report under this temporary folder,
        // which is deleted when the test returns.
        QTemporaryDir program;
        setProgramFolder(program.path());
        QDir(program.path()).mkpath(QStringLiteral("Templates"));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/templates/WP.xml"),
                            program.filePath(QStringLiteral("Templates/WP.xml"))));
        MessageBoxAnswerer answerer;
        const QString file = printWorkPlan(panel->pnlWorkPlan->PlanKey, true);
        // Reset before the checks below, since a failed one returns at once and would leave the
        // deleted folder set.
        setProgramFolder(QString());
        QCOMPARE(answerer.texts, QStringList());
        // The file name carries the plan's date and number.
        QCOMPARE(file, program.filePath(QStringLiteral("Reports/Plan_2026-12-04_1.xml")));
        QFile printed(file);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(printed.readAll());
        QVERIFY(text.contains(QStringLiteral("1 от 04.12.2026")));
        QVERIFY(text.contains(QStringLiteral("№1 от 03.12.2026")));
        QVERIFY(!text.contains(QStringLiteral("#BLOCK#")));
    }
};

VELMORA_TEST_MAIN(TestWorkPlanDemo)
#include "tst_db_workplandemo.moc"
