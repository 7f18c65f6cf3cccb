// The constant and the management expenses of a plan, each test run over both panels: the
// tariff of a line, the sums and when they tell the summary of a write, saving a line and
// deleting a line with its jobs (the plan's figures brought along in the same
// transaction), the jobs' total of a line linked to two orders, the jobs window of a line
// storing the line's figures, the work-order request, and a reload that drops the line
// shown in the inputs.
#include "planfixtures.h"

#include "dlgworkplanlines.h"
#include "panelworkplanconstexps.h"
#include "panelworkplanlines.h"
#include "panelzvworkplanmanageexps.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qreferencepanel.h"
#include "qsellineedit.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace PlanFixture;

namespace {

// Line 1 of each kind (plan 1) has two jobs, 1420 (4 works) and 80, and two orders; line 2
// of each kind has none. A defect line with the same key 1 has a job of its own.
const char *const linesSql =
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (1, 1, 1, 0.75, 680, 2, 12);\n"
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (2, 1, 3, 0.1, 120.5, NULL, 12);\n"
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (3, 2, 1, 1, 100, NULL, 1);\n"
    "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, tariff_sum, "
    "total_sum, calc_monthes) VALUES (1, 1, 2, 10, 0.75, 680, 12);\n"
    "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, tariff_sum, "
    "total_sum, calc_monthes) VALUES (2, 1, 3, NULL, 0.1, 120.5, 12);\n"
    "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, tariff_sum, "
    "total_sum, calc_monthes) VALUES (3, 2, 2, 5, 1, 100, 1);\n"
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key) VALUES (1, 1, 1);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, sum_full, number_of_works) "
    "VALUES (1, 1, 1, 2, 1420, 4);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, sum_full, number_of_works) "
    "VALUES (2, 1, 1, 3, 80, 1);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_manage_line_key, job_key, sum_full, number_of_works) "
    "VALUES (3, 1, 1, 2, 1420, 4);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_manage_line_key, job_key, sum_full, number_of_works) "
    "VALUES (4, 1, 1, 3, 80, 1);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_defect_line_key, job_key, sum_full, number_of_works) "
    "VALUES (5, 1, 1, 2, 999, 1);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, sum_plan) VALUES (1, 1, 501, 1);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, sum_plan) VALUES (2, 3, 501, 1);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, sum_plan) VALUES (3, 5, 501, 1);\n"
    "INSERT INTO ZV_Plans_Orders (plan_const_line_key, order_key) VALUES (1, 7);\n"
    "INSERT INTO ZV_Plans_Orders (plan_const_line_key, order_key) VALUES (1, 5);\n"
    "INSERT INTO ZV_Plans_Orders (plan_manage_line_key, order_key) VALUES (1, 7);\n"
    "INSERT INTO ZV_Plans_Orders (plan_manage_line_key, order_key) VALUES (1, 5);\n";

// One expense panel of the kind, as the tariff summary holds it, with the sums it sends.
struct Expenses
{
    PanelHost host;
    PlanExpensePanel *panel = nullptr;
    QSignalSpy *sums = nullptr;
    QSignalSpy *orders = nullptr;

    // The house of the plan has the area (none when it is empty), which the panel is given
    // as the tariff summary gives it.
    Expenses(const QString &kind, const QString &planKey, const QString &area)
    {
        if (!area.isEmpty())
            QVERIFY(exec(QStringLiteral("DELETE FROM house_additions WHERE addition_code = 7;\n"
                                        "INSERT INTO house_additions (addition_code, house_code, current_year, area) "
                                        "SELECT 7, house_code, 2026, %1 FROM zv_work_plans WHERE plan_key = %2;\n")
                             .arg(QString(area).replace(',', '.'), planKey.isEmpty() ? QStringLiteral("0") : planKey)));
        const char *sumSignal;
        if (kind == QLatin1String("const")) {
            panel = host.hold(new PanelWorkPlanConstExps(host.window, planKey, false));
            sumSignal = SIGNAL(ChangeConstExps(QString, QString, QString, bool));
        } else {
            panel = host.hold(new PanelZvWorkPlanManageExps(host.window, planKey, false));
            sumSignal = SIGNAL(ChangeManageExps(QString, QString, QString, bool));
        }
        sums = new QSignalSpy(panel, sumSignal);
        orders = new QSignalSpy(panel, SIGNAL(GoToOrder(QString, QString, QString, QString)));
        panel->PlanKey = planKey;
        panel->Area = area;
        panel->populate();
    }
    ~Expenses()
    {
        delete sums;
        delete orders;
    }

