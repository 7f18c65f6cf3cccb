// The jobs of a plan's expense line in their window: the job's sum, the norm from the
// job's coefficient, prices from the unit costs and the price index, the pay an hour
// (also of a job without machines), the coefficients of a loaded row kept through load
// and save, another job picked for a loaded row, the kind's own key column, saving a new job,
// deleting with its resources, and the refusal of a save without a job.
#include "peerwrite.h"
#include "searchcancel.h"
#include "planfixtures.h"

#include "dlgworkplanlines.h"
#include "panelhierarchy.h"
#include "panelworkplanlines.h"
#include "panelzvworkplanjoblines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qreferencepanel.h"
#include "qsellineedit.h"

#include <QPointer>
#include <QSignalSpy>

using namespace PlanFixture;

namespace {

// Job 9 of constant line 1 of plan 1 with stored coefficients that are not the defaults
// (13 and 32 are no longer valid at the plan date) and values that the coefficients would
// not give now; its machines typed, its materials its one resource.
const char *const storedJobSql =
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
    "koeff_other, machines_typed, materials_typed) VALUES (9, 1, 1, 2, 4, 4.1, 16.4, 80, 12, 16, 6, 25, 1544, 2, 16.4, "
    "13, 23, 32, 1, 0);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (1, 9, 501, 0.25, 1, 5005, 25, 25);\n";

} // namespace

