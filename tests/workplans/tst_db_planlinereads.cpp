// Reads and locks on which the saves of a plan's expense lines rely, and the lines' links
// to work orders. The defect lines whose read fails (another user's session has their
// table renamed away) are told once and offered for nothing, "Ok" refusing; a lock of the
// plan that fails is told and writes nothing; the line a constant tab shows with typed
// input, whose list could not be read again, is not saved as a new line; a job's resources
// whose read fails leave no resource in the edit row. A deleted line
// takes its links to work orders with it, and a new line does not take over a link that
// its key still names.
#include "planfixtures.h"

#include "panelcalcultariffs.h"
#include "panelworkplanconstexps.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanjoblines.h"
#include "panelzvworkplanmanageexps.h"
#include "peerstatements.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace PlanFixture;
using DefectColumn = PanelZvWorkPlanDefectExps::Column;

namespace {

// Constant and management line 1 of plan 1 with job 9 of the constant one; defect line 1
// of sheet line 2; sheet line 3 has no defect line yet.
const char *const linesSql =
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (1, 1, 1, 0.75, 1145, NULL, 12);\n"
    "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, tariff_sum, "
    "total_sum, calc_monthes) VALUES (1, 1, 2, 10, 0.75, 680, 12);\n"
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, "
    "total_sum, calc_monthes) VALUES (1, 1, 2, 0, 1000, 1000, 12);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by) VALUES (9, 1, 1, "
    "2, 4, 2.5, 10, 80, 24, 8, 1120, 25, 1145, 1, 10);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (1, 9, 501, 0.25, 1, 5005, 25, 25);\n";

const QString DefectLines = QStringLiteral("SELECT plan_defect_line_key, sheet_line_key, work_sum, calc_monthes, comment "
                                           "FROM zv_work_plan_defect_exps ORDER BY 1");

// The defect tab of plan 1 in a tariff summary, its keys those of the summary.
struct DefectTab
{
    PanelHost host;
    PanelCalculTariffs *summary = nullptr;
    PanelZvWorkPlanDefectExps *panel = nullptr;

    DefectTab()
    {
        summary = host.hold(new PanelCalculTariffs(host.window, "1"));
        panel = summary->pnlDefectExps;
        summary->tabExps->setCurrentIndex(1);
        QTRY_VERIFY(!summary->initPending());
    }

    QSumTableWidget *table() const { return panel->tblReference; }

    int rowOfSheetLine(const QString &key) const
    {
        for (int row = 0; row < table()->rowCount(); ++row) {
            if (table()->item(row, DefectColumn::SheetLineColumn)->text() == key)
                return row;
        }
        return -1;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QApplication::setActiveWindow(host.window);
        table()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(table(), key, modifiers);
        QApplication::processEvents();
    }
};

} // namespace

