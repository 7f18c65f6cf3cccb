// A database made before an estimate line recorded which of its costs the user typed: the
// upgrade gives its lines the marks, leaves every stored figure as it is, and changes
// nothing when it runs again; the lines tab then loads and saves such a line.
//
// Lines of the previous release are judged by what they hold: a cost that is not the jobs
// directory's at the estimate's index is kept as the user's and named in the notes, so
// that moving the estimate to another index and choosing «Пересчитать» keeps it. A
// database the last release already upgraded keeps the marks its lines carry.
#include "smetadock.h"

#include "panelperiodedit.h"
#include "schemainstaller.h"
#include "schemalevel.h"
#include "schemaupgradesteps.h"

using SmetaTest::SmetaDock;

namespace {

// Estimate 1 (house 1, index 1,50 in 2026, 2,00 from 2027) holds, besides the fixture's line
// 1 (every cost the directory's):
// - line 2: KR-1, its wages typed as 99 (the directory's 75,00);
// - line 3: OK-2, volume 2, its materials 33,33 from the calculator (the directory's 75,00);
// - line 4: NL-5, whose machine operators' wages the directory leaves empty: the previous
//   release took its wages and machines for none (0,00), this release's directory gives
//   60,00 and 45,00; neither was typed.
const char *const earlierLines =
    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, measure_key, direct_exp_sum, worker_exp_sum, "
    "mechanism_exp_sum, mechanic_exp_sum, material_exp_sum, koeff_overhead, koeff_profit) VALUES (5, 'Смена "
    "покрытия', 'NL-5', 1, 90.00, 40.00, 30.00, NULL, 20.00, 1, 2);\n"
    "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (3, 20001, '2027-01-01', 2.0);\n"
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, "
    "mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES "
    "(2, 1, 1, 1, 307.50, 159.00, 99.00, 30.00, 30.00, 0.9, 89.10, 0.6, 59.40, 307.50);\n"
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, "
    "mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES "
    "(3, 1, 2, 2, 368.21, 183.33, 127.50, 22.50, 33.33, 0.95, 121.13, 0.5, 63.75, 736.42);\n"
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, "
    "mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES "
    "(4, 1, 5, 1, 135.00, 135.00, 0.00, 0.00, 30.00, 0.9, 0.00, 0.6, 0.00, 135.00);\n";

const char *const typedMarks =
    "SELECT smeta_line_key, wage_typed, mechanic_exp_typed, material_exp_typed FROM zv_Smeta_Lines ORDER BY 1";
const char *const lineFigures =
    "SELECT smeta_line_key, volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, "
    "overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum FROM zv_Smeta_Lines ORDER BY 1";

// The program's upgrade of the test database; the notes of the estimates.
bool upgrade(QStringList *notes, QString *error)
{
    SchemaUpgradeReport report;
    const bool upgraded =
        SchemaInstaller(TestDb::schemaDir(), programUpgradeSteps()).upgradeSchema(mainDatabase, error, &report);
    for (const QString &note : qAsConst(report.notes)) {
        if (note.startsWith(QStringLiteral("Смета")))
            *notes << note;
    }
    return upgraded;
}

// Figures of the rows compared as numbers: both databases write them in their own way.
void compareFigures(const QStringList &actual, const QStringList &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int row = 0; row < actual.size(); ++row) {
        const QStringList a = actual.at(row).split(QLatin1Char('|'));
        const QStringList e = expected.at(row).split(QLatin1Char('|'));
        QCOMPARE(a.size(), e.size());
        for (int i = 0; i < a.size(); ++i)
            QCOMPARE_NUMBER(a.at(i), e.at(i));
    }
}

} // namespace

class TestSmetaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void cleanup() { TestDb::closeMain(); }

    // The previous release's lines get marks that say which of their costs the directory
    // gives at no index of the house, named in the notes; so do the lines of a database the
    // last release upgraded from level 12, whose marks were all taken for the job's. No
    // figure changes, and a second upgrade changes nothing.
    void earlierLinesJudgedByWhatTheyHold_data()
    {
        QTest::addColumn<bool>("previousRelease");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("before");
        const QStringList marks{"1|0|0|0", "2|1|0|0", "3|0|0|1", "4|0|0|0"};
        const QStringList notes{
            "Смета № 1 от 05.12.2026 (ул. Заречная д. 1), строка 2, работа KR-1 «Ремонт кровли» («Операции» → «Сметы», "
            "вкладка «Состав»): «ФОТ» 99,00 руб. — затраты, которые справочник работ не даёт ни при одном индексе цен "
            "дома (при индексе 1,50 он даёт 75,00 руб.): они сочтены введёнными вручную и при пересчёте сметы по "
            "другому индексу останутся как есть.",
            "Смета № 1 от 05.12.2026 (ул. Заречная д. 1), строка 3, работа OK-2 «Окраска стен» («Операции» → «Сметы», "
            "вкладка «Состав»): «Стоимость материалов» 33,33 руб. — затраты, которые справочник работ не даёт ни при "
            "одном индексе цен дома (при индексе 1,50 он даёт 75,00 руб.): они сочтены введёнными вручную и при "
            "пересчёте сметы по другому индексу останутся как есть."};
        QTest::newRow("made by the previous release") << true << marks << notes << QString();
        QTest::newRow("upgraded by the last release from level 12") << false << marks << notes << QString();
        // Line 1 of a job deleted since: left as it is, and counted as the lines tab shows it.
        QTest::newRow("line 1 of a job gone") << true << marks << notes
                                              << "UPDATE zv_Smeta_Lines SET job_key = 999999 WHERE smeta_line_key = 1";
    }

    void earlierLinesJudgedByWhatTheyHold()
    {
        QFETCH(bool, previousRelease);
        QFETCH(QStringList, marks);
        QFETCH(QStringList, notes);
        QFETCH(QString, before);
        if (previousRelease) {
            TESTDB_OPEN_PREVIOUS_RELEASE(false);
        } else {
            TESTDB_OPEN();
        }
        TESTDB_EXEC(SmetaTest::fixtureSql());
        TESTDB_EXEC(QString::fromUtf8(earlierLines));
        if (!before.isEmpty())
            TESTDB_EXEC(before + QStringLiteral(";\n"));
        if (!previousRelease) {
            QString error;
            QVERIFY2(SchemaLevel::record(mainDatabase, 12, &error), qPrintable(error));
        }
        const QStringList figures = SmetaTest::rows(QString::fromLatin1(lineFigures));
        for (int run = 0; run < 2; ++run) {
            QStringList told;
            QString error;
            QVERIFY2(upgrade(&told, &error), qPrintable(error));
            QCOMPARE(told, run == 0 ? notes : QStringList());
            QCOMPARE(SmetaTest::rows(QString::fromLatin1(typedMarks)), marks);
            QCOMPARE(SmetaTest::rows(QString::fromLatin1(lineFigures)), figures);
        }
    }

    // An estimate whose house is gone: its lines are judged against every index stored (the
    // house's own cannot be told), so that those priced at 1,50 keep their marks and the
    // estimate records 1,50; the notes name it with its house marked, as its window lists it.
    void estimateOfAHouseGone()
    {
        TESTDB_OPEN_PREVIOUS_RELEASE(false);
        TESTDB_EXEC(SmetaTest::fixtureSql());
        TESTDB_EXEC(QString::fromUtf8(earlierLines));
        TESTDB_EXEC(QStringLiteral("DELETE FROM houses WHERE house_code = 1;\n"));
        QStringList told;
        QString error;
        QVERIFY2(upgrade(&told, &error), qPrintable(error));
        QCOMPARE(told.size(), 2);
        QVERIFY2(told.at(0).startsWith(QStringLiteral("Смета № 1 от 05.12.2026 (нет в списке), строка 2, работа KR-1 "
                                                      "«Ремонт кровли» («Операции» → «Сметы», вкладка «Состав»): «ФОТ» "
                                                      "99,00 руб.")),
                 qPrintable(told.at(0)));
        QVERIFY2(told.at(1).startsWith(QStringLiteral("Смета № 1 от 05.12.2026 (нет в списке), строка 3")),
                 qPrintable(told.at(1)));
        QCOMPARE(SmetaTest::rows(QString::fromLatin1(typedMarks)),
                 (QStringList{"1|0|0|0", "2|1|0|0", "3|0|0|1", "4|0|0|0"}));
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT price_index FROM zv_Smeta WHERE Smeta_key = 1")).value(0),
                        QStringLiteral("1.5"));
    }

    // A database of the last release (level 13) whose lines carry marks of other lines: the
    // wages of estimate 2's first line and the materials of estimate 3's first line marked
    // typed though they are the directory's at the index 8,55; the wages typed as
    // 25 000,00 on estimate 2's second line stored as the job's (a line of an earlier
    // release at level 12); estimate 3's second line with wages typed as 20 000,00. The
    // marks follow what each line holds, each line changed named; every estimate records
    // the index 8,55 of its lines; no figure changes, and a second run changes nothing.
    void lastReleaseMarksJudgedAgain()
    {
        TESTDB_OPEN_LAST_RELEASE(true);
        TESTDB_EXEC("UPDATE zv_Smeta_Lines SET wage_typed = 1 WHERE smeta_line_key = 4;\n"
                    "UPDATE zv_Smeta_Lines SET material_exp_typed = 1 WHERE smeta_line_key = 6;\n"
                    "UPDATE zv_Smeta_Lines SET wage_sum = 25000.00 WHERE smeta_line_key = 5;\n"
                    "UPDATE zv_Smeta_Lines SET wage_sum = 20000.00, wage_typed = 1 WHERE smeta_line_key = 7;\n");
        const QStringList figures = SmetaTest::rows(QString::fromLatin1(lineFigures));
        QStringList told;
        QString error;
        QVERIFY2(upgrade(&told, &error), qPrintable(error));
        const QString lineOfIndex = QStringLiteral("— затраты справочника работ при индексе цен 8,55, а не введённые "
                                                   "вручную: отметка об этом снята, при пересчёте сметы по другому "
                                                   "индексу они будут посчитаны по справочнику.");
        QCOMPARE(told,
                 (QStringList{
                     "Смета № 2 от 10.12.2026 (ул. Ленина д. 14), строка 1, работа 62-01-001-01 «Окраска масляными "
                     "составами ранее окрашенных поверхностей стен» («Операции» → «Сметы», вкладка «Состав»): «ФОТ» "
                     "21 308,31 руб. " + lineOfIndex,
                     "Смета № 2 от 10.12.2026 (ул. Ленина д. 14), строка 2, работа 62-01-001-02 «Окраска масляными "
                     "составами ранее окрашенных поверхностей потолков» («Операции» → «Сметы», вкладка «Состав»): "
                     "«ФОТ» 25 000,00 руб. — затраты, которые справочник работ не даёт ни при одном индексе цен дома "
                     "(при индексе 8,55 он даёт 24 997,21 руб.): они сочтены введёнными вручную и при пересчёте сметы "
                     "по другому индексу останутся как есть.",
                     "Смета № 3 от 15.12.2026 (пр. Мира д. 27), строка 1, работа 62-01-001-01 «Окраска масляными "
                     "составами ранее окрашенных поверхностей стен» («Операции» → «Сметы», вкладка «Состав»): "
                     "«Стоимость материалов» 12 013,18 руб. " + lineOfIndex}));
        QCOMPARE(SmetaTest::rows(QString::fromLatin1(typedMarks)),
                 (QStringList{"1|0|0|0", "2|0|0|0", "3|0|0|0", "4|0|0|0", "5|1|0|0", "6|0|0|0", "7|1|0|0",
                              "8|0|0|0"}));
        compareFigures(SmetaTest::rows(QStringLiteral("SELECT Smeta_key, price_index FROM zv_Smeta ORDER BY 1")),
                       {"1|8.55", "2|8.55", "3|8.55"});
        QCOMPARE(SmetaTest::rows(QString::fromLatin1(lineFigures)), figures);

        const QStringList upgraded = SmetaTest::rows(QString::fromLatin1(typedMarks))
                                     + SmetaTest::rows(QStringLiteral("SELECT * FROM zv_Smeta ORDER BY 1"));
        QVERIFY2(SchemaLevel::record(mainDatabase, 13, &error), qPrintable(error));
        told.clear();
        QVERIFY2(upgrade(&told, &error), qPrintable(error));
        QCOMPARE(told, QStringList());
        QCOMPARE(SmetaTest::rows(QString::fromLatin1(typedMarks))
                     + SmetaTest::rows(QStringLiteral("SELECT * FROM zv_Smeta ORDER BY 1")),
                 upgraded);
    }

    // The previous release's demo estimates get the index their lines are priced at: the
    // demo's 8,55 (as this release's demo records it); estimate 2 priced at the index 7,98
    // of 2024 (ФОТ 19 887,76 where 8,55 gives 21 308,31) records 7,98 and its costs stay
    // the directory's; estimate 3, one line at 7,98 among lines at 8,55, records the index
    // of its first line, and estimate 1, whose one line's costs are typed, the index in
    // force at its date, both named; an estimate without lines records none, one without a
    // house the index 1 of its directory costs.
    void priceIndexFromWhatTheLinesHold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("indexes");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QStringList>("notes");
        const QStringList demoMarks{"1|0|0|0", "2|0|0|0", "3|0|0|0", "4|0|0|0", "5|0|0|0", "6|0|0|0", "7|0|0|0",
                                    "8|0|0|0"};
        QTest::newRow("the demo") << QString() << QStringList{"1|8.55", "2|8.55", "3|8.55"} << demoMarks
                                  << QStringList();
        QTest::newRow("estimates of other indexes")
            << "DELETE FROM zv_Smeta_Lines WHERE smeta_line_key IN (2, 3);\n"
               "UPDATE zv_Smeta_Lines SET wage_sum = 15000.00, mechanic_exp_sum = 1400.00 WHERE smeta_line_key = 1;\n"
               "UPDATE zv_Smeta_Lines SET wage_sum = 19887.76, mechanic_exp_sum = 184.74, material_exp_sum = 11212.30 "
               "WHERE smeta_line_key = 4;\n"
               "UPDATE zv_Smeta_Lines SET wage_sum = 23330.73, mechanic_exp_sum = 184.74, material_exp_sum = 11683.52 "
               "WHERE smeta_line_key = 5;\n"
               "UPDATE zv_Smeta_Lines SET wage_sum = 19317.98, mechanic_exp_sum = 1574.85 WHERE smeta_line_key = 7;\n"
               "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, comment) VALUES (4, "
               "'2026-12-20', '4', 3, NULL);\n"
               "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, comment) VALUES (5, "
               "'2026-12-21', '5', NULL, NULL);\n"
               "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, wage_sum, mechanic_exp_sum, "
               "material_exp_sum) VALUES (9, 5, 10, 1, 2492.20, 23.15, 1405.05);\n"
            << QStringList{"1|8.55", "2|7.98", "3|8.55", "4|", "5|1"}
            << QStringList{"1|1|1|0", "4|0|0|0", "5|0|0|0", "6|0|0|0", "7|0|0|0", "8|0|0|0", "9|0|0|0"}
            << QStringList{
                   "Смета № 1 от 03.12.2026 (ул. Ленина д. 12), строка 1, работа 58-01-001-01 «Разборка покрытий "
                   "кровель из рулонных материалов» («Операции» → «Сметы», вкладка «Состав»): «ФОТ» 15 000,00 руб. — "
                   "затраты, которые справочник работ не даёт ни при одном индексе цен дома (при индексе 8,55 он даёт "
                   "15 558,86 руб.): они сочтены введёнными вручную и при пересчёте сметы по другому индексу останутся "
                   "как есть; «Эксплуатация машин» 1 400,00 руб. — затраты, которые справочник работ не даёт ни при "
                   "одном индексе цен дома (при индексе 8,55 он даёт 1 409,47 руб.): они сочтены введёнными вручную и "
                   "при пересчёте сметы по другому индексу останутся как есть.",
                   "Смета № 1 от 03.12.2026 (ул. Ленина д. 12) («Операции» → «Сметы»): по её строкам не определить, по "
                   "какому индексу цен они посчитаны (их затраты справочник работ не даёт ни при одном индексе цен "
                   "дома): записан индекс 8,55, действующий на дату сметы.",
                   "Смета № 3 от 15.12.2026 (пр. Мира д. 27) («Операции» → «Сметы»): её строки посчитаны по разным "
                   "индексам цен (строки 1, 3 — по индексу 8,55; строка 2 — по индексу 7,98), индекс сметы по ним не "
                   "определить: записан индекс 8,55, по которому посчитана её первая строка. Проверьте смету: при её "
                   "пересчёте по индексу цен затраты справочника работ во всех её строках будут посчитаны по нему."};
    }

    void priceIndexFromWhatTheLinesHold()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, indexes);
        QFETCH(QStringList, marks);
        QFETCH(QStringList, notes);
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        if (!change.isEmpty())
            TESTDB_EXEC(change);
        const QStringList figures = SmetaTest::rows(QString::fromLatin1(lineFigures));
        QStringList told;
        QString error;
        QVERIFY2(upgrade(&told, &error), qPrintable(error));
        QCOMPARE(told, notes);
        compareFigures(SmetaTest::rows(QStringLiteral("SELECT Smeta_key, price_index FROM zv_Smeta ORDER BY 1")),
                       indexes);
        QCOMPARE(SmetaTest::rows(QString::fromLatin1(typedMarks)), marks);
        QCOMPARE(SmetaTest::rows(QString::fromLatin1(lineFigures)), figures);
    }

    // The case of the upgraded previous release: the estimate moved to the index 2,00 and
    // repriced keeps the wages typed as 99 and the calculator's materials; the costs of the
    // directory follow the index, and so does the line the previous release priced without
    // the wages its directory left in part empty.
    void repricedAfterTheUpgradeKeepsWhatWasTyped()
    {
        TESTDB_OPEN_PREVIOUS_RELEASE(false);
        TESTDB_EXEC(SmetaTest::fixtureSql());
        TESTDB_EXEC(QString::fromUtf8(earlierLines));
        {
            QStringList notes;
            QString error;
            QVERIFY2(upgrade(&notes, &error), qPrintable(error));
        }
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        dock.panel->tabWidget->setCurrentIndex(0);
        SmetaDock::retype(dock.head->edSmetaDate->edDate, QStringLiteral("05.01.2027"));
        DialogAnswerer answerer({QMessageBox::Yes});
        dock.saveHead();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.at(0).contains(QStringLiteral("Пересчитать строки по индексу 2,00?")),
                 qPrintable(answerer.texts.at(0)));
        // Direct expenses, wages, machines, materials, overhead, profit, cost per unit, full cost.
        compareFigures(SmetaTest::rows(QStringLiteral(
                           "SELECT direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_sum, "
                           "profit_sum, unit_sum, full_sum FROM zv_Smeta_Lines ORDER BY smeta_line_key")),
                       {"200|100|40|40|90|60|350|700", "179|99|40|40|89.10|59.40|327.50|327.50",
                        "233.33|170|30|33.33|161.50|85|479.83|959.66", "180|80|60|40|72|48|300|300"});
        if (QTest::currentTestFailed())
            return;
        dock.head->pnlPeriod->setPeriod(QStringLiteral("2027"), QStringLiteral("1"));
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.row(1, {PanelSmetaLines::ColWage, PanelSmetaLines::ColFull}),
                 (QStringList{"99,00", "327,50"}));
        QCOMPARE(dock.row(2, {PanelSmetaLines::ColMaterials, PanelSmetaLines::ColFull}),
                 (QStringList{"33,33", "959,66"}));
    }

    void linesGetTheirTypedMarks()
    {
        SMETA_OPEN();
        // The lines table as the earlier release made it, with the fixture's line.
        TESTDB_EXEC(QStringLiteral(
            "DROP TABLE zv_Smeta_Lines;\n"
            "CREATE TABLE zv_Smeta_Lines (smeta_line_key INTEGER PRIMARY KEY, smeta_key INTEGER NOT NULL, job_key "
            "INTEGER NOT NULL, volume NUMERIC, unit_sum NUMERIC, direct_exp_sum NUMERIC, wage_sum NUMERIC, "
            "mechanic_exp_sum NUMERIC, material_exp_sum NUMERIC, overhead_koef NUMERIC, overhead_sum NUMERIC, "
            "profit_koef NUMERIC, profit_sum NUMERIC, full_sum NUMERIC);\n"
            "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, "
            "wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, "
            "full_sum) VALUES (1, 1, 1, 2, 252.50, 140.00, 75.00, 30.00, 30.00, 0.9, 67.50, 0.6, 45.00, 505.00);\n"));
        // The level of a database of that release, which the upgrade brings up to date.
        {
            QString levelError;
            QVERIFY2(SchemaLevel::record(mainDatabase, 9, &levelError), qPrintable(levelError));
        }
        const QString figures = QStringLiteral(
            "SELECT volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, overhead_koef, "
            "overhead_sum, profit_koef, profit_sum, full_sum FROM zv_Smeta_Lines ORDER BY 1");
        const QStringList before = SmetaTest::rows(figures);
        for (int run = 0; run < 2; ++run) {
            QString error;
            // Run again from the same level: a column already there is not added twice.
            if (run == 1) {
                QVERIFY2(SchemaLevel::record(mainDatabase, 9, &error), qPrintable(error));
            }
            QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
            QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT wage_typed, mechanic_exp_typed, material_exp_typed FROM "
                                                    "zv_Smeta_Lines")),
                     QStringList{"0|0|0"});
            QCOMPARE(SmetaTest::rows(figures), before);
        }
        // The window works on the line: its wages typed and saved are marked so.
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColFull), QStringLiteral("505,00"));
        dock.typeInCell(0, PanelSmetaLines::ColWage, QStringLiteral("80"));
        DialogAnswerer answerer;
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT wage_typed, mechanic_exp_typed, material_exp_typed FROM "
                                                "zv_Smeta_Lines")),
                 QStringList{"1|0|0"});
    }
};

VELMORA_TEST_MAIN(TestSmetaUpgrade)
#include "tst_db_smetaupgrade.moc"