    QStringList column(int column) const { return modelColumn(panel->tblReference->model(), column); }

    // A click on the table row of the line.
    void chooseLine(const QString &key)
    {
        const int row = column(PlanExpensePanel::KeyColumn).indexOf(key);
        QVERIFY(row >= 0);
        const QModelIndex index = panel->tblReference->model()->index(row, 0);
        panel->tblReference->setCurrentIndex(index);
        panel->operateSelection(index);
    }

    // "kind|total|tariff|flag" of the last sums sent.
    QString lastSums() const
    {
        if (sums->isEmpty())
            return QStringLiteral("<none>");
        const QList<QVariant> last = sums->last();
        return QStringList{last.at(0).toString(), last.at(1).toString(), last.at(2).toString(),
                           last.at(3).toBool() ? "true" : "false"}
            .join('|');
    }
};

void addKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("const") << "const";
    QTest::newRow("manage") << "manage";
}

} // namespace

class TestPlanExpenses : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(linesSql)));
    }

    void cleanup() { TestDb::closeMain(); }

    // total / (area x months), the product to 2 places and the quotient to 4; without an
    // area above zero the tariff input keeps what it showed (the stored 0.1 of line 2, a
    // line without jobs, whose total is typed).
    void tariff_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("tariff");
        for (const char *kind : {"const", "manage"}) {
            auto row = [kind](const char *name) -> QTestData & { return QTest::addRow("%s %s", kind, name); };
            row("75,5 x 12") << kind << "75,5" << "12" << "680" << "0.7506";
            row("55,5 x 3") << kind << "55,5" << "3" << "100" << "0.6006";
            // area x months is rounded to 2 places before the division: 1 / 0,13, not 1 / 0,125
            row("0,125 x 1") << kind << "0,125" << "1" << "1" << "7.6923";
            row("many digits") << kind << "1234,567" << "12" << "9876543,21" << "666.6673";
            row("no months") << kind << "100" << "0" << "100" << "0.0000";
            row("no area") << kind << "" << "3" << "100" << "0.1000";
            row("zero area") << kind << "0" << "3" << "100" << "0.1000";
            row("negative area") << kind << "-5" << "3" << "100" << "0.1000";
        }
    }

    void tariff()
    {
        QFETCH(QString, kind);
        QFETCH(QString, area);
        QFETCH(QString, months);
        QFETCH(QString, total);
        QFETCH(QString, tariff);
        Expenses expenses(kind, "1", area);
        expenses.chooseLine("2");
        QCOMPARE(expenses.panel->edTariffSum->dbText(), QStringLiteral("0.1000"));
        enter(expenses.panel->edMonths, months);
        enter(expenses.panel->edTotalSum, total);
        QCOMPARE(expenses.panel->edTariffSum->dbText(), tariff);
    }

    // The sums of the list go to the summary without telling it of a write; they are shown
    // in the Russian form, empty sums as 0, and sent empty.
    void sumsOfList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sent");
        QTest::newRow("const") << "const" << "1"
                               << "Сумма тарифа постоянных затрат = 0,8500 руб. Сумма постоянных затрат =  800,50 руб."
                               << "const|800,5|0,85|false";
        QTest::newRow("manage") << "manage" << "1"
                                << "Сумма тарифа затрат  на управление = 0,8500 руб. "
                                   "Сумма затрат  на управление = 800,50 руб."
                                << "manage|800,5|0,85|false";
        QTest::newRow("const, no plan") << "const" << ""
                                        << "Сумма тарифа постоянных затрат = 0,0000 руб. Сумма постоянных затрат =  0,00 руб."
                                        << "const|||false";
        QTest::newRow("manage, no plan") << "manage" << ""
                                         << "Сумма тарифа затрат  на управление = 0,0000 руб. "
                                            "Сумма затрат  на управление = 0,00 руб."
                                         << "manage|||false";
    }

    void sumsOfList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, plan);
        QFETCH(QString, caption);
        QFETCH(QString, sent);
        Expenses expenses(kind, plan, "100");
        QCOMPARE(expenses.panel->lblSum->text(), caption);
        QCOMPARE(expenses.lastSums(), sent);
    }

    // A line linked to two orders is listed and summed once; its jobs' total counts the
    // number of works once (1420 for 4 works and 80, stored with "Ok" in place of the 680
    // stored before); the order request names the smallest order.
    void lineWithTwoOrders_data() { addKinds(); }

    void lineWithTwoOrders()
    {
        QFETCH(QString, kind);
        Expenses expenses(kind, "1", "75,5");
        QCOMPARE(expenses.column(PlanExpensePanel::KeyColumn), (QStringList{"2", "1"}));
        QCOMPARE(expenses.column(PlanExpensePanel::OrderColumn).count(QStringLiteral("5")), 1);
        QVERIFY(expenses.lastSums().startsWith(kind + QStringLiteral("|800,5|")));

        expenses.chooseLine("1");
        QVERIFY(!expenses.panel->edTotalSum->isEnabled());
        expenses.panel->pbOk->click();
        QCOMPARE(number(QStringLiteral("SELECT total_sum FROM zv_work_plan_%1_exps WHERE plan_%1_line_key = 1").arg(kind), 2),
                 QStringLiteral("1500.00"));
        QCOMPARE(number(QStringLiteral("SELECT tariff_sum FROM zv_work_plan_%1_exps WHERE plan_%1_line_key = 1").arg(kind), 4),
                 QStringLiteral("1.6556"));
        expenses.chooseLine("1");

        expenses.panel->pbGoOrder->click();
        QCOMPARE(expenses.orders->count(), 1);
        QCOMPARE(expenses.orders->last(), (QList<QVariant>{"1", kind, "1", "5"}));
    }

    // Without a chosen line the request carries the plan and the kind only.
    void orderWithoutLine_data() { addKinds(); }

    void orderWithoutLine()
    {
        QFETCH(QString, kind);
        Expenses expenses(kind, "1", "75,5");
        expenses.panel->pbGoOrder->click();
        QCOMPARE(expenses.orders->last(), (QList<QVariant>{"1", kind, "", ""}));
    }

    // A double click opens the jobs of the line; a job saved there stores the line's total
    // (the jobs' sum) and its tariff with the job, and the inputs and the list show them.
    void jobsWindowOfLine_data() { addKinds(); }

    void jobsWindowOfLine()
    {
        QFETCH(QString, kind);
        Expenses expenses(kind, "1", "75,5");
        expenses.chooseLine("2");
        expenses.panel->TabDblClicked();
        DlgWorkPlanLines *jobs = openedJobsWindow();
        QVERIFY(jobs);
        QCOMPARE(jobs->windowTitle(), QStringLiteral("Работы плана работ"));
        QCOMPARE(jobs->panel->PlanKey + jobs->panel->TypePlanLine + jobs->panel->PlanLineKey,
                 QStringLiteral("1") + kind + QStringLiteral("2"));
        // Job 2 at volume 2, once: 387,76 (see the defect lines' jobs).
        jobs->panel->pnlJob->cmbName[0]->select("1");
        jobs->panel->pnlJob->cmbName[1]->select("2");
        enter(jobs->panel->edNumberOfWorks, "1");
        enter(jobs->panel->edVolume, "2");
        jobs->panel->pbOk->click();
        const QString line = QStringLiteral("SELECT %2 FROM zv_work_plan_%1_exps WHERE plan_%1_line_key = 2");
        QCOMPARE(number(line.arg(kind, "total_sum"), 2), QStringLiteral("387.76"));
        QCOMPARE(number(line.arg(kind, "tariff_sum"), 4), QStringLiteral("0.4280"));
        QCOMPARE(expenses.panel->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(expenses.panel->edTotalSum->dbText(), QStringLiteral("387.76"));
        QCOMPARE(expenses.panel->edTariffSum->dbText(), QStringLiteral("0.4280"));
        QVERIFY(!expenses.panel->edTotalSum->isEnabled());
        const int row = expenses.column(PlanExpensePanel::KeyColumn).indexOf("2");
        QCOMPARE(expenses.column(PlanExpensePanel::TotalColumn).value(row), QStringLiteral("387,76"));
        QCOMPARE(expenses.lastSums().section('|', 3), QStringLiteral("true"));
        jobs->close();
    }

    // A new line is saved with the next key and its tariff, and the plan's other lines are
    // brought along (line 1 to its jobs' 1500, the tariffs to the area); "Ok" tells the
    // summary of a write, also when a required input is missing.
    void saveLine_data() { addKinds(); }

    void saveLine()
    {
        QFETCH(QString, kind);
        Expenses expenses(kind, "1", "75,5");
        PlanExpensePanel *panel = expenses.panel;
        panel->cmbExpenditure->cmbComboBox->select("3");
        enter(panel->edTotalSum, "680");
        {
            DialogAnswerer answerer;
            panel->pbOk->click();
            QCOMPARE(answerer.texts, QStringList{"Введите количество месяцев для расчета тарифа"});
        }
        QCOMPARE(expenses.lastSums(), kind + QStringLiteral("|800,5|0,85|true"));

        enter(panel->edMonths, "12");
        panel->pbOk->click();
        QCOMPARE(rows(QStringLiteral("SELECT plan_key, expenditure_code, calc_monthes FROM zv_work_plan_%1_exps "
                                     "WHERE plan_%1_line_key = 4")
                          .arg(kind)),
                 QStringList{"1|3|12"});
        QCOMPARE(number(QStringLiteral("SELECT tariff_sum FROM zv_work_plan_%1_exps WHERE plan_%1_line_key = 4")
                            .arg(kind),
                        4),
                 QStringLiteral("0.7506"));
        QCOMPARE(expenses.lastSums(), kind + QStringLiteral("|2300,5|2,5392|true"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("4.3278"));
        QCOMPARE(panel->cmbList->currentIndex(), -1);
    }

    // A total or a percent below zero is refused on "Ok" with a message that names the
    // field and its range, on a new line and on a stored one: nothing is stored, the plan's
    // tariff stays, and the typed figure stays for a correction.
    void negativeFiguresAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // SQLite keeps 15 significant digits of the column's 17: no kopecks beside 15 digits.
        const QString total = QStringLiteral("В поле «Сумма затрат» должно быть число от 0,00 до %1.")
                                  .arg(TestDb::isPostgres() ? QStringLiteral("999 999 999 999 999,99")
                                                            : QStringLiteral("999 999 999 999 999"));
        QTest::newRow("a new constant line's total") << "const" << "" << "total" << total;
        QTest::newRow("a management line's total") << "manage" << "2" << "total" << total;
        QTest::newRow("a management line's percent")
            << "manage" << "2" << "percent" << "В поле «Процент» должно быть число от 0,00 до 99 999 999,99.";
    }

    void negativeFiguresAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Expenses expenses(kind, "1", "75,5");
        PlanExpensePanel *panel = expenses.panel;
        if (line.isEmpty()) {
            panel->cmbExpenditure->cmbComboBox->select("3");
            enter(panel->edMonths, "12");
        } else {
            expenses.chooseLine(line);
        }
        QLineEdit *typed = field == QLatin1String("total") ? static_cast<QLineEdit *>(panel->edTotalSum)
                                                           : static_cast<PanelZvWorkPlanManageExps *>(panel)->edPercent;
        const QString table = QStringLiteral("SELECT * FROM zv_work_plan_%1_exps ORDER BY 1").arg(kind);
        const QStringList before = rows(table);
        const QString planTariff = value("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1");
        enter(typed, "-1000");
        DialogAnswerer answerer;
        panel->pbOk->click();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(rows(table), before);
        QCOMPARE(value("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1"), planTariff);
        QCOMPARE(static_cast<QDoubleEdit *>(typed)->dbText(), QStringLiteral("-1000.00"));
        QCOMPARE(panel->cmbList->currentCode(), line);
    }

    // A tariff or total longer than the field's character limit reaches the stored row
    // whole (the toolkit would cut the text at the limit without a word).
    void longValuesAreStoredWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("tariff");
        for (const char *kind : {"const", "manage"}) {
            auto row = [kind](const char *name) -> QTestData & { return QTest::addRow("%s %s", kind, name); };
            row("tariff of 11 characters") << kind << "0,17" << "7" << "146913.58" << "123456.7899";
            row("tariff of 12 characters") << kind << "0,09" << "11" << "3055555.55" << "3086419.7475";
            row("tariff of 13 characters") << kind << "1000" << "12" << "123456789012.34" << "10288065.7510";
        }
    }

    void longValuesAreStoredWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, area);
        QFETCH(QString, months);
        QFETCH(QString, total);
        QFETCH(QString, tariff);
        Expenses expenses(kind, "1", area);
        PlanExpensePanel *panel = expenses.panel;
        panel->cmbExpenditure->cmbComboBox->select("3");
        enter(panel->edMonths, months);
        enter(panel->edTotalSum, total);
        QCOMPARE(panel->edTariffSum->dbText(), tariff);
        panel->pbOk->click();
        const QString stored = QStringLiteral("SELECT %2 FROM zv_work_plan_%1_exps WHERE plan_%1_line_key = 4");
        QCOMPARE(number(stored.arg(kind, QStringLiteral("tariff_sum")), 4), tariff);
        QCOMPARE(number(stored.arg(kind, QStringLiteral("total_sum")), 2), total);

        // Read back into the inputs, the stored values are shown whole too.
        expenses.chooseLine("4");
        QCOMPARE(panel->edTariffSum->dbText(), tariff);
        QCOMPARE(panel->edTotalSum->dbText(), total);
    }

    // The jobs' total of a line (the sum of its jobs) is longer than the total field's 15
    // characters: it reaches the stored row, the tariff and the field whole.
    void longJobsTotalIsStoredWhole_data() { addKinds(); }

    void longJobsTotalIsStoredWhole()
    {
        QFETCH(QString, kind);
        QVERIFY(exec(QStringLiteral("INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_%1_line_key, job_key, "
                                    "sum_full, number_of_works) VALUES (20, 1, 2, 2, 1234567890123.45, 1);\n")
                         .arg(kind)));
        Expenses expenses(kind, "1", "75,5");
        PlanExpensePanel *panel = expenses.panel;
        expenses.chooseLine("2");
        panel->pbOk->click();
        const QString stored = QStringLiteral("SELECT %2 FROM zv_work_plan_%1_exps WHERE plan_%1_line_key = 2");
        QCOMPARE(number(stored.arg(kind, QStringLiteral("total_sum")), 2), QStringLiteral("1234567890123.45"));
        QCOMPARE(number(stored.arg(kind, QStringLiteral("tariff_sum")), 4), QStringLiteral("1362657715.3680"));
        expenses.chooseLine("2");
        QCOMPARE(panel->edTotalSum->dbText(), QStringLiteral("1234567890123.45"));
        QCOMPARE(panel->edTariffSum->dbText(), QStringLiteral("1362657715.3680"));
    }

    // A total of 17 significant digits: PostgreSQL stores it whole with the tariff worked out
    // from it; SQLite, which would round it to 15 digits while the tariff beside it was worked
    // out from the figure typed, refuses it on Ok naming the field and the largest figure it
    // keeps there: nothing is written, the typed figure stays, and a total of 15 digits then
    // is stored whole with its tariff.
    void totalOfSeventeenDigits_data() { addKinds(); }

    void totalOfSeventeenDigits()
    {
        QFETCH(QString, kind);
        Expenses expenses(kind, "1", "1000");
        PlanExpensePanel *panel = expenses.panel;
        expenses.chooseLine("2");
        const QString table = QStringLiteral("SELECT * FROM zv_work_plan_%1_exps ORDER BY 1").arg(kind);
        const QString line = QStringLiteral("SELECT total_sum, tariff_sum FROM zv_work_plan_%1_exps WHERE "
                                            "plan_%1_line_key = 2")
                                 .arg(kind);
        const QString planTariff = QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1");
        const QStringList before = rows(table);
        const QString planTariffBefore = value(planTariff);
        enter(panel->edTotalSum, "123456789012345.67");
        // 123 456 789 012 345,67 / (1000 × 12)
        QCOMPARE(panel->edTariffSum->dbText(), QStringLiteral("10288065751.0288"));
        if (TestDb::isPostgres()) {
            DialogAnswerer answerer;
            panel->pbOk->click();
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(value(line), QStringLiteral("123456789012345.67|10288065751.0288"));
            return;
        }
        {
            DialogAnswerer answerer;
            panel->pbOk->click();
            QCOMPARE(answerer.texts,
                     QStringList{QStringLiteral("«Сумма затрат» 123 456 789 012 345,67 нельзя записать без округления: "
                                                "база данных SQLite хранит не больше 15 значащих цифр числа "
                                                "(наибольшее число — 999 999 999 999 999).")});
        }
        QCOMPARE(rows(table), before);
        QCOMPARE(value(planTariff), planTariffBefore);
        QCOMPARE(panel->edTotalSum->dbText(), QStringLiteral("123456789012345.67"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("2"));
        enter(panel->edTotalSum, "123456789012345");
        DialogAnswerer answerer;
        panel->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value(line), QStringLiteral("123456789012345|10288065751.0288"));
    }

    // The constant line keeps its call reason; groups of reasons are not offered. The
    // management line keeps its percent, which enters no sum.
    void ownInput()
    {
        {
            Expenses expenses("const", "1", "100");
            auto *constPanel = static_cast<PanelWorkPlanConstExps *>(expenses.panel);
            QCOMPARE(constPanel->cmbCallReason->cmbComboBox->count(), 1);
            expenses.chooseLine("1");
            QCOMPARE(constPanel->cmbCallReason->cmbComboBox->currentCode(), QStringLiteral("2"));
            constPanel->cmbCallReason->cmbComboBox->select(QString());
            constPanel->pbOk->click();
            QCOMPARE(value("SELECT call_reason FROM zv_work_plan_const_exps WHERE plan_const_line_key = 1"), QString());
        }
        Expenses expenses("manage", "1", "100");
        auto *managePanel = static_cast<PanelZvWorkPlanManageExps *>(expenses.panel);
        expenses.chooseLine("2");
        enter(managePanel->edPercent, "12.5");
        managePanel->pbOk->click();
        QCOMPARE(number("SELECT percent FROM zv_work_plan_manage_exps WHERE plan_manage_line_key = 2", 2),
                 QStringLiteral("12.50"));
        QCOMPARE(expenses.lastSums(), QStringLiteral("manage|1620,5|1,3504|true"));
    }

    // An item and a call reason added by another user after the panel read its lists, on
    // a line of that user: the line shows them, and saved again it keeps them.
    void itemsMadeAfterTheListsWereRead_data() { addKinds(); }

    void itemsMadeAfterTheListsWereRead()
    {
        QFETCH(QString, kind);
        Expenses expenses(kind, "1", "100");
        QVERIFY(exec(QStringLiteral(
            "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (4, 'Обслуживание лифтов');\n"
            "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group, group_key) VALUES (3, 'Лифт', 0, 1);\n"
            "UPDATE zv_work_plan_%1_exps SET expenditure_code = 4 WHERE plan_%1_line_key = 2;\n"
            "UPDATE zv_work_plan_const_exps SET call_reason = 3 WHERE plan_const_line_key = 2;\n")
                         .arg(kind)));
        expenses.panel->populate();
        expenses.chooseLine("2");
        QCOMPARE(expenses.panel->cmbExpenditure->cmbComboBox->currentCode(), QStringLiteral("4"));
        DialogAnswerer answerer;
        expenses.panel->pbOk->click();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value(QStringLiteral("SELECT expenditure_code FROM zv_work_plan_%1_exps WHERE plan_%1_line_key = 2")
                           .arg(kind)),
                 QStringLiteral("4"));
        QCOMPARE(value("SELECT call_reason FROM zv_work_plan_const_exps WHERE plan_const_line_key = 2"),
                 QStringLiteral("3"));
    }

    // Deleting a line, asked with the line's name and total, takes its jobs and their
    // resources, not those of a line of another kind with the same key; the plan's figures
    // follow the deletion (line 2 at the area); the sums go out telling the summary of a
    // write whatever the answer.
    void deleteLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("question");
        const QString cleaning = QStringLiteral("Удалить строку «Уборка лестничных клеток», сумма затрат 680,00 руб.? "
                                                "Вместе с ней удаляются её работы.");
        const QString management = QStringLiteral("Удалить строку «Управление многоквартирным домом», сумма затрат "
                                                  "680,00 руб.? Вместе с ней удаляются её работы.");
        QTest::newRow("const") << "const" << true << cleaning;
        QTest::newRow("const refused") << "const" << false << cleaning;
        QTest::newRow("manage") << "manage" << true << management;
        QTest::newRow("manage refused") << "manage" << false << management;
    }

    void deleteLine()
    {
        QFETCH(QString, kind);
        QFETCH(bool, confirm);
        QFETCH(QString, question);
        Expenses expenses(kind, "1", "100");
        expenses.chooseLine("1");
        DialogAnswerer answerer({confirm ? QMessageBox::Yes : QMessageBox::No});
        expenses.panel->operateDeletion();
        QCOMPARE(answerer.texts, QStringList{question});
        QCOMPARE(expenses.lastSums(),
                 kind + (confirm ? QStringLiteral("|120,5|0,1004|true") : QStringLiteral("|800,5|0,85|true")));
        const QString jobs = value(QStringLiteral("SELECT COUNT(*) FROM ZV_Work_Plans_Lines WHERE plan_%1_line_key = 1")
                                       .arg(kind));
        QCOMPARE(jobs, confirm ? QStringLiteral("0") : QStringLiteral("2"));
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines WHERE plan_defect_line_key = 1"), QStringLiteral("1"));
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines"), confirm ? QStringLiteral("2") : QStringLiteral("3"));
    }

    // The "..." of a combo opens its reference book at the chosen entry; an entry saved
    // there is offered and chosen.
    void referenceBooks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("callReason");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("insert");
        QTest::newRow("const item") << "const" << false << "Статьи затрат" << "1"
                                    << "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (9, 'Новая');\n";
        QTest::newRow("call reason") << "const" << true << "Причины вызова" << "2"
                                     << "INSERT INTO zv_call_reasons (reason_key, reason_Name, is_group) "
                                        "VALUES (9, 'Новая', 0);\n";
        QTest::newRow("manage item") << "manage" << false << "Статьи затрат" << "2"
                                     << "INSERT INTO Expenditures (Expenditure_Code, Expenditure_Name) VALUES (9, 'Новая');\n";
    }

    void referenceBooks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, callReason);
        QFETCH(QString, title);
        QFETCH(QString, chosen);
        QFETCH(QString, insert);
        Expenses expenses(kind, "1", "100");
        expenses.chooseLine("1");
        QPopComboBoxWithRefDialog *combo = callReason
                                               ? static_cast<PanelWorkPlanConstExps *>(expenses.panel)->cmbCallReason
                                               : expenses.panel->cmbExpenditure;
        QCOMPARE(combo->cmbComboBox->currentCode(), chosen);
        combo->pbSelect->click();
        QReferencePanel *book = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == title)
                book = widget->findChild<QReferencePanel *>();
        }
        QVERIFY(book);
        QCOMPARE(book->initialCode, chosen);
        QVERIFY(exec(insert));
        emit book->rowSaved("9");
        QCOMPARE(combo->cmbComboBox->currentCode(), QStringLiteral("9"));
        QTRY_VERIFY(!book->window()->isVisible());
    }

    // A reload (another plan, a refresh) drops the line shown in the inputs: saved without
    // its row, it would come back as a second line.
    void reloadDropsShownLine_data() { addKinds(); }

    void reloadDropsShownLine()
    {
        QFETCH(QString, kind);
        Expenses expenses(kind, "1", "100");
        expenses.chooseLine("1");
        expenses.panel->PlanKey = "2";
        expenses.panel->populate();
        QCOMPARE(expenses.panel->edTotalSum->dbText(), QString());
        DialogAnswerer answerer;
        expenses.panel->pbOk->click();
        QCOMPARE(answerer.texts, QStringList{"Выберите наименование затраты"});
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM zv_work_plan_%1_exps").arg(kind)), QStringLiteral("3"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanExpenses)
#include "tst_db_planexpenses.moc"