class TestPlanLineReads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(linesSql)));
    }

    // A table a failed check left renamed away is given its name back.
    void cleanup()
    {
        QString unused;
        for (const char *table : {"zv_work_plan_defect_exps", "zv_work_plans", "zv_work_plan_const_exps",
                                  "ZV_Work_Plans_Job_Lines"})
            TestDb::exec(QStringLiteral("ALTER TABLE away RENAME TO %1").arg(QLatin1String(table)), &unused);
        TestDb::closeMain();
    }

    // Alt+R reads the summary with its tabs anew and the defect lines' read fails: told
    // once, the table empty, "Ok" refusing; Alt+R once the table is back reads them.
    void defectLinesNotRead()
    {
        DefectTab tab;
        QCOMPARE(tab.table()->rowCount(), 3);
        const QStringList stored = rows(DefectLines);
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE zv_work_plan_defect_exps RENAME TO away")));
        DialogAnswerer answerer;
        tab.press(Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(!answerer.titles.isEmpty());
        QTest::qWait(50);
        QVERIFY2(answerer.titles == QStringList{"database error"}, qPrintable(answerer.texts.join(" || ")));
        QCOMPARE(tab.table()->rowCount(), 0);

        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE away RENAME TO zv_work_plan_defect_exps")));
        answerer.titles.clear();
        answerer.texts.clear();
        tab.panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList{"Строки затрат по дефектам не прочитаны, сохранять нечего. Прочитайте их "
                                             "снова (Alt+R)."});
        QCOMPARE(rows(DefectLines), stored);
        tab.press(Qt::Key_R, Qt::AltModifier);
        QCOMPARE(tab.table()->rowCount(), 3);
    }

    // The plan cannot be locked (its table renamed away meanwhile) for a save of the
    // defect lines or for the line a double click makes for its jobs: the failure is told
    // once, nothing is written, no jobs window opens.
    void failedLockOfThePlan_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Ok") << false;
        QTest::newRow("double click for the jobs") << true;
    }

    void failedLockOfThePlan()
    {
        QFETCH(bool, doubleClick);
        DefectTab tab;
        // The stored line 1 is changed, or the line of sheet line 3 made for its jobs.
        const int row = tab.rowOfSheetLine(doubleClick ? "3" : "2");
        QVERIFY(row >= 0);
        if (!doubleClick)
            tab.table()->item(row, DefectColumn::CommentColumn)->setText(QStringLiteral("Срочно"));
        const QStringList stored = rows(DefectLines);
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE zv_work_plans RENAME TO away")));
        DialogAnswerer answerer;
        if (doubleClick) {
            tab.table()->setCurrentCell(row, DefectColumn::WorkColumn);
            tab.panel->TabDblClicked();
        } else {
            tab.panel->pbOk->click();
        }
        QApplication::processEvents();
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        QTest::qWait(50);
        QCOMPARE(answerer.titles, QStringList{"database error"});
        QVERIFY(!openedJobsWindow());
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE away RENAME TO zv_work_plans")));
        QCOMPARE(rows(DefectLines), stored);
    }

    // The jobs window of constant line 1 stores its jobs while the line's list cannot be
    // read: the months typed in the line stay. "Ok" reads the list again first: while it
    // still cannot be read, that read's failure is told, once, and nothing is stored as a new
    // line; once it reads, the same "Ok" stores them in the line.
    void expenseLineNotReadAgain()
    {
        PanelHost host;
        auto *panel = host.hold(new PanelWorkPlanConstExps(host.window, "1", false));
        panel->populate();
        const QModelIndex line = panel->tblReference->model()->index(0, 0);
        panel->tblReference->setCurrentIndex(line);
        panel->operateSelection(line);
        enter(panel->edMonths, "6");
        panel->TabDblClicked();
        QPointer<DlgWorkPlanLines> jobs = openedJobsWindow();
        QVERIFY(jobs);
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE zv_work_plan_const_exps RENAME TO away")));
        DialogAnswerer answerer({QMessageBox::Yes});
        emit jobs->panel->JobSumChanged();
        QTRY_COMPARE(answerer.titles, QStringList{"database error"});
        jobs->close();
        QApplication::processEvents();
        QCOMPARE(panel->edMonths->text(), QStringLiteral("6"));

        answerer.titles.clear();
        answerer.texts.clear();
        QApplication::setActiveWindow(host.window);
        panel->pbOk->click();
        QApplication::processEvents();
        QTest::qWait(100);
        QVERIFY2(answerer.titles == QStringList{"database error"}, qPrintable(answerer.texts.join(QLatin1Char('|'))));
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE away RENAME TO zv_work_plan_const_exps")));
        QCOMPARE(rows("SELECT plan_const_line_key, calc_monthes FROM zv_work_plan_const_exps"), QStringList{"1|12"});

        answerer.texts.clear();
        QApplication::setActiveWindow(host.window);
        panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(rows("SELECT plan_const_line_key, calc_monthes FROM zv_work_plan_const_exps"), QStringList{"1|6"});
    }

    // The job is chosen anew while its resources cannot be read: told (by each read of the
    // table that failed), no resource is listed or left in the edit row, and "Ok" stores no
    // copy of the one shown before.
    void resourcesNotRead()
    {
        JobsWindow jobs("1", "const", "1");
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = jobs.panel->pnlJobLines;
        resources->cmbList->select(0);
        QCOMPARE(resources->cmbElementKey->currentCode(), QStringLiteral("501"));
        const QStringList stored = rows("SELECT * FROM ZV_Work_Plans_Job_Lines");
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE ZV_Work_Plans_Job_Lines RENAME TO away")));
        DialogAnswerer answerer;
        jobs.panel->cmbList->select(-1);
        jobs.chooseRow("9");
        QTRY_VERIFY(!answerer.titles.isEmpty());
        QTest::qWait(50);
        QVERIFY(otherUserRuns(QStringLiteral("ALTER TABLE away RENAME TO ZV_Work_Plans_Job_Lines")));
        QCOMPARE(answerer.titles.toSet(), QSet<QString>{"database error"});
        QCOMPARE(resources->tblReference->model()->rowCount(), 0);
        QCOMPARE(resources->cmbElementKey->currentCode(), QString());
        jobs.panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Job_Lines"), stored);
    }

    // Line 1 of each kind is linked to order 7. Deleting line 1 takes its link with it; the
    // new line then gets key 1 again, and takes over no link, neither that one nor one that
    // another program left naming key 1 meanwhile ("Сформировать наряд-заказ" of the new
    // line opens no order).
    void orderLinks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("linkLeft");
        for (const char *kind : {"const", "manage", "defect"}) {
            QTest::addRow("%s, link of the deleted line", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, link left by another program", kind) << QString::fromLatin1(kind) << true;
        }
    }

    void orderLinks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, linkLeft);
        const QString column = QStringLiteral("plan_%1_line_key").arg(kind);
        QVERIFY(exec(QStringLiteral("INSERT INTO ZV_Plans_Orders (%1, order_key) VALUES (1, 7)").arg(column)));
        const QString links = QStringLiteral("SELECT %1, order_key FROM ZV_Plans_Orders ORDER BY 1").arg(column);
        const QString leftLink = QStringLiteral("INSERT INTO ZV_Plans_Orders (%1, order_key) VALUES (1, 9)").arg(column);
        DialogAnswerer answerer({QMessageBox::Yes});
        QString orderOfNewLine = QStringLiteral("<none>");
        if (kind == QLatin1String("defect")) {
            DefectTab tab;
            QSignalSpy orders(tab.panel, SIGNAL(GoToOrder(QString, QString, QString, QString)));
            tab.table()->setCurrentCell(tab.rowOfSheetLine("2"), DefectColumn::WorkColumn);
            tab.panel->operateDeletion();
            QCOMPARE(rows(links), QStringList());
            if (linkLeft)
                QVERIFY(otherUserRuns(leftLink));
            const int row = tab.rowOfSheetLine("3");
            tab.table()->item(row, DefectColumn::WorkColumn)->setText(QStringLiteral("500"));
            tab.table()->item(row, DefectColumn::MonthsColumn)->setText(QStringLiteral("12"));
            tab.panel->pbOk->click();
            QApplication::processEvents();
            QCOMPARE(value("SELECT plan_defect_line_key FROM zv_work_plan_defect_exps WHERE sheet_line_key = 3"),
                     QStringLiteral("1"));
            tab.table()->setCurrentCell(tab.rowOfSheetLine("3"), DefectColumn::WorkColumn);
            tab.panel->pbGoOrder_clicked();
            QCOMPARE(orders.size(), 1);
            orderOfNewLine = orders.last().at(3).toString();
        } else {
            PanelHost host;
            PlanExpensePanel *panel = kind == QLatin1String("const")
                                          ? static_cast<PlanExpensePanel *>(
                                                host.hold(new PanelWorkPlanConstExps(host.window, "1", false)))
                                          : host.hold(new PanelZvWorkPlanManageExps(host.window, "1", false));
            panel->populate();
            QSignalSpy orders(panel, SIGNAL(GoToOrder(QString, QString, QString, QString)));
            const QModelIndex line = panel->tblReference->model()->index(0, 0);
            panel->tblReference->setCurrentIndex(line);
            panel->operateSelection(line);
            panel->operateDeletion();
            QCOMPARE(rows(links), QStringList());
            if (linkLeft)
                QVERIFY(otherUserRuns(leftLink));
            panel->cmbExpenditure->cmbComboBox->select(QStringLiteral("3"));
            enter(panel->edMonths, "12");
            enter(panel->edTotalSum, "100");
            panel->pbOk->click();
            QApplication::processEvents();
            const QString table = QStringLiteral("zv_work_plan_%1_exps").arg(kind);
            QCOMPARE(rows(QStringLiteral("SELECT %1 FROM %2").arg(column, table)), QStringList{"1"});
            panel->tblReference->setCurrentIndex(panel->tblReference->model()->index(0, 0));
            panel->pbGoOrder_clicked();
            QCOMPARE(orders.size(), 1);
            orderOfNewLine = orders.last().at(3).toString();
        }
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});  // the deletion's question
        QCOMPARE(rows(links), QStringList());
        QCOMPARE(orderOfNewLine, QString());
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanLineReads)
#include "tst_db_planlinereads.moc"
