// The plans of a database made by an earlier release, brought up to date by the program's
// own upgrade (its files and C++ steps): a job's figure that the norms give at no price
// index its house has had was typed by the user, so it is kept, marked as typed and
// named in the notes; a figure left from an earlier index follows the volume at that
// index's unit cost; every figure the upgrade changes is named with its old and new
// value. A database the last release upgraded, whose jobs an earlier rule marked as
// following a unit cost that was typed, gets the same marks. A second run changes
// nothing, and the previous release's demo comes to this release's demo.
#include "planfixtures.h"

#include "database.h"
#include "schemainstaller.h"
#include "schemalevel.h"
#include "schemaupgradesteps.h"

using namespace PlanFixture;

namespace {

// Every stored figure of the plans.
QStringList planRows()
{
    return rows("SELECT line_key, volume, sum_by_volume, cost_materials, sum_full, machines_typed, materials_typed, "
                "unit_machines, unit_materials FROM ZV_Work_Plans_Lines ORDER BY line_key")
           + rows("SELECT plan_const_line_key, total_sum, tariff_sum FROM zv_work_plan_const_exps ORDER BY 1")
           + rows("SELECT plan_defect_line_key, work_sum, total_sum, tariff_sum FROM zv_work_plan_defect_exps "
                  "ORDER BY 1")
           + rows("SELECT plan_manage_line_key, total_sum, tariff_sum FROM zv_work_plan_manage_exps ORDER BY 1")
           + rows("SELECT plan_key, tariff_sum FROM zv_work_plans ORDER BY plan_key");
}

// The rows with their figures as numbers, so that both databases (and a figure stored or
// computed) read alike.
QStringList asNumbers(const QStringList &rows)
{
    QStringList result;
    for (const QString &row : rows) {
        QStringList values = row.split(QLatin1Char('|'));
        for (QString &value : values) {
            if (!value.isEmpty())
                value = roundNumber(value, 7);
        }
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

// The program's upgrade of the test database; the lines its notes show about plans (a
// paragraph that explains remarks leads the first of them, on a line of its own).
bool upgrade(QStringList *notes, QString *error)
{
    SchemaUpgradeReport report;
    const bool upgraded = SchemaInstaller(TestDb::schemaDir(), programUpgradeSteps()).upgradeSchema(mainDatabase, error, &report);
    for (const QString &note : qAsConst(report.notes)) {
        for (const QString &line : note.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("План работ")) || line.startsWith(QStringLiteral("Суммы")))
                *notes << line;
        }
    }
    return upgraded;
}

const char *const painting = "План работ № 1 от 04.12.2026, постоянные затраты «Текущий ремонт», работа 62-01-001-01 "
                             "«Окраска масляными составами ранее окрашенных поверхностей стен», объём 2,5";
const char *const roof = "План работ № 1 от 04.12.2026, затраты по дефектам «Кровельное покрытие: Протечки», работа 58-01-001-01 "
                         "«Разборка покрытий кровель из рулонных материалов», объём 1,2";

} // namespace

class TestPlanTypedUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TestDb::closeMain(); }

    // The previous release's demo plan 1, its painting (2,5 units) with machines of 250 a
    // unit typed, or of 184,74 a unit (the directory's at the index 7,98 of 2024: the plan
    // was priced before the index 8,55 was entered).
    void previousReleaseFiguresJudged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("job");
        QTest::addColumn<QStringList>("notes");
        const QString changed = QStringLiteral(
            "Суммы планов работ ниже обновление посчитало так, как их считает эта версия программы (было → стало; "
            "затраты работы — на её объём):");
        const QString roofChanged =
            QString::fromUtf8(roof)
            + QStringLiteral(": «Эксплуатация машин» 1 691,364 руб. → 1 098,00 руб.; «Затраты на материалы» 11 312,40 "
                             "руб. → без суммы; сумма 50 526,35 руб. → 36 358,11 руб.");
        const QString defectLine = QStringLiteral("План работ № 1 от 04.12.2026, затраты по дефектам «Кровельное покрытие: "
                                                  "Протечки»: стоимость работ 50 526,35 руб. → 36 358,11 руб.; итого "
                                                  "затрат 50 526,35 руб. → 36 358,11 руб.; тариф 1,4671 → 1,0557.");
        QTest::newRow("the demo as it is")
            << QString() << QStringList{"1|2.5|494.825|14195.25|100774.33|0|0|197.93|12013.18"}
            << QStringList{changed,
                           QString::fromUtf8(painting) + QStringLiteral(": сумма 122 067,20 руб. → 100 774,33 руб."),
                           roofChanged,
                           QStringLiteral("План работ № 1 от 04.12.2026, постоянные затраты «Текущий ремонт»: сумма "
                                          "затрат 122 067,20 руб. → 100 774,33 руб.; тариф 3,5443 → 2,9261."),
                           defectLine,
                           QStringLiteral("План работ № 1 от 04.12.2026: тариф 21,1829 → 20,1533.")};
        // (1 208,2 × 71,25 + 625 + 14 195,25) × 1 = 100 904,50.
        QTest::newRow("machines typed")
            << "UPDATE ZV_Work_Plans_Lines SET sum_by_volume = 250 WHERE line_key = 1"
            << QStringList{"1|2.5|625|14195.25|100904.5|1|0|197.93|12013.18"}
            << QStringList{
                   QStringLiteral(
                       "Суммы работ планов ниже не следуют из норм работ при их объёмах ни при одном индексе цен их "
                       "домов: прежняя версия программы не записывала, что они введены пользователем. Они оставлены, "
                       "как записаны, отмечены как введённые и при изменении объёма не пересчитываются. Проверьте их "
                       "в окне «Работы плана работ» («Операции» → «Планы работ» → вкладка «Состав» → вкладка затрат → "
                       "двойной щелчок по строке затрат); сумма, стёртая в поле и сохранённая кнопкой «Ok», снова "
                       "считается по нормам."),
                   QString::fromUtf8(painting)
                       + QStringLiteral(": «Эксплуатация машин» 625,00 руб. (по нормам — 494,825 руб.)."),
                   changed,
                   QString::fromUtf8(painting) + QStringLiteral(": сумма 122 067,20 руб. → 100 904,50 руб."), roofChanged,
                   QStringLiteral("План работ № 1 от 04.12.2026, постоянные затраты «Текущий ремонт»: сумма затрат "
                                  "122 067,20 руб. → 100 904,50 руб.; тариф 3,5443 → 2,9299."),
                   defectLine, QStringLiteral("План работ № 1 от 04.12.2026: тариф 21,1829 → 20,1571.")};
        // (1 208,2 × 71,25 + 461,85 + 14 195,25) × 1 = 100 741,35.
        QTest::newRow("machines of an earlier index")
            << "UPDATE ZV_Work_Plans_Lines SET sum_by_volume = 184.74 WHERE line_key = 1"
            << QStringList{"1|2.5|461.85|14195.25|100741.35|0|0|184.74|12013.18"}
            << QStringList{changed,
                           QString::fromUtf8(painting) + QStringLiteral(": сумма 122 067,20 руб. → 100 741,35 руб."),
                           roofChanged,
                           QStringLiteral("План работ № 1 от 04.12.2026, постоянные затраты «Текущий ремонт»: сумма "
                                          "затрат 122 067,20 руб. → 100 741,35 руб.; тариф 3,5443 → 2,9251."),
                           defectLine, QStringLiteral("План работ № 1 от 04.12.2026: тариф 21,1829 → 20,1523.")};
    }

    void previousReleaseFiguresJudged()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, job);
        QFETCH(QStringList, notes);
        // This release's demo, for the plans the upgrade is to come to.
        TESTDB_OPEN_DEMO();
        const QStringList demo = asNumbers(planRows());
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        if (!change.isEmpty())
            TESTDB_EXEC(change + QStringLiteral(";\n"));
        QStringList told;
        QString error;
        QVERIFY2(upgrade(&told, &error), qPrintable(error));
        QCOMPARE(told, notes);
        const QStringList upgraded = asNumbers(planRows());
        QCOMPARE(upgraded.mid(0, 1), asNumbers(job));
        if (change.isEmpty())
            QCOMPARE(upgraded, demo);
        // The upgrade run again from the last released level changes nothing and names
        // nothing.
        QVERIFY2(SchemaLevel::record(mainDatabase, 13, &error), qPrintable(error));
        told.clear();
        QVERIFY2(upgrade(&told, &error), qPrintable(error));
        QCOMPARE(told, QStringList());
        QCOMPARE(asNumbers(planRows()), upgraded);
    }

    // A database the last release upgraded: the painting's machines typed as 250 a unit in
    // the release before were marked as following that unit cost, 625 for its 2,5 units.
    // Marked as typed now, named, no figure changed. A job of plan 2 that follows the unit
    // costs of the index 7,98 stays so.
    void lastReleaseTypedFiguresMarked()
    {
        TESTDB_OPEN_LAST_RELEASE(true);
        // (1 208,2 × 71,25 + 625 + 14 195,25) × 1; (1 208,2 × 67,2 + 184,74 × 2 + 11 683,52 × 2) × 1.
        TESTDB_EXEC("UPDATE ZV_Work_Plans_Lines SET sum_by_volume = 625, unit_machines = 250, sum_full = 100904.50 "
                    "WHERE line_key = 1;\n"
                    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, "
                    "norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, "
                    "temp_by, koeff_norm, koeff_insur, koeff_other, machines_typed, materials_typed, unit_machines, "
                    "unit_materials) VALUES (3, 2, 4, 11, 2, 33.6, 67.2, 350, 455.7, 402.5, 369.48, 23367.04, "
                    "104927.56, 1, 67.2, 8, 2, 4, 0, 0, 184.74, 11683.52);\n");
        const QStringList before = asNumbers(planRows());
        QStringList told;
        QString error;
        QVERIFY2(upgrade(&told, &error), qPrintable(error));
        QCOMPARE(told,
                 (QStringList{QStringLiteral("Суммы работ планов ниже прежние версии программы сочли посчитанными по "
                                             "нормам, хотя справочник работ не даёт их цену за единицу ни при одном "
                                             "индексе цен их домов: они введены пользователем. Теперь они отмечены как "
                                             "введённые: остаются, как записаны, и при изменении объёма не "
                                             "пересчитываются. Проверьте их в окне «Работы плана работ» («Операции» → "
                                             "«Планы работ» → вкладка «Состав» → вкладка затрат → двойной щелчок по "
                                             "строке затрат); сумма, стёртая в поле и сохранённая кнопкой «Ok», снова "
                                             "считается по нормам."),
                              QString::fromUtf8(painting)
                                  + QStringLiteral(": «Эксплуатация машин» 625,00 руб. (по нормам — 494,825 руб.), "
                                                   "250,00 руб. за единицу.")}));
        QStringList marked = before;
        marked[0] = asNumbers({"1|2.5|625|14195.25|100904.5|1|0|250|12013.18"}).first();
        QCOMPARE(asNumbers(planRows()), marked);

        // What the notes promise: the volume of the job changed in «Работы плана работ»
        // keeps the typed machines; its materials follow their resources.
        JobsWindow jobs(QStringLiteral("1"), QStringLiteral("const"), QStringLiteral("3"));
        jobs.chooseRow(QStringLiteral("1"));
        enter(jobs.panel->edVolume, QStringLiteral("5"));
        DialogAnswerer answerer;
        jobs.panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(asNumbers(rows("SELECT sum_by_volume, cost_materials, machines_typed FROM ZV_Work_Plans_Lines WHERE "
                                "line_key = 1")),
                 asNumbers({"625|28390.5|1"}));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanTypedUpgrade)
#include "tst_db_plantypedupgrade.moc"
