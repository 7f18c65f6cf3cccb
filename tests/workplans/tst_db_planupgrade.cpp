// A database made by the previous release (its schema and demo rows), with jobs of plans as
// that release stored them: machines a unit cost, materials the cost of every resource
// (machines and personnel included) or a unit cost, sums made of those. The upgrade files
// and the plan-cost step bring every job to what this release stores for it, the lines'
// costs and the plans' tariffs with them; a figure that cannot be figured again is kept and
// named; a second run changes nothing.
#include "planfixtures.h"

#include "database.h"
#include "maintransaction.h"
#include "planupgrade.h"
#include "schemainstaller.h"

#include <QSqlError>

using namespace PlanFixture;

namespace {

// Plan 2's constant line 4 costed from jobs as the previous release stored them:
// - line 3: 58-01-001-02 without resources, its machines 1 687,34 a unit (the directory's
//   197,35 at the index 8,55);
// - line 4: 58-04-001-01 with a lorry of 2 190,00 and a roofer of 24 080,00, whose
//   materials were both of them;
// - line 5: 62-01-001-02, its machines typed as 123,4567 a unit, its materials the
//   directory's 12 518,06 a unit, two works;
// - line 6: 62-01-001-02 at 4 units whose machines and materials for its volume, 593,79
//   and 37 554,18, are the directory's costs of 3 units (figures of an earlier volume kept).
const char *const previousReleaseJobs =
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
    "koeff_other) VALUES (3, 2, 4, 8, 2.0000, 30.1000000, 60.2000000, 687.6359, 895.3019, 790.7813, 1687.3400, NULL, "
    "146000.00, 1, 60.2000, 8, 2, 4);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
    "koeff_other) VALUES (4, 2, 4, 9, 0.2000, 61.8000000, 12.3600000, 380.0000, 494.7600, 437.0000, 2244.8000, "
    "26270.0000, 21000.00, 1, 12.3600, 8, 2, 4);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (5, 4, 7, 1.1200000, 0.2240000, 5010, 2190.0000, 9776.7857);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (6, 4, 12, NULL, 12.3600000, 5009, 24080.0000, 1948.2201);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
    "koeff_other) VALUES (5, 2, 4, 11, 2.0000, 33.6000000, 67.2000000, 350.0000, 455.7000, 402.5000, 123.4567, "
    "12518.0600, 110000.00, 2, 67.2000, 8, 2, 4);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
    "koeff_other) VALUES (6, 2, 4, 11, 4.0000, 33.6000000, 134.4000000, 350.0000, 455.7000, 402.5000, 148.4475, "
    "9388.5450, 200000.00, 1, 134.4000, 8, 2, 4);\n";

const char *const jobFigures = "SELECT line_key, sum_by_volume, cost_materials, sum_full, machines_typed, "
                               "materials_typed, unit_machines, unit_materials FROM ZV_Work_Plans_Lines ORDER BY line_key";

// Every stored figure of the plans, to see that nothing changed.
QStringList everything()
{
    return rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key")
           + rows("SELECT * FROM zv_work_plan_const_exps ORDER BY plan_const_line_key")
           + rows("SELECT * FROM zv_work_plan_defect_exps ORDER BY plan_defect_line_key")
           + rows("SELECT * FROM zv_work_plan_manage_exps ORDER BY plan_manage_line_key")
           + rows("SELECT plan_key, tariff_sum FROM zv_work_plans ORDER BY plan_key");
}

// The step in a transaction of its own, as the upgrade runs it after its file.
bool runStep(QStringList *notes, QString *error)
{
    QSqlDatabase main = db();
    QSqlError begun;
    if (!MainTransaction::beginOn(main, &begun)) {
        *error = begun.text();
        return false;
    }
    if (!upgradeStoredPlanLines(main, notes, error)) {
        main.rollback();
        return false;
    }
    return main.commit();
}

// The job's figures rounded to their columns' places, so that both databases read alike.
QStringList roundedFigures()
{
    QStringList result;
    for (const QString &row : rows(QString::fromLatin1(jobFigures))) {
        QStringList values = row.split(QLatin1Char('|'));
        for (int column = 1; column < values.size(); ++column) {
            const int decimals = column == 3 ? 2 : column == 4 || column == 5 ? 0 : 4;
            if (!values.at(column).isEmpty())
                values[column] = roundNumber(values.at(column), decimals);
        }
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

} // namespace

class TestPlanUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        QVERIFY(exec(QString::fromUtf8(previousReleaseJobs)));
        QString error;
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
    }
    void cleanup() { TestDb::closeMain(); }

