// The windows of the work plans on laptop screens, as the user opens them from the demo plan
// in a program started on its own start-up road (its style, style sheet and translation,
// the main window maximised by the window manager): the choices of the plan's head and of
// its expense lines show their names whole (the house, the management company, the sheet,
// the expenditure, the call reason), and the lists show every name whole as they wrap it
// (the plans' houses, companies and sheets, the defects of the defect expenses, the jobs
// of an expense line: two jobs of one table of norms never show the same beginning).
//
// It judges what a user sees, so it runs under X only: tests/support/with-x-server starts
// Xvfb at the screen size and a window manager (the app.planscreens.x* tests); elsewhere
// it skips and says why.
#include "cutfields.h"
#include "cutnames.h"
#include "database.h"
#include "dialoganswerer.h"
#include "dlgworkplanlines.h"
#include "panelcalcultariffs.h"
#include "panelworkplan.h"
#include "panelworkplanconstexps.h"
#include "panelworkplanlines.h"
#include "panelwp.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsumtablewidget.h"
#include "screenfitjudging.h"
#include "shelltesting.h"
#include "windowopeners.h"

#include <QDockWidget>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>

using namespace ScreenFit;

namespace {

// How the combo's chosen name is cut in its field ("" when it stands whole).
QString comboCut(QComboBox *combo, const QString &where)
{
    QLineEdit *edit = combo->lineEdit();
    if (!combo->isVisible() || !edit || edit->text().isEmpty())
        return QString();
    const int need = CutFields::textNeed(edit);
    const int room = CutFields::textRoom(edit);
    if (need <= room)
        return QString();
    return QStringLiteral("%1: combo %2 has %3 px for \"%4\", which needs %5 px")
        .arg(where, combo->objectName())
        .arg(room)
        .arg(edit->text())
        .arg(need);
}

// Each line of the expense list chosen in turn: the names of its choices whole.
QStringList expenseChoiceFaults(PlanExpensePanel *expenses, const QList<QPopComboBoxWithRefDialog *> &choices,
                                const QString &where)
{
    QStringList faults;
    for (int row = 0; row < expenses->cmbList->count(); ++row) {
        expenses->cmbList->setCurrentIndex(row);
        settle();
        for (QPopComboBoxWithRefDialog *choice : choices) {
            const QString cut = comboCut(choice->cmbComboBox, QStringLiteral("%1, line %2").arg(where).arg(row + 1));
            if (!cut.isEmpty())
                faults << cut;
        }
    }
    return faults;
}

} // namespace

class TestPlanScreens : public QObject
{
    Q_OBJECT

private:
    ProgramOnScreen program;

    PanelWP *openedPlans()
    {
        QDockWidget *dock = program.openedDock(QStringLiteral("2"));
        auto *plans = dock ? qobject_cast<PanelWP *>(dock->widget()) : nullptr;
        if (!plans)
            return nullptr;
        plans->pnlWorkPlan->cmbList->select(QStringLiteral("1"));
        settle();
        return plans;
    }

private slots:
    void initTestCase()
    {
        program.openDemo();
        if (!mainDatabase.isOpen())
            return;  // skipped: no X server or no test server
        // The roof's defect line is costed by two jobs of one table of norms, whose names
        // begin alike: "Разборка покрытий кровель из …".
        TESTDB_EXEC("INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_defect_line_key, job_key, volume, "
                    "number_of_works) VALUES (3, 1, 1, 101, 1.0000, 1);\n");
    }

    void cleanupTestCase() { program.close(); }