class TestPlanJobs : public QObject
{
    Q_OBJECT

private slots:
    void init() { PLAN_DB_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    // ((pay + insurance + other) x time + machines + materials) x works, the machines and
    // materials typed for the volume counted once, each product to 4 places, the sum shown
    // and stored with 2. Insurance and other come from the pay through the default
    // coefficients 0.3 and 0.1.
    void jobSum_data()
    {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("machines");
        QTest::addColumn<QString>("materials");
        QTest::addColumn<QString>("works");
        QTest::addColumn<QString>("insurance");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("sum");
        QTest::newRow("whole") << "3" << "100" << "2" << "5" << "20" << "4" << "30.0000" << "10.0000" << "1220.00";
        QTest::newRow("fractions") << "2.5" << "123.4567" << "1.3333" << "10.1" << "0.3333" << "3" << "37.0370"
                                   << "12.3457" << "722.64";
        // The number of works emptied: nothing (which "Ok" refuses).
        QTest::newRow("no works") << "3" << "100" << "2" << "5" << "20" << "" << "30.0000" << "10.0000" << "0.00";
    }

    void jobSum()
    {
        QFETCH(QString, volume);
        QFETCH(QString, pay);
        QFETCH(QString, time);
        QFETCH(QString, machines);
        QFETCH(QString, materials);
        QFETCH(QString, works);
        QFETCH(QString, insurance);
        QFETCH(QString, other);
        QFETCH(QString, sum);
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        enter(panel->edVolume, volume);
        enter(panel->edPrice, pay);
        enter(panel->edTime, time);
        enter(panel->edMachines, machines);
        enter(panel->edMaterials, materials);
        enter(panel->edNumberOfWorks, works);
        QCOMPARE(panel->edInsurance->dbText(), insurance);
        QCOMPARE(panel->edOther->dbText(), other);
        QCOMPARE(panel->edSumFull->dbText(), sum);
    }

    // The insurance coefficient and the labour norm are read from the database as plain
    // numbers on both (SQLite would write a REAL below 0.0001 with an exponent, read as 0):
    // job 3 (wages 120 per unit, so the pay 120 / norm an hour; other 0.1, machines 5,
    // materials 30, no norm coefficient), one work.
    void numbersReadFromTheDatabase_data()
    {
        QTest::addColumn<QString>("koef");
        QTest::addColumn<QString>("norm");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("insurance");
        QTest::addColumn<QString>("normBy");
        QTest::addColumn<QString>("sum");
        // (2 400 000 + 120 + 240 000) x 0.5 + 35 x 10 000
        QTest::newRow("0.00005") << "0.00005" << "0.00005" << "10000" << "2400000.0000" << "120.0000"
                                 << "0.5000000" << "1670060.00";
        // (1 200 000 000 + 1 200 + 120 000 000) x 0.001 + 35 x 10 000
        QTest::newRow("the columns' least") << "0.000001" << "0.0000001" << "10000" << "1200000000.0000"
                                            << "1200.0000" << "0.0010000" << "1670001.20";
        // (80 + 9 876 543 129.876 + 8) x 3 + 35 x 2
        QTest::newRow("large") << "123456789.12345" << "1.5" << "2" << "80.0000" << "9876543129.8760"
                               << "3.0000000" << "29629629723.63";
        // (240 - 120 + 24) x 5 + 35 x 10
        QTest::newRow("negative") << "-0.5" << "0.5" << "10" << "240.0000" << "-120.0000" << "5.0000000"
                                  << "1070.00";
    }

    void numbersReadFromTheDatabase()
    {
        QFETCH(QString, koef);
        QFETCH(QString, norm);
        QFETCH(QString, volume);
        QFETCH(QString, pay);
        QFETCH(QString, insurance);
        QFETCH(QString, normBy);
        QFETCH(QString, sum);
        QVERIFY(exec(QStringLiteral("UPDATE ZV_Koeff SET koef_value = %1 WHERE koef_key = 21;\n"
                                    "UPDATE zv_jobs SET labor_norm = %2 WHERE job_key = 3;\n")
                         .arg(koef, norm)));
        JobsWindow jobs("1", "const", "4");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "3"});
        QCOMPARE(panel->cmbKoefInsurance->cmbComboBox->currentCode(), QStringLiteral("21"));
        QVERIFY2(!panel->cmbKoefInsurance->cmbComboBox->currentText().contains(QLatin1Char('e')),
                 qPrintable(panel->cmbKoefInsurance->cmbComboBox->currentText()));
        QVERIFY2(compareNumbers(panel->baseNorm, "=", norm), qPrintable(panel->baseNorm));
        enter(panel->edNumberOfWorks, "1");
        enter(panel->edVolume, volume);
        QCOMPARE(panel->edPrice->dbText(), pay);
        QCOMPARE(panel->edInsurance->dbText(), insurance);
        QCOMPARE(panel->edNormBy->dbText(), normBy);
        QCOMPARE(panel->edTime->dbText(), roundNumber(normBy, 4));
        QCOMPARE(panel->edSumFull->dbText(), sum);
        panel->operateSaving();
        QCOMPARE(number("SELECT insurance FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4), insurance);
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 1", 2), sum);
    }

    // The job's own coefficient 1.2 scales its norm 2.5 to 3; the volume 10 gives the
    // labour 30 and, on a new row, the time 30. Machines and materials are the job's unit
    // costs, raised by the price index of the plan's house when it has one, for the
    // volume; the pay is its wages of a unit so raised, over the unit's labour norm 2.5,
    // an hour.
    void jobBringsNormAndPrices_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("machines");
        QTest::addColumn<QString>("materials");
        QTest::newRow("no price index") << "1" << "40.0000" << "57.5000" << "201.3000";
        QTest::newRow("index 1.1") << "2" << "44.0000" << "63.3000" << "221.4000";
    }

