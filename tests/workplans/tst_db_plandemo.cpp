// The demo plan's expense lines as a new user meets them: the three tabs list their
// lines with the tariffs of the house's area, the stored jobs agree with what the form
// computes, a job changed and saved stores the line's total and tariff and the plan's
// tariff with it, and a directory job chosen anew is paid by the hour, its wages of a unit
// over its labour norm. What is stored follows the job shown: a job chosen in place of
// another brings all its own figures, a stored line keeps its job, a section of the
// directory is no job; a typed volume reaches the job's resources only with the line's
// "Ok", in its transaction.
#include "planfixtures.h"

#include "dlgworkplanlines.h"
#include "panelworkplanconstexps.h"
#include "panelworkplanlines.h"
#include "panelzvworkplanjoblines.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace PlanFixture;

namespace {

// A unit cost of a job of the directory (a column, less another one when given) at the
// demo house's price index 8.55, to kopecks, with the 4 decimals of its field; "" when the
// job has none.
QString jobCostAtIndex(const QString &job, const char *column, const char *less = nullptr)
{
    const auto read = [&job](const char *name) {
        return value(QStringLiteral("SELECT %1 FROM zv_jobs WHERE job_key = %2").arg(QLatin1String(name), job));
    };
    QString unit = read(column);
    if (less)
        unit = subtractNumbers(unit, read(less));
    return unit.isEmpty() ? unit : roundNumber(roundNumber(multiplyNumbers(unit, QStringLiteral("8.55"), 4), 2), 4);
}

const QString area = QStringLiteral("2870,00");

QString storedNumber(const QString &column, const QString &line, int decimals)
{
    return number(QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Lines WHERE line_key = %2").arg(column, line), decimals);
}

QStringList storedResources()
{
    return rows("SELECT * FROM ZV_Work_Plans_Job_Lines ORDER BY Work_Plans_job_line_key");
}

// A panel on a window of its own, as the tariff summary holds it.
template <class Panel> struct Hosted
{
    PanelHost host;
    Panel *panel = nullptr;

    template <class... Args> explicit Hosted(Args... args)
    {
        panel = host.hold(new Panel(host.window, args...));
    }
    void show(const QString &planKey)
    {
        panel->PlanKey = planKey;
        panel->Area = area;
        panel->populate();
    }
};

} // namespace

class TestPlanDemo : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup() { TestDb::closeMain(); }