    // The upgrade files make a job's machines the cost of its volume, and its materials
    // without resources too; the materials of a job with resources were its resources' cost
    // already.
    void costsBecomeThoseOfTheVolume()
    {
        QCOMPARE(number("SELECT sum_by_volume FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4), QStringLiteral("494.8250"));
        QCOMPARE(number("SELECT sum_by_volume FROM ZV_Work_Plans_Lines WHERE line_key = 3", 4), QStringLiteral("3374.6800"));
        QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key = 5", 4), QStringLiteral("25036.1200"));
        QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key = 4", 4), QStringLiteral("26270.0000"));
        // The sums stay as stored until the step figures them.
        QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 1", 2), QStringLiteral("122067.20"));
    }

    // After the step every job holds what this release stores for it: the demo plan's two
    // jobs as this release's demo stores them, machines and personnel no materials, the
    // figures of lines 5 and 6 that the norms do not give kept; the notes say so, with
    // what the norms give, and where the user finds them, and name every figure changed
    // with its old and new value. Each line's cost is the sum of its jobs and each plan's
    // tariff the sum of its lines'.
    void jobsHoldWhatThisReleaseStores()
    {
        QStringList notes;
        QString error;
        QVERIFY2(runStep(&notes, &error), qPrintable(error));
        QCOMPARE(roundedFigures(),
                 (QStringList{"1|494.8250|14195.2500|100774.33|0|0|197.9300|12013.1800",
                              "2|1098.0000||36358.11|0|0|1409.4700|",
                              "3|3374.6800||146272.57|0|0|1687.3400|",
                              // 79 648,81 a unit of its directory's materials for 0,2.
                              "4|2190.0000|15929.7620|34333.12|0|0|2244.8000|79648.8100",
                              "5|246.9134|25036.1200|212948.15|1|0|197.9300|12518.0600",
                              // (1 208,2 × 134,4 + 593,79 + 37 554,18) × 1.
                              "6|593.7900|37554.1800|200530.05|1|1|197.9300|12518.0600"}));
        const QString job = QStringLiteral("План работ № 2 от 10.12.2026, постоянные затраты «Уборка лестничных "
                                           "клеток», работа 62-01-001-02 «Окраска масляными составами ранее "
                                           "окрашенных поверхностей потолков»");
        const QString plan1 = QStringLiteral("План работ № 1 от 04.12.2026, ");
        const QString plan2 = QStringLiteral("План работ № 2 от 10.12.2026, постоянные затраты «Уборка лестничных "
                                             "клеток»");
        // Each note is a remark; the paragraph that explains a group of them leads its first.
        QCOMPARE(notes,
                 (QStringList{
                     "Суммы работ планов ниже не следуют из норм работ при их объёмах ни при одном индексе цен их "
                     "домов: прежняя версия программы не записывала, что они введены пользователем. Они оставлены, как "
                     "записаны, отмечены как введённые и при изменении объёма не пересчитываются. Проверьте их в окне "
                     "«Работы плана работ» («Операции» → «Планы работ» → вкладка «Состав» → вкладка затрат → двойной "
                     "щелчок по строке затрат); сумма, стёртая в поле и сохранённая кнопкой «Ok», снова считается по "
                     "нормам.\n"
                         + job + QStringLiteral(", объём 2: «Эксплуатация машин» 246,9134 руб. (по нормам — 395,86 руб.)."),
                     job + QStringLiteral(", объём 4: «Эксплуатация машин» 593,79 руб. (по нормам — 791,72 руб.); "
                                          "«Затраты на материалы» 37 554,18 руб. (по нормам — 50 072,24 "
                                          "руб.)."),
                     // Every figure the step changed, with its old and new value.
                     "Суммы планов работ ниже обновление посчитало так, как их считает эта версия программы (было → "
                     "стало; затраты работы — на её объём):\n"
                         + plan1 + QStringLiteral("постоянные затраты «Текущий ремонт», работа 62-01-001-01 «Окраска "
                                            "масляными составами ранее окрашенных поверхностей стен», объём 2,5: сумма "
                                            "122 067,20 руб. → 100 774,33 руб."),
                     plan1 + QStringLiteral("затраты по дефектам «Кровельное покрытие: Протечки», работа 58-01-001-01 "
                                            "«Разборка покрытий кровель из рулонных материалов», объём 1,2: "
                                            "«Эксплуатация машин» 1 691,364 руб. → 1 098,00 руб.; «Затраты на "
                                            "материалы» 11 312,40 руб. → без суммы; сумма 50 526,35 руб. → 36 358,11 "
                                            "руб."),
                     plan2 + QStringLiteral(", работа 58-01-001-02 «Разборка покрытий кровель из листовой стали», "
                                            "объём 2: сумма 146 000,00 руб. → 146 272,57 руб."),
                     plan2 + QStringLiteral(", работа 58-04-001-01 «Смена обделок из листовой стали (брандмауэров и "
                                            "парапетов) без покрытия», объём 0,2: «Эксплуатация машин» 448,96 руб. → "
                                            "2 190,00 руб.; «Затраты на материалы» 26 270,00 руб. → 15 929,762 руб.; "
                                            "сумма 21 000,00 руб. → 34 333,12 руб."),
                     job + QStringLiteral(", объём 2: сумма 110 000,00 руб. → 212 948,15 руб."),
                     job + QStringLiteral(", объём 4: сумма 200 000,00 руб. → 200 530,05 руб."),
                     plan1 + QStringLiteral("постоянные затраты «Текущий ремонт»: сумма затрат 122 067,20 руб. → "
                                            "100 774,33 руб.; тариф 3,5443 → 2,9261."),
                     plan1 + QStringLiteral("затраты по дефектам «Кровельное покрытие: Протечки»: стоимость работ "
                                            "50 526,35 руб. → 36 358,11 руб.; итого затрат 50 526,35 руб. → 36 358,11 "
                                            "руб.; тариф 1,4671 → 1,0557."),
                     "План работ № 1 от 04.12.2026: тариф 21,1829 → 20,1533.",
                     plan2 + QStringLiteral(": сумма затрат 29 704,50 руб. → 594 083,89 руб.; тариф 1,2500 → "
                                            "24,9997."),
                     "План работ № 2 от 10.12.2026: тариф 1,2500 → 24,9997."}));

        // The lines' costs and tariffs at the houses' areas, the plans' tariffs the sums.
        for (const char *plan : {"1", "2"}) {
            const QString area = value(QStringLiteral("SELECT area FROM house_additions A JOIN zv_work_plans P ON "
                                                      "P.house_code = A.house_code WHERE P.plan_key = %1 ORDER BY "
                                                      "coalesce(current_year, 0) DESC, addition_code DESC")
                                           .arg(QLatin1String(plan)));
            QString sum = QStringLiteral("0");
            for (const char *kind : {"const", "defect", "manage"}) {
                const QStringList lines = rows(
                    QStringLiteral("SELECT E.total_sum, E.calc_monthes, E.tariff_sum, (SELECT SUM(sum_full) FROM "
                                   "ZV_Work_Plans_Lines PL WHERE PL.plan_%1_line_key = E.plan_%1_line_key) FROM "
                                   "zv_work_plan_%1_exps E WHERE E.plan_key = %2")
                        .arg(QLatin1String(kind), QLatin1String(plan)));
                for (const QString &line : lines) {
                    const QStringList values = line.split(QLatin1Char('|'));
                    if (!values.at(3).isEmpty())
                        QVERIFY2(compareNumbers(values.at(0), "=", values.at(3)), qPrintable(line));
                    const QString tariff =
                        roundNumber(divideNumbers(values.at(0), multiplyNumbers(area, values.at(1), 2)), 4);
                    QVERIFY2(compareNumbers(values.at(2), "=", tariff), qPrintable(line + " / " + tariff));
                    sum = addNumbers(sum, tariff);
                }
            }
            QCOMPARE(number(QStringLiteral("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = %1")
                                .arg(QLatin1String(plan)),
                            4),
                     roundNumber(sum, 4));
        }
        // This release's demo plan: 20,1533 with the two jobs figured so.
        QCOMPARE(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 1", 4), QStringLiteral("20.1533"));

        // A second run changes nothing and names nothing.
        const QStringList upgraded = everything();
        notes.clear();
        QVERIFY2(runStep(&notes, &error), qPrintable(error));
        QCOMPARE(notes, QStringList());
        QCOMPARE(everything(), upgraded);

        // What the notes tell the user to do: the kept figures emptied in «Работы плана
        // работ» and saved follow the norms at the job's volume again, and the plan's tariff
        // with them.
        const QString tariff = number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2", 4);
        JobsWindow jobs(QStringLiteral("2"), QStringLiteral("const"), QStringLiteral("4"));
        jobs.chooseRow(QStringLiteral("6"));
        enter(jobs.panel->edMachines, QString());
        enter(jobs.panel->edMaterials, QString());
        DialogAnswerer answerer;
        jobs.panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
        // 197,93 and 12 518,06 a unit for 4: (1 208,2 × 134,4 + 791,72 + 50 072,24) × 1.
        QCOMPARE(roundedFigures().value(5), QStringLiteral("6|791.7200|50072.2400|213246.04|0|0|197.9300|12518.0600"));
        QVERIFY(compareNumbers(number("SELECT tariff_sum FROM zv_work_plans WHERE plan_key = 2", 4), ">", tariff));
    }

    // Each upgraded job as its form stores it: its volume typed again and saved, nothing of
    // the job, its line or its plan changes.
    void formStoresTheSame_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expenseLine");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("volume");
        QTest::newRow("painting with materials") << "1" << "const" << "3" << "1" << "2.5";
        QTest::newRow("roof with a lorry and a roofer") << "1" << "defect" << "1" << "2" << "1.2";
        QTest::newRow("without resources") << "2" << "const" << "4" << "3" << "2";
        QTest::newRow("a machine and a person") << "2" << "const" << "4" << "4" << "0.2";
        QTest::newRow("typed machines") << "2" << "const" << "4" << "5" << "2";
    }

    void formStoresTheSame()
    {
        QFETCH(QString, plan);
        QFETCH(QString, kind);
        QFETCH(QString, expenseLine);
        QFETCH(QString, line);
        QFETCH(QString, volume);
        QStringList notes;
        QString error;
        QVERIFY2(runStep(&notes, &error), qPrintable(error));
        const QStringList upgraded = everything();
        JobsWindow jobs(plan, kind, expenseLine);
        jobs.chooseRow(line);
        enter(jobs.panel->edVolume, volume);
        DialogAnswerer answerer;
        jobs.panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(everything(), upgraded);
    }

    // A job the step cannot write for a reason of no kind the upgrade knows: its work named
    // and the database's text kept for the support staff, nothing changed.
    void failureIsToldAndChangesNothing()
    {
        QVERIFY(refuseUpdates(QStringLiteral("ZV_Work_Plans_Lines"), QStringLiteral("line_key"), QStringLiteral("3")));
        const QStringList before = everything();
        QStringList notes;
        QString error;
        QVERIFY(!runStep(&notes, &error));
        QVERIFY2(error.startsWith(QStringLiteral("обновление остановила ошибка базы данных в «пересчёт работ планов "
                                                 "работ: работа не записана». Сообщите о ней в службу поддержки: ")),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("refused by the test")), qPrintable(error));
        QCOMPARE(everything(), before);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanUpgrade)
#include "tst_db_planupgrade.moc"