    void choicesStandWhole()
    {
        QVERIFY(program.start());
        DialogAnswerer answerer;
        PanelWP *plans = openedPlans();
        QVERIFY(plans);
        PanelWorkPlan *head = plans->pnlWorkPlan;
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QStringList faults;
        for (QComboBox *combo : QList<QComboBox *>{head->cmbHouse, head->cmbFirm, head->cmbSheet}) {
            const QString cut = comboCut(combo, QStringLiteral("plan 1"));
            if (!cut.isEmpty())
                faults << cut;
        }
        plans->tabWidget->setCurrentIndex(1);
        settle();
        PanelCalculTariffs *summary = plans->pnlCalculTariffs;
        summary->tabExps->setCurrentIndex(0);
        faults << expenseChoiceFaults(summary->pnlConstExps,
                                      {summary->pnlConstExps->cmbExpenditure, summary->pnlConstExps->cmbCallReason},
                                      QStringLiteral("constant expenses"));
        summary->tabExps->setCurrentIndex(2);
        faults << expenseChoiceFaults(summary->pnlManageExps, {summary->pnlManageExps->cmbExpenditure},
                                      QStringLiteral("management expenses"));
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }

    void listNamesStandWhole()
    {
        QVERIFY(program.start());
        DialogAnswerer answerer;
        PanelWP *plans = openedPlans();
        QVERIFY(plans);
        QStringList faults = CutNames::cutNames(plans->pnlWorkPlan->tblReference, {4, 5, 8}, QStringLiteral("plans"));

        plans->tabWidget->setCurrentIndex(1);
        settle();
        PanelZvWorkPlanDefectExps *defects = plans->pnlCalculTariffs->pnlDefectExps;
        plans->pnlCalculTariffs->tabExps->setCurrentIndex(1);
        settle();
        faults << CutNames::cutNames(defects->tblReference, {PanelZvWorkPlanDefectExps::NameColumn},
                                     QStringLiteral("defect expenses"));

        int roofLine = -1;
        for (int row = 0; row < defects->tblReference->rowCount(); ++row) {
            if (defects->tblReference->item(row, PanelZvWorkPlanDefectExps::KeyColumn)->text() == QLatin1String("1"))
                roofLine = row;
        }
        QVERIFY(roofLine >= 0);
        defects->tblReference->setCurrentCell(roofLine, PanelZvWorkPlanDefectExps::WorkColumn);
        const QWidgetList before = QApplication::topLevelWidgets();
        defects->TabDblClicked();
        QPointer<DlgWorkPlanLines> jobs = qobject_cast<DlgWorkPlanLines *>(WindowOpeners::newWindow(before));
        QVERIFY2(jobs, "the jobs window did not open");
        settle();
        QPopTableView *list = jobs->panel->tblReference;
        QCOMPARE(list->model()->rowCount(), 2);
        faults << CutNames::cutNames(list, {0}, QStringLiteral("jobs of the roof's defect line"));
        jobs->close();
        settle();
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }

    // A plan of large figures (a constant line of 12 345 678,90 a year): the captions of
    // "Состав" take a second line rather than widen the window past the screen, so every
    // button of the tabs stays within reach and every figure stands whole.
    void largeFiguresKeepSummaryOnScreen()
    {
        TESTDB_EXEC("INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, "
                    "tariff_sum, total_sum, calc_monthes) VALUES (90, 1, 6, 358.4692, 12345678.90, 12);\n");
        QVERIFY(program.start());
        DialogAnswerer answerer;
        PanelWP *plans = openedPlans();
        QVERIFY(plans);
        plans->tabWidget->setCurrentIndex(1);
        settle();
        PanelCalculTariffs *summary = plans->pnlCalculTariffs;
        QVERIFY2(summary->lblCosts->text().contains(QStringLiteral("13\u00a0005\u00a0809,34")),
                 qPrintable(summary->lblCosts->text()));
        QStringList faults;
        for (int tab = 0; tab < summary->tabExps->count(); ++tab) {
            summary->tabExps->setCurrentIndex(tab);
            settle();
            faults << buttonFaults(plans->window(), summary->tabExps->tabText(tab));
        }
        for (QLabel *caption : summary->findChildren<QLabel *>()) {
            if (caption->isVisible() && shownPart(caption) != globalRect(caption))
                faults << QStringLiteral("caption \"%1\" cut at %2").arg(caption->text(), rectText(globalRect(caption)));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faultReport(faults)));
    }
};

START_UP_ROAD_TEST_MAIN(TestPlanScreens)
#include "tst_db_planscreens.moc"