    void jobBringsNormAndPrices()
    {
        QFETCH(QString, plan);
        QFETCH(QString, pay);
        QFETCH(QString, machines);
        QFETCH(QString, materials);
        JobsWindow jobs(plan, "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "2"});
        QVERIFY(compareNumbers(panel->baseNorm, "=", "2.5"));
        QCOMPARE(panel->cmbKoefNorm->cmbComboBox->currentCode(), QStringLiteral("11"));
        QCOMPARE(panel->edNorm->dbText(), QStringLiteral("3.0000000"));
        QCOMPARE(panel->lblMeasure->text(), QStringLiteral("100 м2"));
        QCOMPARE(panel->edPrice->dbText(), pay);
        QVERIFY(panel->pnlJobLines->isEnabled());

        enter(panel->edVolume, "10");
        QCOMPARE(panel->edNormBy->dbText(), QStringLiteral("30.0000000"));
        QCOMPARE(panel->edTime->dbText(), QStringLiteral("30.0000"));
        QCOMPARE(panel->edMachines->dbText(), machines);
        QCOMPARE(panel->edMaterials->dbText(), materials);
    }

    // A job whose unit is gone shows the unit beside the volume marked, as the jobs
    // directory marks it.
    void goneUnitOfAJobIsMarked()
    {
        TESTDB_EXEC("DELETE FROM zv_Measures WHERE Measure_key = 1;\n");
        JobsWindow jobs("1", "const", "1");
        jobs.pickJob({"1", "2"});
        QCOMPARE(jobs.panel->lblMeasure->text(), QStringLiteral("нет в списке"));
    }

    // A job whose machine columns the directory leaves empty (a job without machines, a
    // "-" of an imported document) brings its pay and machines all the same, an empty part
    // counting as none; a job without any part of the machines has no machines at all: job 2 in plan 2 (index 1.1), labour norm 2.5 (3 with its
    // coefficient), materials 20.125 x 1.1 = 22.14 a unit. Two works of volume 10: time 30;
    // the sum ((pay + 0.3 pay + 0.1 pay) x 30 + (machines + materials) for the volume) x 2.
    void jobWithoutMachines_data()
    {
        QTest::addColumn<QString>("costs"); // worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum as SQL
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("machines");
        QTest::addColumn<QString>("sum");
        // 90.5 x 1.1 / 2.5 = 39.82; (39.82 x 1.4 x 30 + 22.14 x 10) x 2 = (1672.44 + 221.40) x 2
        QTest::newRow("no machines at all") << "90.5, NULL, NULL" << "39.8200" << "" << "3787.68";
        // 15.25 x 1.1 = 16.775, 167.80 for the volume
        QTest::newRow("machines without the operators' wages")
            << "90.5, 15.25, NULL" << "39.8200" << "167.8000" << "4123.28";
        // 9.5 x 1.1 / 2.5 = 4.18; (15.25 - 9.5) x 1.1 = 6.325; (4.18 x 1.4 x 30 + 28.47 x 10) x 2
        QTest::newRow("operators' wages without the workers'") << "NULL, 15.25, 9.5" << "4.1800" << "63.3000"
                                                                << "920.52";
    }

    void jobWithoutMachines()
    {
        QFETCH(QString, costs);
        QFETCH(QString, pay);
        QFETCH(QString, machines);
        QFETCH(QString, sum);
        QVERIFY(exec(QStringLiteral("UPDATE zv_jobs SET (worker_exp_sum, mechanism_exp_sum, mechanic_exp_sum) = "
                                    "(%1) WHERE job_key = 2;\n")
                         .arg(costs)));
        JobsWindow jobs("2", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "2"});
        QCOMPARE(panel->edPrice->dbText(), pay);
        enter(panel->edNumberOfWorks, "2");
        enter(panel->edVolume, "10");
        QCOMPARE(panel->edTime->dbText(), QStringLiteral("30.0000"));
        QCOMPARE(panel->edMachines->dbText(), machines);
        QCOMPARE(panel->edMaterials->dbText(), QStringLiteral("221.4000"));
        QCOMPARE(panel->edSumFull->dbText(), sum);
        panel->operateSaving();
        QCOMPARE(number("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4), pay);
        QCOMPARE(number("SELECT sum_by_volume FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4), machines);
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 1", 2), sum);
        // What the directory leaves empty stays empty.
        QStringList emptyParts;
        for (const QString &part : costs.split(QStringLiteral(", ")))
            emptyParts << (part == QLatin1String("NULL") ? "empty" : "set");
        QCOMPARE(value("SELECT CASE WHEN worker_exp_sum IS NULL THEN 'empty' ELSE 'set' END || '|' || CASE WHEN "
                       "mechanism_exp_sum IS NULL THEN 'empty' ELSE 'set' END || '|' || CASE WHEN mechanic_exp_sum "
                       "IS NULL THEN 'empty' ELSE 'set' END FROM zv_jobs WHERE job_key = 2"),
                 emptyParts.join(QLatin1Char('|')));
    }

    // Only coefficients valid at the plan date are offered, the job's own one besides; the
    // defaults of insurance and other charges are sought by name among the valid ones.
    void coefficientLists()
    {
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        auto codes = [](QPopComboBoxWithRefDialog *combo) {
            QStringList list;
            for (int row = 0; row < combo->cmbComboBox->count(); ++row)
                list << combo->cmbComboBox->codeAt(row);
            list.sort();
            return list;
        };
        QCOMPARE(codes(panel->cmbKoefInsurance), (QStringList{"21", "23"}));
        QCOMPARE(codes(panel->cmbKoefOther), QStringList{"31"});
        QCOMPARE(panel->cmbKoefInsurance->cmbComboBox->currentCode(), QStringLiteral("21"));
        QCOMPARE(panel->cmbKoefOther->cmbComboBox->currentCode(), QStringLiteral("31"));
        QCOMPARE(codes(panel->cmbKoefNorm), (QStringList{"11", "12", "21", "22", "23", "31"}));
        QCOMPARE(panel->cmbKoefNorm->cmbComboBox->currentCode(), QString());
    }

    // On a loaded row a cleared coefficient empties its charge; the pay changed then makes
    // it zero.
    void emptyCoefficient()
    {
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        panel->cmbKoefInsurance->cmbComboBox->select(QString());
        QCOMPARE(panel->edInsurance->dbText(), QString());
        enter(panel->edPrice, "200");
        QCOMPARE(panel->edInsurance->dbText(), QStringLiteral("0.0000"));
        QCOMPARE(panel->edOther->dbText(), QStringLiteral("40.0000"));
    }

    // The "..." of a coefficient opens the coefficients at the chosen one; a coefficient
    // saved there is offered and chosen, and the norm follows it.
    void coefficientBook()
    {
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "2"});
        panel->cmbKoefNorm->pbSelect->click();
        QReferencePanel *book = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Коэффициенты"))
                book = widget->findChild<QReferencePanel *>();
        }
        QVERIFY(book);
        QCOMPARE(book->initialCode, QStringLiteral("11"));
        QVERIFY(exec("INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) "
                     "VALUES (14, 'Коэффициент к норме, стесненность', 2, '2026-01-01', NULL, 'стесн');\n"));
        emit book->rowSaved("14");
        QCOMPARE(panel->cmbKoefNorm->cmbComboBox->currentCode(), QStringLiteral("14"));
        QCOMPARE(panel->edNorm->dbText(), QStringLiteral("5.0000000"));
    }

    // A loaded row keeps its coefficients and the values stored with them, also those no
    // longer valid, and a save without changes writes them back unchanged.
    void storedCoefficientsSurvive()
    {
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        const QStringList before = rows("SELECT * FROM ZV_Work_Plans_Lines WHERE line_key = 9");
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        QCOMPARE(jobs.listKeys(), QStringList{"9"});
        jobs.chooseRow("9");
        QVERIFY(panel->recordLoaded);
        QCOMPARE(panel->cmbKoefNorm->cmbComboBox->currentCode(), QStringLiteral("13"));
        QCOMPARE(panel->cmbKoefInsurance->cmbComboBox->currentCode(), QStringLiteral("23"));
        QCOMPARE(panel->cmbKoefOther->cmbComboBox->currentCode(), QStringLiteral("32"));
        QCOMPARE(panel->edNorm->dbText(), QStringLiteral("4.1000000"));
        QCOMPARE(panel->edInsurance->dbText(), QStringLiteral("12.0000"));
        QCOMPARE(panel->edOther->dbText(), QStringLiteral("16.0000"));
        QCOMPARE(panel->edPrice->dbText(), QStringLiteral("80.0000"));
        QCOMPARE(panel->pnlJobLines->LineKey, QStringLiteral("9"));

        QSignalSpy sums(panel, SIGNAL(JobSumChanged()));
        panel->operateSaving();
        QCOMPARE(sums.count(), 1);
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines WHERE line_key = 9"), before);
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
    }

    // Another job picked for a stored row leaves the row's job as it is. The user agrees to
    // a new line, which takes all the figures of job 3 (its pay 120 / 1.8 an hour and the
    // charges 0.3 and 0.1 of it, machines 5 and materials 30 a unit, its norm 1.8 for the
    // volume 4 of the form, which it keeps for a job of the same unit; two works:
    // ((66.6667 x 0.4 + 66.6667) x 7.2 + 35 x 4) x 2 at the exact rate) and none of its resources, while the stored row keeps its job, figures and
    // resource. Declined, the picker shows the stored row's job again.
    void pickedJobIsANewLine_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::newRow("a new line") << true;
        QTest::newRow("declined") << false;
    }