    void tabsShowTheirLines()
    {
        Hosted<PanelWorkPlanConstExps> constant(QStringLiteral("1"), false);
        constant.show("1");
        const QAbstractItemModel *constList = constant.panel->tblReference->model();
        QVERIFY(modelColumn(constList, 0).contains(QStringLiteral("Уборка лестничных клеток")));
        QCOMPARE(constant.panel->lblSum->text(),
                 QStringLiteral("Сумма тарифа постоянных затрат = 14,1261 руб. Сумма постоянных затрат =  486 502,33 руб."));

        Hosted<PanelZvWorkPlanManageExps> management(QStringLiteral("1"), false);
        management.show("1");
        const QAbstractItemModel *manageList = management.panel->tblReference->model();
        QCOMPARE(modelColumn(manageList, 0), QStringList{"Управление многоквартирным домом"});
        QVERIFY(compareNumbers(cell(manageList, 0, 5), "=", "10"));

        // Every defect line's stored tariff is the one the panel computes from the area.
        Hosted<PanelZvWorkPlanDefectExps> defects(QStringLiteral("1"));
        defects.show("1");
        QSumTableWidget *table = defects.panel->tblReference;
        int saved = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString key = table->item(row, PanelZvWorkPlanDefectExps::KeyColumn)->text();
            if (key.isEmpty())
                continue;
            ++saved;
            QCOMPARE(table->item(row, PanelZvWorkPlanDefectExps::TariffColumn)->text(),
                     number(QStringLiteral("SELECT tariff_sum FROM zv_work_plan_defect_exps "
                                           "WHERE plan_defect_line_key = %1").arg(key),
                            4)
                         .replace('.', ','));
        }
        QCOMPARE(saved, 2);
    }

    // A job of the directory chosen anew for the demo plan's first defect line (its house
    // has the price index 8.55): the wages of a unit of 100 m2 at the index, to kopecks,
    // over the unit's labour norm give the pay an hour, shown, stored and printed to its 4
    // places. The line is left with its labour alone (no charges, machines or materials,
    // one work), so that its sum is that pay times the time, as a reader of the printed
    // jobs sheet figures it: on the form, in the row read back, and when the row is loaded
    // and summed again (9 490,91 where the wages of 0,61 are 9 490,90).
    void directoryJobPaysItsPay_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("wages"); // the pay an hour x the time, to kopecks
        // 58-01-001-01: (1 721.35 + 98.40) x 8.55 = 15 558.86 for 22.4 hours
        QTest::newRow("58-01-001-01, 1.2") << "7" << "1.2" << "694.5920" << "26.8800" << "18670.63";
        QTest::newRow("58-01-001-01, 0.61") << "7" << "0.61" << "694.5920" << "13.6640" << "9490.91";
        QTest::newRow("58-01-001-01, 25") << "7" << "25" << "694.5920" << "560.0000" << "388971.52";
        // 58-01-001-02: (2 303.70 + 117.10) x 8.55 = 20 697.84 for 30.1 hours
        QTest::newRow("58-01-001-02, 0.47") << "8" << "0.47" << "687.6359" << "14.1470" << "9727.99";
    }

    void directoryJobPaysItsPay()
    {
        QFETCH(QString, job);
        QFETCH(QString, volume);
        QFETCH(QString, pay);
        QFETCH(QString, time);
        QFETCH(QString, wages);
        const QStringList storedBefore = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key");
        JobsWindow jobs("1", "defect", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        jobs.pickJob({"1", "2", "4", job});
        QCOMPARE(panel->pnlJob->currentKey(), job);
        QCOMPARE(panel->edPrice->dbText(), pay);
        enter(panel->edVolume, volume);
        QCOMPARE(panel->edTime->dbText(), time);
        panel->cmbKoefInsurance->cmbComboBox->select(QString());
        panel->cmbKoefOther->cmbComboBox->select(QString());
        enter(panel->edMachines, "0");
        enter(panel->edMaterials, "0");
        enter(panel->edNumberOfWorks, "1");
        QCOMPARE(panel->edSumFull->dbText(), wages);

        panel->operateSaving();
        const QString line = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
        const auto stored = [&line](const char *column, int decimals) {
            return number(QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Lines WHERE line_key = %2")
                              .arg(QLatin1String(column), line),
                          decimals);
        };
        QCOMPARE(stored("job_key", 0), job);
        QCOMPARE(stored("price", 4), pay);
        QCOMPARE(stored("temp_by", 4), time);
        QCOMPARE(stored("sum_full", 2), wages);

        jobs.chooseRow(line);
        QVERIFY(panel->recordLoaded);
        panel->edSumFull->clear();
        enter(panel->edMaterials, "0");
        QCOMPARE(panel->edSumFull->dbText(), wages);
        // The rows stored before keep their figures.
        QCOMPARE(rows(QStringLiteral("SELECT * FROM ZV_Work_Plans_Lines WHERE line_key <> %1 ORDER BY line_key")
                          .arg(line)),
                 storedBefore);
    }

    // The painting of "Текущий ремонт" in "Работы плана работ": coefficients, norms and money
    // in the Russian form of their columns, in the combos, the list of jobs and the list of
    // its resources: a decimal comma, norms without the zeros of their scale, the money a
    // sum is made of with its four places and the sum in kopecks, thousands grouped.
    void figuresInTheFormOfTheirColumns()
    {
        JobsWindow jobs("1", "const", "3");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("1");
        QCOMPARE(panel->cmbKoefNorm->cmbComboBox->currentText(), QStringLiteral("1 (норма)"));
        QCOMPARE(panel->cmbKoefInsurance->cmbComboBox->currentText(), QStringLiteral("1,302 (страх)"));
        QCOMPARE(panel->cmbKoefOther->cmbComboBox->currentText(), QStringLiteral("1,15 (проч)"));
        const QAbstractItemModel *list = panel->tblReference->model();
        const int row = jobs.listKeys().indexOf(QStringLiteral("1"));
        QStringList shown;
        for (int column = 2; column <= 12; ++column)
            shown << cell(list, row, column);
        QCOMPARE(shown, (QStringList{"1", "2,5", "71,25", "28,5", "71,25", "350,0000", "455,7000", "402,5000",
                                     "494,8250", "14 195,2500", "100 774,33"}));
        const QAbstractItemModel *resources = panel->pnlJobLines->tblReference->model();
        QCOMPARE(cell(resources, 0, 3), QStringLiteral("Краска масляная МА-15"));
        QCOMPARE((QStringList{cell(resources, 0, 4), cell(resources, 0, 5), cell(resources, 0, 7), cell(resources, 0, 8)}),
                 (QStringList{"0,022", "0,055", "191 250,0000", "10 518,7500"}));
    }

    // A job without a labour norm has no hours to spread its wages over: its pay stays
    // empty, and the pay the user types is costed and stored.
    void jobWithoutLabourNorm_data()
    {
        QTest::addColumn<QString>("norm");
        QTest::newRow("no norm") << "NULL";
        QTest::newRow("norm 0") << "0";
    }

    void jobWithoutLabourNorm()
    {
        QFETCH(QString, norm);
        QVERIFY(exec(QStringLiteral("UPDATE zv_jobs SET labor_norm = %1 WHERE job_key = 7;\n").arg(norm)));
        JobsWindow jobs("1", "defect", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "2", "4", "7"});
        QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("7"));
        QCOMPARE(panel->edPrice->dbText(), QString());
        enter(panel->edNumberOfWorks, "1");
        enter(panel->edVolume, "1.2");
        // The machines of 1 409,47 a unit, for the volume.
        QCOMPARE(panel->edMachines->dbText(), QStringLiteral("1691.3640"));
        enter(panel->edTime, "10");
        enter(panel->edPrice, "500.25");
        // The insurance 1.302 and other charges 1.15 of the pay, an hour.
        QCOMPARE(panel->edInsurance->dbText(), QStringLiteral("651.3255"));
        QCOMPARE(panel->edOther->dbText(), QStringLiteral("575.2875"));
        panel->operateSaving();
        const QString line = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
        QCOMPARE(value(QStringLiteral("SELECT job_key FROM ZV_Work_Plans_Lines WHERE line_key = %1").arg(line)),
                 QStringLiteral("7"));
        QCOMPARE(number(QStringLiteral("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key = %1").arg(line), 4),
                 QStringLiteral("500.2500"));
        QCOMPARE(number(QStringLiteral("SELECT temp_by FROM ZV_Work_Plans_Lines WHERE line_key = %1").arg(line), 4),
                 QStringLiteral("10.0000"));
    }

    void jobChangesLineAndTariff()
    {
        Hosted<PanelWorkPlanConstExps> constant(QStringLiteral("1"), false);
        constant.show("1");
        QSignalSpy sums(constant.panel, SIGNAL(ChangeConstExps(QString, QString, QString, bool)));
        const QAbstractItemModel *list = constant.panel->tblReference->model();
        const int row = modelColumn(list, PlanExpensePanel::KeyColumn).indexOf(QStringLiteral("3"));
        QVERIFY(row >= 0);
        const QModelIndex index = list->index(row, 0);
        constant.panel->tblReference->setCurrentIndex(index);
        constant.panel->operateSelection(index);
        constant.panel->TabDblClicked();

        DlgWorkPlanLines *jobs = openedJobsWindow();
        QVERIFY(jobs);
        PanelWorkPlanLines *panel = jobs->panel;
        QCOMPARE(panel->cmbList->count(), 1);
        panel->cmbList->select(0);
        QCOMPARE(panel->pnlJobLines->tblReference->model()->rowCount(), 2);
        QVERIFY(panel->pnlJobLines->lblSumFull->text().contains(QStringLiteral("14 195,25")));
        const QString stored = panel->edSumFull->dbText();
        panel->SumFullRecalc();
        QCOMPARE(panel->edSumFull->dbText(), stored);

        // Twice the works, twice the sum: the expense line's cost and tariff and the plan's
        // tariff are stored with the job, and the constant tab shows them.
        enter(panel->edNumberOfWorks, "2");
        QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("201548.65"));
        panel->operateSaving();
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 QStringLiteral("201548.65"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 4),
                 QStringLiteral("5.8522"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("23.0794"));
        QCOMPARE(constant.panel->edTotalSum->dbText(), QStringLiteral("201548.65"));
        QCOMPARE(constant.panel->edTariffSum->dbText(), QStringLiteral("5.8522"));
        QCOMPARE(cell(list, row, PlanExpensePanel::TotalColumn), QStringLiteral("201 548,65"));
        QCOMPARE(sums.last().at(2).toString(), QStringLiteral("17,0522"));
        jobs->close();

        // "Ok" on the line as shown writes nothing new.
        const QStringList lines = rows("SELECT * FROM zv_work_plan_const_exps ORDER BY 1");
        constant.panel->pbOk->click();
        QCOMPARE(rows("SELECT * FROM zv_work_plan_const_exps ORDER BY 1"), lines);
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("23.0794"));
        QCOMPARE(sums.last().at(2).toString(), QStringLiteral("17,0522"));
        QCOMPARE(sums.last().at(3).toBool(), true);
    }

    // Current repair of plan 1 ("Текущий ремонт", 100 774,33), a new job: 58-01-001-01 for
    // 1 x 1,2 costs 66 142,39; СС-01 picked in its place (another unit: the volume starts
    // empty) has a labour norm and nothing else (no wages, machines or materials), so that
    // the line stored under it costs nothing, and the expense line and the plan's tariff
    // stay as they were.
    void newLineTakesAllOfItsJob()
    {
        Hosted<PanelWorkPlanConstExps> constant(QStringLiteral("1"), false);
        constant.show("1");
        QSignalSpy sums(constant.panel, SIGNAL(ChangeConstExps(QString, QString, QString, bool)));
        const QAbstractItemModel *list = constant.panel->tblReference->model();
        const int row = modelColumn(list, PlanExpensePanel::KeyColumn).indexOf(QStringLiteral("3"));
        QVERIFY(row >= 0);
        constant.panel->tblReference->setCurrentIndex(list->index(row, 0));
        constant.panel->operateSelection(list->index(row, 0));
        constant.panel->TabDblClicked();
        DlgWorkPlanLines *jobs = openedJobsWindow();
        QVERIFY(jobs);
        PanelWorkPlanLines *panel = jobs->panel;
        const auto pick = [panel](const QStringList &levels) {
            for (int level = 0; level < levels.size(); ++level)
                panel->pnlJob->cmbName[level]->select(levels.at(level));
        };
        pick({"1", "2", "4", "7"});
        enter(panel->edNumberOfWorks, "1");
        enter(panel->edVolume, "1.2");
        QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("66142.39"));

        pick({"2000", "2001"});
        QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("2001"));
        QCOMPARE(panel->edVolume->dbText(), QString());
        enter(panel->edVolume, "1.2");
        for (QDoubleEdit *lacking : {panel->edPrice, panel->edInsurance, panel->edOther, panel->edMachines,
                                     panel->edMaterials})
            QVERIFY2(lacking->dbText().isEmpty(), qPrintable(lacking->objectName() + ": " + lacking->text()));
        QCOMPARE(panel->edNormBy->dbText(), QStringLiteral("0.0480000"));
        QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("0.00"));
        panel->operateSaving();
        const QString line = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
        QCOMPARE(storedNumber("job_key", line, 0), QStringLiteral("2001"));
        QCOMPARE(storedNumber("sum_full", line, 2), QStringLiteral("0.00"));
        QCOMPARE(storedNumber("norm_by", line, 7), QStringLiteral("0.0480000"));
        QCOMPARE(storedNumber("temp_by", line, 4), QStringLiteral("0.0480"));
        for (const char *lacking : {"price", "insurance", "other", "sum_by_volume", "cost_materials"})
            QVERIFY2(value(QStringLiteral("SELECT CASE WHEN %1 IS NULL THEN 'empty' ELSE 'set' END FROM "
                                          "ZV_Work_Plans_Lines WHERE line_key = %2")
                               .arg(QLatin1String(lacking), line))
                         == QLatin1String("empty"),
                     lacking);

        QCOMPARE(constant.panel->edTotalSum->dbText(), QStringLiteral("100774.33"));
        QCOMPARE(constant.panel->edTariffSum->dbText(), QStringLiteral("2.9261"));
        jobs->close();
        constant.panel->pbOk->click();
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 QStringLiteral("100774.33"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 4),
                 QStringLiteral("2.9261"));
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("20.1533"));
        QCOMPARE(sums.last().at(2).toString(), QStringLiteral("14,1261"));
    }

    // A stored job of plan 1 with another job of its table picked at the last level: the
    // stored line keeps its job and every figure and resource, and the job picked is saved
    // as a new line with all its own figures (labour = norm x volume, the time of that
    // labour, the job's hourly pay and the charges on it, its machines and materials) and
    // no resource of the other job. Declined, the picker shows the stored job again.
    void storedLineKeepsItsJob_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expenseLine");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("norm");
        QTest::addColumn<QString>("pay");
        QTest::newRow("62-01-001-01 -> 62-01-001-02") << "const" << "3" << "1" << QStringList{"1", "3", "6", "11"}
                                                        << "33.6000000" << "743.9646";
        QTest::newRow("58-01-001-01 -> 58-01-001-02") << "defect" << "1" << "2" << QStringList{"1", "2", "4", "8"}
                                                        << "30.1000000" << "687.6359";
    }

    void storedLineKeepsItsJob()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expenseLine);
        QFETCH(QString, line);
        QFETCH(QStringList, picked);
        QFETCH(QString, norm);
        QFETCH(QString, pay);
        const QStringList before = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key");
        const QStringList resources = storedResources();
        JobsWindow jobs("1", kind, expenseLine);
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow(line);
        const QString storedJob = panel->pnlJob->currentKey();
        const QString volume = panel->edVolume->dbText();
        {
            DialogAnswerer answerer({QMessageBox::No});
            panel->pnlJob->cmbName[picked.size() - 1]->select(picked.last());
            QCOMPARE(answerer.titles, QStringList{"Работа сохранённой строки"});
        }
        QCOMPARE(panel->pnlJob->currentKey(), storedJob);
        QCOMPARE(panel->cmbList->currentCode(), line);

        DialogAnswerer answerer({QMessageBox::Yes});
        panel->pnlJob->cmbName[picked.size() - 1]->select(picked.last());
        QCOMPARE(answerer.titles, QStringList{"Работа сохранённой строки"});
        QCOMPARE(panel->pnlJob->currentKey(), picked.last());
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QCOMPARE(panel->pnlJobLines->tblReference->model()->rowCount(), 0);
        QCOMPARE(panel->edVolume->dbText(), volume);
        QCOMPARE(panel->edNorm->dbText(), norm);
        QCOMPARE(panel->edPrice->dbText(), pay);
        panel->operateSaving();

        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines WHERE line_key <= 2 ORDER BY line_key"), before);
        QCOMPARE(storedResources(), resources);
        const QString added = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
        QCOMPARE(added, QStringLiteral("3"));
        QCOMPARE(storedNumber("job_key", added, 0), picked.last());
        QCOMPARE(storedNumber("norm", added, 7), norm);
        const QString labour = roundNumber(multiplyNumbers(norm, volume, 4), 7);
        QCOMPARE(storedNumber("norm_by", added, 7), labour);
        QCOMPARE(storedNumber("temp_by", added, 4), roundNumber(labour, 4));
        QCOMPARE(storedNumber("price", added, 4), pay);
        // Machines and materials: the new job's unit costs at the house's index 8.55, for the
        // volume.
        const auto forVolume = [&volume](const QString &unitCost) {
            return unitCost.isEmpty() ? unitCost : roundNumber(multiplyNumbers(unitCost, volume, 8), 4);
        };
        QCOMPARE(storedNumber("sum_by_volume", added, 4),
                 forVolume(jobCostAtIndex(picked.last(), "mechanism_exp_sum", "mechanic_exp_sum")));
        QCOMPARE(storedNumber("cost_materials", added, 4), forVolume(jobCostAtIndex(picked.last(), "material_exp_sum")));
        // The sum of the figures stored, as the form computes it when the line is loaded.
        const QString sum = storedNumber("sum_full", added, 2);
        jobs.chooseRow(added);
        panel->SumFullRecalc();
        QCOMPARE(panel->edSumFull->dbText(), sum);
        QVERIFY(sum != storedNumber("sum_full", line, 2));
    }

    // The painting of "Текущий ремонт" (2,5 units, materials 14 195,25 from its two paints)
    // copied with "Скопировать" and taken to 5 units: the copy holds the painting's resources,
    // what was typed in it and its unit costs, so that it comes to what the painting itself
    // comes to at 5 units (materials 28 390,50, sum 201 548,65), also when the 5 units were
    // typed in the painting and copied unsaved, or a paint was chosen in its table. The
    // painting and its paints stay as stored, and the expense line costs both jobs.
    void copyOfAJobIsTheJobAtEveryVolume_data()
    {
        QTest::addColumn<QString>("typedMachines");  // typed and saved in the painting first
        QTest::addColumn<bool>("copiedUnsaved");     // 5 units typed in the painting, then copied
        QTest::addColumn<bool>("paintChosen");       // a paint shown in the resources' edit row
        QTest::addColumn<QString>("machines");       // the copy's at 5 units
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("lineTotal");      // the expense line's: the painting and its copy
        QTest::newRow("as stored") << "" << false << false << "989.6500" << "201548.65" << "302322.98";
        QTest::newRow("5 units typed, copied unsaved")
            << "" << true << false << "989.6500" << "201548.65" << "302322.98";
        QTest::newRow("a paint chosen") << "" << false << true << "989.6500" << "201548.65" << "302322.98";
        QTest::newRow("machines typed") << "1000" << false << false << "1000.0000" << "201559.00" << "302838.50";
    }

    void copyOfAJobIsTheJobAtEveryVolume()
    {
        QFETCH(QString, typedMachines);
        QFETCH(bool, copiedUnsaved);
        QFETCH(bool, paintChosen);
        QFETCH(QString, machines);
        QFETCH(QString, sum);
        QFETCH(QString, lineTotal);
        JobsWindow jobs("1", "const", "3");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("1");
        if (!typedMachines.isEmpty()) {
            enter(panel->edMachines, typedMachines);
            panel->operateSaving();
        }
        const QString painting = QStringLiteral("SELECT * FROM ZV_Work_Plans_Lines WHERE line_key = 1");
        const QString paints = QStringLiteral("SELECT * FROM ZV_Work_Plans_Job_Lines WHERE line_key = 1 ORDER BY 1");
        const QStringList stored = rows(painting);
        const QStringList storedPaints = rows(paints);
        if (copiedUnsaved)
            enter(panel->edVolume, "5");
        if (paintChosen)
            panel->pnlJobLines->cmbList->select(0);
        DialogAnswerer answerer;
        panel->operateCopying();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        const QString copy = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
        QVERIFY(copy != QLatin1String("1"));
        QCOMPARE(panel->cmbList->currentCode(), copy);
        QCOMPARE(panel->pnlJobLines->tblReference->model()->rowCount(), 2);
        if (!copiedUnsaved) {
            enter(panel->edVolume, "5");
            panel->operateSaving();
            QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        }

        QCOMPARE(storedNumber("volume", copy, 4), QStringLiteral("5.0000"));
        QCOMPARE(storedNumber("sum_by_volume", copy, 4), machines);
        QCOMPARE(storedNumber("cost_materials", copy, 4), QStringLiteral("28390.5000"));
        QCOMPARE(storedNumber("sum_full", copy, 2), sum);
        QCOMPARE(storedNumber("machines_typed", copy, 0), typedMachines.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(number(QStringLiteral("SELECT SUM(sum_plan) FROM ZV_Work_Plans_Job_Lines WHERE line_key = %1").arg(copy), 4),
                 QStringLiteral("28390.5000"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE line_key = %1").arg(copy)),
                 QStringLiteral("2"));
        QCOMPARE(rows(painting), stored);
        QCOMPARE(rows(paints), storedPaints);
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2), lineTotal);
    }

    // A paint of the painting copied in its table is a new paint of the painting, saved with
    // it by "Ok": the painting's materials and sum, the expense line's cost and the plan's
    // tariff count it (10 518,75 more), and nothing is stored before "Ok".
    void copyOfAResourceCountsInItsJob()
    {
        JobsWindow jobs("1", "const", "3");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("1");
        const QStringList paints = storedResources();
        panel->pnlJobLines->cmbList->select(0);
        QCOMPARE(panel->pnlJobLines->edSumPlan->dbText(), QStringLiteral("10518.7500"));
        panel->pnlJobLines->operateCopying();
        QCOMPARE(panel->edMaterials->dbText(), QStringLiteral("24714.0000"));
        QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("111293.08"));
        QCOMPARE(storedResources(), paints);
        DialogAnswerer answerer;
        panel->operateSaving();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE line_key = 1"), QStringLiteral("3"));
        QCOMPARE(number("SELECT SUM(sum_plan) FROM ZV_Work_Plans_Job_Lines WHERE line_key = 1", 4),
                 QStringLiteral("24714.0000"));
        QCOMPARE(storedNumber("cost_materials", "1", 4), QStringLiteral("24714.0000"));
        QCOMPARE(storedNumber("sum_full", "1", 2), QStringLiteral("111293.08"));
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 QStringLiteral("111293.08"));
    }

    // A resource typed in the jobs window's edit row and not saved (a new one, or a stored
    // one with another price) is input: Alt+R asks first, "Нет" keeps it, "Да" shows the job
    // as stored.
    void typedResourceAskedBeforeReadingAnew_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("answer");
        QTest::newRow("a new paint, Нет") << false << int(QMessageBox::No);
        QTest::newRow("a new paint, Да") << false << int(QMessageBox::Yes);
        QTest::newRow("a paint's price, Нет") << true << int(QMessageBox::No);
    }

    void typedResourceAskedBeforeReadingAnew()
    {
        QFETCH(bool, stored);
        QFETCH(int, answer);
        JobsWindow jobs("1", "const", "3");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("1");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        const QStringList paints = storedResources();
        if (stored) {
            resources->cmbList->select(0);
            enter(resources->edPrice, "200000");
        } else {
            resources->cmbElementType->select(QStringLiteral("1050"));
            resources->cmbElementKey->select(QStringLiteral("4"));
        }
        const QString element = resources->cmbElementKey->currentCode();
        QVERIFY(!element.isEmpty());
        DialogAnswerer answerer({QMessageBox::StandardButton(answer)});
        panel->edVolume->setFocus();
        QTest::keyClick(panel->edVolume, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        if (answer == QMessageBox::No) {
            QCOMPARE(resources->cmbElementKey->currentCode(), element);
            if (stored)
                QCOMPARE(resources->edPrice->dbText(), QStringLiteral("200000.0000"));
        } else {
            QVERIFY(resources->AllFieldsInLineIsEmpty());
            QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("1"));
        }
        QCOMPARE(storedResources(), paints);
    }

    // A constant line made of its job ("Текущий ремонт") copied with "Скопировать": the copy
    // costs what its own copy of the job costs, also when the job's volume changes there;
    // the copy is shown, and the sums and the plan's tariff count both lines.
    void copyOfAnExpenseLineTakesItsJobs()
    {
        Hosted<PanelWorkPlanConstExps> constant(QStringLiteral("1"), false);
        constant.show("1");
        QSignalSpy sums(constant.panel, SIGNAL(ChangeConstExps(QString, QString, QString, bool)));
        const QAbstractItemModel *list = constant.panel->tblReference->model();
        const int row = modelColumn(list, PlanExpensePanel::KeyColumn).indexOf(QStringLiteral("3"));
        QVERIFY(row >= 0);
        constant.panel->operateSelection(list->index(row, 0));
        DialogAnswerer answerer;
        constant.panel->operateCopying();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        const QString copy = value("SELECT MAX(plan_const_line_key) FROM zv_work_plan_const_exps");
        QCOMPARE(constant.panel->cmbList->currentCode(), copy);
        QCOMPARE(constant.panel->edTotalSum->dbText(), QStringLiteral("100774.33"));
        QVERIFY(!constant.panel->edTotalSum->isEnabled());
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("23.0794"));
        QVERIFY(!sums.isEmpty());
        QCOMPARE(sums.last().at(2).toString(), QStringLiteral("17,0522"));

        JobsWindow jobs("1", "const", copy);
        QCOMPARE(jobs.listKeys().size(), 1);
        jobs.chooseRow(jobs.listKeys().first());
        QCOMPARE(jobs.panel->pnlJobLines->tblReference->model()->rowCount(), 2);
        enter(jobs.panel->edVolume, "5");
        jobs.panel->operateSaving();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        QCOMPARE(number(QStringLiteral("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = %1")
                            .arg(copy),
                        2),
                 QStringLiteral("201548.65"));
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 3", 2),
                 QStringLiteral("100774.33"));
    }

    // A section of the jobs directory picked with a volume, and "Ok": a collection and a
    // norm table picked in the picker or found by "Поиск", and a job that another user made
    // a section meanwhile, are refused with a message, and nothing is stored.
    void sectionIsNoJob_data()
    {
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("childOf");
        QTest::newRow("collection 62") << QStringList{"1", "3"} << QString() << QString();
        QTest::newRow("table 62-01-001") << QStringList{"1", "3", "6"} << QString() << QString();
        QTest::newRow("table 58-01-001 found") << QStringList() << "4" << QString();
        QTest::newRow("job made a section meanwhile") << QStringList{"1", "3", "6", "11"} << QString() << "11";
    }

    void sectionIsNoJob()
    {
        QFETCH(QStringList, levels);
        QFETCH(QString, search);
        QFETCH(QString, childOf);
        const QStringList lines = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key");
        const QStringList resources = storedResources();
        JobsWindow jobs("1", "const", "3");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob(levels);
        if (!search.isEmpty())
            panel->ContextJob(search);
        enter(panel->edNumberOfWorks, "1");
        enter(panel->edVolume, "2.5");
        if (!childOf.isEmpty())
            QVERIFY(exec(QStringLiteral("INSERT INTO zv_jobs (job_key, job_name, job_name_full, hierarchy_key) "
                                        "VALUES (9001, 'Окраска потолков клеевая', 'Окраска потолков клеевая', %1);\n")
                             .arg(childOf)));
        DialogAnswerer answerer;
        panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList{"Выбрана группа работ. Выберите работу внутри группы"});
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key"), lines);
        QCOMPARE(storedResources(), resources);
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QCOMPARE(panel->edVolume->dbText(), QStringLiteral("2.5000"));
    }

    // The roof's defect line (job 58-01-001-01, 1,2): a lorry with a norm (0,61 an
    // 100 m2, 0,732 for the volume, 1 098,00) and a roofer without a norm (26,88 hours,
    // 10 214,40 typed). A volume of 3 typed and left shows the lorry's 1,83 and 2 745,00,
    // which are the line's machines (the roofer details the labour; the job has no
    // materials); Esc shows the row as stored again; nothing is stored while the window is
    // left without "Ok" or by Esc.
    void typedVolumeWaitsForOk()
    {
        const QStringList lines = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key");
        const QStringList resources = storedResources();
        {
            JobsWindow jobs("1", "defect", "1");
            PanelWorkPlanLines *panel = jobs.panel;
            jobs.chooseRow("2");
            enter(panel->edVolume, "3");
            const QAbstractItemModel *shown = panel->pnlJobLines->tblReference->model();
            const int lorry = modelColumn(shown, 1).indexOf(QStringLiteral("3"));
            QVERIFY(lorry >= 0);
            QVERIFY(compareNumbers(cell(shown, lorry, 5), "=", "1.83"));
            QVERIFY(compareNumbers(cell(shown, lorry, 8), "=", "2745"));
            QCOMPARE(panel->edMachines->dbText(), QStringLiteral("2745.0000"));
            QCOMPARE(panel->edMaterials->dbText(), QString());
            QCOMPARE(storedResources(), resources);

            // Esc in the row, answered "Да" to its question, takes back what was typed: the
            // row shows as stored.
            panel->cmbKoefInsurance->cmbComboBox->select(QString());
            panel->edVolume->setFocus();
            {
                DialogAnswerer asked({QMessageBox::Yes});
                QTest::keyClick(panel->edVolume, Qt::Key_Escape);
                QCOMPARE(asked.texts, QStringList{QAbstractBasePanel::clearingQuestion()});
            }
            // The question's box gave the window's activation back.
            QApplication::setActiveWindow(jobs.window);
            QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("2"));
            QCOMPARE(panel->edVolume->dbText(), QStringLiteral("1.2000"));
            QCOMPARE(panel->edMachines->dbText(), QStringLiteral("1098.0000"));
            QCOMPARE(panel->cmbKoefInsurance->cmbComboBox->currentCode(), QStringLiteral("2"));
            QCOMPARE(panel->edInsurance->dbText(), QStringLiteral("494.7600"));
            QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("36358.11"));
            QCOMPARE(storedResources(), resources);
            panel->cmbList->setFocus();
            QTest::keyClick(panel->cmbList, Qt::Key_Escape);
            QCOMPARE(panel->cmbList->currentIndex(), -1);
            QCOMPARE(storedResources(), resources);

            jobs.chooseRow("2");
            enter(panel->edVolume, "3");
        }
        QCOMPARE(storedResources(), resources);
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key"), lines);
    }

    // The same volume and "Ok": the line and its resources are written together, the lorry
    // for the new volume, the roofer with the hours and sum typed for him; the line's
    // machines are the lorry's cost. When a resource cannot be written (another program's
    // trigger refuses it), the line is not written either.
    void typedVolumeStoredWithItsLine_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored") << false;
        QTest::newRow("a resource refused") << true;
    }

    void typedVolumeStoredWithItsLine()
    {
        QFETCH(bool, refused);
        if (refused)
            QVERIFY(refuseUpdates("ZV_Work_Plans_Job_Lines", "Work_Plans_job_line_key", "3"));
        const QStringList lines = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key");
        const QStringList resources = storedResources();
        JobsWindow jobs("1", "defect", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("2");
        enter(panel->edVolume, "3");
        const QString sum = panel->edSumFull->dbText();
        DialogAnswerer answerer;
        panel->operateSaving();
        if (refused) {
            QTRY_COMPARE(answerer.titles, QStringList{"database error"});
            QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key"), lines);
            QCOMPARE(storedResources(), resources);
            QCOMPARE(panel->edVolume->dbText(), QStringLiteral("3.0000"));
            return;
        }
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        QCOMPARE(storedNumber("volume", "2", 4), QStringLiteral("3.0000"));
        QCOMPARE(storedNumber("sum_by_volume", "2", 4), QStringLiteral("2745.0000"));
        QCOMPARE(storedNumber("cost_materials", "2", 4), QString());
        QCOMPARE(storedNumber("sum_full", "2", 2), sum);
        const auto resource = [](const char *column, const char *key, int decimals) {
            return number(QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = %2")
                              .arg(QLatin1String(column), QLatin1String(key)),
                          decimals);
        };
        QCOMPARE(resource("norm_by", "3", 7), QStringLiteral("1.8300000"));
        QCOMPARE(resource("sum_plan", "3", 4), QStringLiteral("2745.0000"));
        QCOMPARE(resource("norm_by", "4", 7), QStringLiteral("26.8800000"));
        QCOMPARE(resource("sum_plan", "4", 4), QStringLiteral("10214.4000"));
        // The other job's resources are as they were.
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Job_Lines WHERE line_key = 1 ORDER BY 1"), resources.mid(0, 2));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanDemo)
#include "tst_db_plandemo.moc"
