// Dock "2" of the real main window over a real database: opened from the menu and from
// the inspection panel of dock "1", following the sheet chosen there, moving to "Состав"
// on a double click and after a new plan's save, and refreshing the head's list when the
// summary writes a tariff.
#include "dialoganswerer.h"
#include "workplanfixtures.h"

#include "decimaltext.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelcalcultariffs.h"
#include "panelis.h"
#include "panelworkplan.h"
#include "panelwp.h"
#include "panelzvinspectionsheets.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace WorkPlanFixtures;

class TestWorkPlanDock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    PanelWP *dockPanel() const
    {
        const int index = window->panelCodes.indexOf(QStringLiteral("2"));
        return index < 0 ? nullptr : qobject_cast<PanelWP *>(window->dockWidgets.at(index)->widget());
    }

    // The dock's panel once its deferred initialisation has run.
    PanelWP *openedPanel()
    {
        PanelWP *panel = dockPanel();
        if (!panel || !QTest::qWaitFor([panel] { return !panel->pnlWorkPlan->firstClearing; }, 5000))
            return nullptr;
        return panel;
    }

    static bool compositionEnabled(PanelWP *panel) { return panel->tabWidget->isTabEnabled(1); }

    // Double-clicks the list row of the plan, after the click that chooses it.
    static void doubleClickPlan(PanelWorkPlan *head, const QString &planKey)
    {
        int row = -1;
        for (int r = 0; r < head->cmbList->count(); ++r) {
            if (head->cmbList->codeAt(r) == planKey)
                row = r;
        }
        QVERIFY(row >= 0);
        QWidget *viewport = head->tblReference->viewport();
        const QRect cell = head->tblReference->visualRect(head->tblReference->model()->index(row, 2));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
    }

private slots:
    void initTestCase()
    {
        registerShellResources();
        registerBuiltInWindows();
    }

    void init()
    {
        WORKPLANS_OPEN();
        userOkCode.clear();
        window.reset(new MainWindow(nullptr));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset();
        TestDb::closeMain();
    }

    void fromTheMenu()
    {
        QVERIFY(window->ui->actWorkPlan->isEnabled());
        window->ui->actWorkPlan->trigger();
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        QCOMPARE(window->dockWidgets.at(window->panelCodes.indexOf(QStringLiteral("2")))->windowTitle(),
                 QStringLiteral("Планы работ"));
        QCOMPARE(panel->tabWidget->currentIndex(), 0);
        QVERIFY(!compositionEnabled(panel));
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QCOMPARE(panel->pnlWorkPlan->edDate->edDate->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(panel->pnlWorkPlan->cmbFirm->currentCode(), QStringLiteral("1"));

        // A double click on a plan of the list moves to its composition.
        doubleClickPlan(panel->pnlWorkPlan, QStringLiteral("2"));
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
        QVERIFY(compositionEnabled(panel));
        QCOMPARE(panel->pnlCalculTariffs->PlanKey, QStringLiteral("2"));
        QCOMPARE(panel->pnlCalculTariffs->lblPlan->text(), QStringLiteral("План работ №2 от 05.12.2026"));
    }

    void fromASheetAndFollowingIt()
    {
        // The inspection panel of dock "1" asks for the work plan of its sheet (the houses
        // have passports, so that choosing a sheet warns of nothing).
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (1, 1);\n"
            "INSERT INTO zv_house_constructions (house_construction_key, house_code) VALUES (2, 2);\n"));
        window->ui->actInspection->trigger();
        const int inspections = window->panelCodes.indexOf(QStringLiteral("1"));
        QVERIFY(inspections >= 0);
        auto *sheets = qobject_cast<PanelIS *>(window->dockWidgets.at(inspections)->widget());
        QVERIFY(sheets);
        PanelZvInspectionSheets *sheetHead = sheets->pnlInspectionSheets;
        QVERIFY(QTest::qWaitFor([sheetHead] { return !sheetHead->firstClearing; }, 5000));
        sheetHead->cmbList->select(QStringLiteral("13"));
        QTest::mouseClick(sheetHead->pbGoWorkPlan, Qt::LeftButton);
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        QCOMPARE(panel->pnlWorkPlan->PlanKey, QStringLiteral("1"));
        QVERIFY(!panel->pnlWorkPlan->cmbHouse->isEnabled());
        QVERIFY(!panel->pnlWorkPlan->edDate->isEnabled());
        QVERIFY(compositionEnabled(panel));
        QCOMPARE(panel->pnlCalculTariffs->lblSheet->text(), QStringLiteral("Ведомость осмотра №7 от 10.12.2026"));

        // Another sheet chosen in the inspection panel: a new plan is prepared from it.
        sheetHead->cmbList->select(QStringLiteral("11"));
        QCOMPARE(dockPanel(), panel);
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QCOMPARE(panel->pnlWorkPlan->cmbSheet->currentCode(), QStringLiteral("11"));
        QCOMPARE(panel->pnlWorkPlan->edDate->edDate->text(), QStringLiteral("03.12.2026"));
        QVERIFY(!compositionEnabled(panel));
        QCOMPARE(panel->pnlCalculTariffs->lblPlan->text(), QStringLiteral("План работ:"));

        // Saved, the new plan is the sheet's plan and the panel moves to its composition.
        panel->pnlWorkPlan->cmbFirm->select(QStringLiteral("3"));
        panel->pnlWorkPlan->edTariffSum->setText(QStringLiteral("2"));
        MessageBoxAnswerer answerer;
        panel->pnlWorkPlan->pbOk->click();
        QCOMPARE(answerer.texts.join("|"), QString());
        QCOMPARE(single(QStringLiteral("SELECT plan_key FROM zv_work_plans WHERE sheet_key = 11")), QStringLiteral("4"));
        QCOMPARE(panel->tabWidget->currentIndex(), 1);
        QVERIFY(compositionEnabled(panel));
        QCOMPARE(panel->pnlCalculTariffs->PlanKey, QStringLiteral("4"));
        QVERIFY(!panel->pnlWorkPlan->edDate->isEnabled());

        // Opened again from the menu, the dock is raised and unbound: an empty head.
        window->ui->actWorkPlan->trigger();
        QCOMPARE(dockPanel(), panel);
        QVERIFY(panel->pnlWorkPlan->SheetKey.isEmpty());
        QVERIFY(panel->pnlWorkPlan->PlanKey.isEmpty());
        QVERIFY(panel->pnlWorkPlan->cmbHouse->currentCode().isEmpty());
        QVERIFY(panel->pnlWorkPlan->edNumber->text().isEmpty());
        QVERIFY(panel->pnlWorkPlan->cmbHouse->isEnabled());
        QVERIFY(!compositionEnabled(panel));
    }

    void writtenTariffRefreshesTheHead()
    {
        window->openPanel(QStringLiteral("2"), QStringLiteral("13"));
        PanelWP *panel = openedPanel();
        QVERIFY(panel);
        MessageBoxAnswerer answerer;
        panel->pnlCalculTariffs->EditInfo(QStringLiteral("const"), QStringLiteral("1000"), QStringLiteral("0,75"), true);
        QCOMPARE(answerer.texts, QStringList());
        PanelWorkPlan *head = panel->pnlWorkPlan;
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->edTariffSum->dbText(), QStringLiteral("0.7500"));
        const QModelIndex current = head->tblReference->currentIndex();
        QVERIFY(compareNumbers(current.sibling(current.row(), 6).data().toString(), QStringLiteral("="),
                               QStringLiteral("0.75")));
    }
};

QTEST_MAIN(TestWorkPlanDock)
#include "tst_db_workplandock.moc"