    void pickedJobIsANewLine()
    {
        QFETCH(bool, agreed);
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        const QStringList before = rows("SELECT * FROM ZV_Work_Plans_Lines WHERE line_key = 9");
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        DialogAnswerer answerer({agreed ? QMessageBox::Yes : QMessageBox::No});
        jobs.pickJob({"1", "3"});
        QCOMPARE(answerer.titles, QStringList{"Работа сохранённой строки"});
        if (!agreed) {
            QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("2"));
            QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
            QCOMPARE(panel->edPrice->dbText(), QStringLiteral("80.0000"));
            QCOMPARE(panel->pnlJobLines->tblReference->model()->rowCount(), 1);
            panel->operateSaving();
            QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key"), before);
            return;
        }
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QCOMPARE(panel->pnlJobLines->tblReference->model()->rowCount(), 0);
        QCOMPARE(panel->edPrice->dbText(), QStringLiteral("66.6667"));
        QCOMPARE(panel->edInsurance->dbText(), QStringLiteral("20.0000"));
        QCOMPARE(panel->edMachines->dbText(), QStringLiteral("20.0000"));
        QCOMPARE(panel->edMaterials->dbText(), QStringLiteral("120.0000"));
        QCOMPARE(panel->edNorm->dbText(), QStringLiteral("1.8000000"));
        QCOMPARE(panel->edNormBy->dbText(), QStringLiteral("7.2000000"));
        QCOMPARE(panel->edTime->dbText(), QStringLiteral("7.2000"));
        QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("1624.00"));
        panel->operateSaving();
        QCOMPARE(rows("SELECT * FROM ZV_Work_Plans_Lines WHERE line_key = 9"), before);
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE line_key = 9"), QStringLiteral("1"));
        QCOMPARE(value("SELECT job_key FROM ZV_Work_Plans_Lines WHERE line_key = 10"), QStringLiteral("3"));
        QCOMPARE(number("SELECT norm_by FROM ZV_Work_Plans_Lines WHERE line_key = 10", 7), QStringLiteral("7.2000000"));
        QCOMPARE(number("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key = 10", 4), QStringLiteral("66.6667"));
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 10", 2), QStringLiteral("1624.00"));
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE line_key = 10"), QStringLiteral("0"));
    }

    // A job saved for a line of one kind is written with that kind's key column only, and
    // the line's list shows it; a new job stays in the form and a second save adds another.
    void newJobOfKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("const") << "const";
        QTest::newRow("defect") << "defect";
        QTest::newRow("manage") << "manage";
    }

    void newJobOfKind()
    {
        QFETCH(QString, kind);
        JobsWindow jobs("1", kind, "4");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "3"});
        enter(panel->edNumberOfWorks, "2");
        enter(panel->edVolume, "10");
        QSignalSpy sums(panel, SIGNAL(JobSumChanged()));
        panel->operateSaving();
        QCOMPARE(sums.count(), 1);
        QCOMPARE(rows("SELECT line_key, Plan_key, plan_const_line_key, plan_defect_line_key, plan_manage_line_key, "
                      "job_key, number_of_works FROM ZV_Work_Plans_Lines"),
                 QStringList{QStringLiteral("1|1|%1|%2|%3|3|2")
                                 .arg(kind == "const" ? "4" : "", kind == "defect" ? "4" : "",
                                      kind == "manage" ? "4" : "")});
        QCOMPARE(jobs.listKeys(), QStringList{"1"});
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QCOMPARE(panel->edVolume->dbText(), QStringLiteral("10.0000"));
        panel->operateSaving();
        QCOMPARE(jobs.listKeys(), (QStringList{"1", "2"}));
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 2", 2),
                 roundNumber(panel->edSumFull->dbText(), 2));
    }

    // A resource in the edit row is saved with its new job. The form then stays a new job:
    // another job picked there shows no resources and its volume concerns none of those
    // saved; emptying a loaded form leaves its resources as they are.
    void resourcesBelongToTheirJob()
    {
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "3"});
        enter(panel->edVolume, "5");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        resources->cmbElementType->select("1050");
        resources->cmbElementKey->select("502");
        enter(resources->edNormBy, "1");
        enter(resources->edPrice, "10");
        panel->operateSaving();
        QCOMPARE(rows("SELECT line_key, element_key FROM ZV_Work_Plans_Job_Lines WHERE line_key = 10"),
                 QStringList{"10|502"});

        jobs.pickJob({"1", "2"});
        QCOMPARE(resources->tblReference->model()->rowCount(), 0);
        enter(panel->edVolume, "20");
        QCOMPARE(number("SELECT norm_by FROM ZV_Work_Plans_Job_Lines WHERE line_key = 10", 7),
                 QStringLiteral("1.0000000"));

        jobs.chooseRow("9");
        panel->cmbList->setFocus();
        QTest::keyClick(panel->cmbList, Qt::Key_Escape);
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        QVERIFY(!panel->recordLoaded);
        QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("0.00"));
        QCOMPARE(number("SELECT norm_by FROM ZV_Work_Plans_Job_Lines WHERE line_key = 9", 7),
                 QStringLiteral("1.0000000"));
    }

    // A resource typed for the job shown, not saved, goes with no other job: another job
    // picked asks whether to drop it; declined, the job and the typed resource stay, and
    // agreed, the new job is saved without it.
    void typedResourceStaysWithItsJob()
    {
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "2"});
        enter(panel->edVolume, "4");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        resources->cmbElementType->select("1050");
        resources->cmbElementKey->select("501");
        enter(resources->edNormBy, "1");
        enter(resources->edPrice, "150.5");
        {
            DialogAnswerer answerer({QMessageBox::No});
            jobs.pickJob({"1", "3"});
            QCOMPARE(answerer.titles, QStringList{"Несохранённая строка"});
            QVERIFY2(answerer.texts.value(0).contains(QStringLiteral("«Краска масляная»")),
                     qPrintable(answerer.texts.value(0)));
        }
        QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("2"));
        QCOMPARE(resources->cmbElementKey->currentCode(), QStringLiteral("501"));
        QCOMPARE(resources->edPrice->dbText(), QStringLiteral("150.5000"));

        DialogAnswerer answerer({QMessageBox::Yes});
        jobs.pickJob({"1", "3"});
        QCOMPARE(answerer.titles, QStringList{"Несохранённая строка"});
        QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("3"));
        QVERIFY(resources->AllFieldsInLineIsEmpty());
        panel->operateSaving();
        QCOMPARE(value("SELECT job_key FROM ZV_Work_Plans_Lines WHERE line_key = 1"), QStringLiteral("3"));
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines"), QStringLiteral("0"));
    }

    // The delete command names the job shown and reports the line's new total whatever
    // the answer; a deleted job takes its resources with it, "Нет" leaves the job shown as
    // it was. Without a stored job it does nothing.
    void deleteReportsSum_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void deleteReportsSum()
    {
        QFETCH(bool, confirm);
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        JobsWindow jobs("1", "const", "1");
        jobs.chooseRow("9");
        QSignalSpy sums(jobs.panel, SIGNAL(JobSumChanged()));
        DialogAnswerer answerer({confirm ? QMessageBox::Yes : QMessageBox::No});
        jobs.panel->operateDeletion();
        QCOMPARE(answerer.texts, QStringList{"Удалить работу «Окраска стен масляной краской» (объем 4, сумма "
                                             "1 544,00 руб.) вместе с её материалами, машинами и персоналом?"});
        QCOMPARE(sums.count(), 1);
        QCOMPARE(jobs.panel->cmbList->currentCode(), confirm ? QString() : QStringLiteral("9"));
        const QString left = confirm ? "0" : "1";
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines"), left);
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines"), left);

        DialogAnswerer none;
        jobs.panel->cmbList->setCurrentIndex(-1);
        jobs.panel->operateDeletion();
        QCOMPARE(none.texts, QStringList());
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines"), left);
    }

    // Without a job nothing is saved.
    void saveWithoutJobRefused()
    {
        JobsWindow jobs("1", "const", "1");
        enter(jobs.panel->edVolume, "3");
        DialogAnswerer answerer;
        jobs.panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList{"Не выбрана работа!"});
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines"), QStringLiteral("0"));
    }

    // Alt+R on a stored job shows what another user stored meanwhile; it asks before
    // dropping input only when something was typed, never about a job shown as loaded.
    void altRAsksOnlyAboutTypedInput_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("nothing typed") << false;
        QTest::newRow("the time typed") << true;
    }

    void altRAsksOnlyAboutTypedInput()
    {
        QFETCH(bool, typed);
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        if (typed)
            enter(panel->edTime, "20");
        QVERIFY(exec(QStringLiteral("UPDATE ZV_Work_Plans_Lines SET temp_by = 17.5 WHERE line_key = 9")));
        DialogAnswerer answerer({QMessageBox::Yes});
        QTest::keyClick(panel->edVolume, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts.size(), typed ? 1 : 0);
        QCOMPARE(panel->edTime->dbText(), QStringLiteral("17.5000"));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
    }

    // A job search cancelled ("Отмена", Esc) changes nothing: a stored job keeps its job, a
    // new one the job picked.
    void cancelledJobSearchChangesNothing_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("escape");
        QTest::newRow("stored job, Отмена") << true << false;
        QTest::newRow("new job, Отмена") << false << false;
        QTest::newRow("new job, Esc") << false << true;
    }

    void cancelledJobSearchChangesNothing()
    {
        QFETCH(bool, stored);
        QFETCH(bool, escape);
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        if (stored)
            jobs.chooseRow("9");
        else
            jobs.pickJob({"1", "3"});
        const QString job = panel->pnlJob->currentKey();
        QVERIFY(!job.isEmpty());
        QVERIFY(SearchCancel::cancel(panel->pbContextSearchJob, escape));
        QCOMPARE(panel->pnlJob->currentKey(), job);
        QCOMPARE(panel->cmbList->currentCode(), stored ? QStringLiteral("9") : QString());
    }

    // A job shown that another user deleted (with its resources): Alt+R says so, naming the
    // job, and the form no longer holds it; "Ok" then stores nothing of it anew.
    void altRTellsAJobDeletedMeanwhile()
    {
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        PEER_WRITE(QStringLiteral("DELETE FROM ZV_Work_Plans_Job_Lines WHERE line_key = 9;\n"
                                  "DELETE FROM ZV_Work_Plans_Lines WHERE line_key = 9"));
        DialogAnswerer answerer;
        QTest::keyClick(panel->edVolume, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts,
                 QStringList{"Запись «Окраска стен масляной краской» удалил другой пользователь."});
        QCOMPARE(panel->cmbList->currentCode(), QString());
        QCOMPARE(jobs.listKeys(), QStringList());
        panel->operateSaving();
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines"), QStringLiteral("0"));
    }

    // A resource of the job shown that another user deleted is named by its element and
    // its job, not by its kind; the job stays shown.
    void altRTellsAResourceDeletedMeanwhile()
    {
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        resources->cmbList->select(QStringLiteral("1"));
        QCOMPARE(resources->cmbList->currentCode(), QStringLiteral("1"));
        PEER_WRITE(QStringLiteral("DELETE FROM ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = 1"));
        DialogAnswerer answerer;
        QTest::keyClick(panel->edVolume, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(answerer.texts, QStringList{"Ресурс «Краска масляная» работы «Окраска стен масляной краской» удалил "
                                             "другой пользователь."});
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
        QCOMPARE(resources->cmbList->currentCode(), QString());
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanJobs)
#include "tst_db_planjobs.moc"
