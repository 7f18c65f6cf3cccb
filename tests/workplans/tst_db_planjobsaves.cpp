// Saves of a plan's job in "Работы плана работ" that are refused or that keep what the row
// holds: a figure beyond its column, typed or computed, refused in words before anything is
// written; a save the expense line's sum refuses after the job's row was written leaves the
// job as loaded, so that the same Ok with a sound figure stores it; a stored job whose
// record is gone from the jobs directory keeps it and takes its corrections.
#include "planfixtures.h"

#include "dlgworkplanlines.h"
#include "panelhierarchy.h"
#include "panelworkplanlines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"

using namespace PlanFixture;

namespace {

// Job 9 of plan 1 under defect line 4 and under constant line 1 (by `kind`), with job 2 of
// the directory or one gone from it (99); volume 4, time 16,4, pay 80, two works.
QString storedJobSql(const QString &kind, const QString &job)
{
    const QString column = kind == QLatin1String("defect") ? QStringLiteral("plan_defect_line_key")
                                                            : QStringLiteral("plan_const_line_key");
    const QString line = kind == QLatin1String("defect") ? QStringLiteral("4") : QStringLiteral("1");
    return QStringLiteral(
               "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, "
               "work_sum, total_sum, calc_monthes, comment) VALUES (4, 1, 1, 0, 2916.8, 2916.8, 12, '');\n"
               "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, "
               "total_sum, calc_monthes) VALUES (1, 1, 1, 0, 2916.8, 12);\n"
               "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, %1, job_key, volume, norm, norm_by, price, "
               "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, "
               "koeff_insur, koeff_other, machines_typed, materials_typed) VALUES (9, 1, %2, %3, 4, 4.1, 16.4, 80, "
               "24, 8, 6, 25, 2916.8, 2, 16.4, 11, 21, 31, 1, 1);\n")
        .arg(column, line, job);
}

QString storedJob()
{
    return value(QStringLiteral("SELECT job_key, volume, price, sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 9"));
}

} // namespace

class TestPlanJobSaves : public QObject
{
    Q_OBJECT

private slots:
    void init() { PLAN_DB_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    // Figures beyond their columns: the insurance computed from a pay of nine trillion
    // under a coefficient of 1,302 (NUMERIC(17,4)), and the defect line's sum that the
    // job's sum gives (NUMERIC(15,2)) after the job's row was written. Refused in words,
    // nothing stored, the input kept; the same Ok with the pay 500 stores the job.
    void beyondColumn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("largest");
        // SQLite keeps 15 significant digits of NUMERIC(17,4): two decimals of four, and no pay
        // of 17 digits, so that there a pay of a trillion makes the defect line's sum too large.
        QTest::newRow("insurance")
            << "const" << "9000000000000" << "«Страховые взносы» 11 718 000 000 000,0000 больше"
            << QStringLiteral("(%1). Уменьшите объем или цены работы.")
                   .arg(TestDb::isPostgres() ? QStringLiteral("9 999 999 999 999,9999")
                                             : QStringLiteral("9 999 999 999 999,99"));
        QTest::newRow("defect line's sum")
            << "defect" << (TestDb::isPostgres() ? "9999999999999.9999" : "1000000000000")
            << "Сумма строки затрат по дефектам 45" << "(9 999 999 999 999,99). Уменьшите объемы или цены работ.";
    }

    void beyondColumn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pay);
        QFETCH(QString, named);
        QFETCH(QString, largest);
        QVERIFY(exec(storedJobSql(kind, QStringLiteral("2"))
                     + QStringLiteral("INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, "
                                      "koef_name_short) VALUES (24, 'Страховые взносы повышенные', 1.302, "
                                      "'2020-01-01', NULL, 'Страх. выс.');\n")));
        const QString before = storedJob();
        JobsWindow jobs("1", kind, kind == QLatin1String("defect") ? "4" : "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        if (kind == QLatin1String("const"))
            panel->cmbKoefInsurance->cmbComboBox->select(QStringLiteral("24"));
        enter(panel->edPrice, pay);
        const QString shownSum = panel->edSumFull->text();
        {
            DialogAnswerer answerer;
            panel->operateSaving();
            QCOMPARE(answerer.texts.size(), 1);
            const QString text = answerer.texts.first();
            QVERIFY2(text.startsWith(named) && text.endsWith(largest), qPrintable(text));
        }
        QCOMPARE(storedJob(), before);
        QCOMPARE(panel->edSumFull->text(), shownSum);
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));
        enter(panel->edPrice, QStringLiteral("500"));
        DialogAnswerer answerer;
        panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(number("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key = 9", 4), QStringLiteral("500.0000"));
        // And once more, as loaded after that save.
        enter(panel->edPrice, QStringLiteral("600"));
        panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(number("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key = 9", 4), QStringLiteral("600.0000"));
    }

    // A stored job whose record is gone from the directory (job 99): shown marked, its
    // volume corrected and saved keeping the job, nobody blamed; the expense line's sum
    // follows.
    void jobGoneKeepsItsRow()
    {
        QVERIFY(exec(storedJobSql(QStringLiteral("const"), QStringLiteral("99"))));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        QVERIFY(panel->pnlJob->cmbName[0]->showsUnlistedCode() || panel->pnlJob->currentKey() == "99");
        enter(panel->edVolume, QStringLiteral("5"));
        const QString sum = panel->edSumFull->dbText();
        DialogAnswerer answerer;
        panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value("SELECT job_key FROM ZV_Work_Plans_Lines WHERE line_key = 9"), QStringLiteral("99"));
        QCOMPARE(number("SELECT volume FROM ZV_Work_Plans_Lines WHERE line_key = 9", 4), QStringLiteral("5.0000"));
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 9", 2), sum);
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 1", 2), sum);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanJobSaves)
#include "tst_db_planjobsaves.moc"
