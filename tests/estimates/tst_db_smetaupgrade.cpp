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

    // The previous release's lines get marks that say which of their costs are not the
    // directory's, named in the notes; a database the last release upgraded keeps the marks
    // its lines carry. No figure changes, and a second upgrade changes nothing.
    void earlierLinesJudgedByWhatTheyHold_data()
    {
        QTest::addColumn<bool>("previousRelease");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("made by the previous release")
            << true << QStringList{"1|0|0|0", "2|1|0|0", "3|0|0|1", "4|0|0|0"}
            << QStringList{
                   "Смета № 1 от 05.12.2026 (ул. Заречная д. 1), строка 2, работа KR-1 «Ремонт кровли» («Операции» → "
                   "«Сметы», вкладка «Состав»): затраты не совпадают со справочником работ при индексе цен сметы "
                   "1,50: «ФОТ» 99,00 руб. (по справочнику 75,00 руб.). Они сочтены введёнными вручную: при пересчёте "
                   "сметы по другому индексу останутся как есть.",
                   "Смета № 1 от 05.12.2026 (ул. Заречная д. 1), строка 3, работа OK-2 «Окраска стен» («Операции» → "
                   "«Сметы», вкладка «Состав»): затраты не совпадают со справочником работ при индексе цен сметы "
                   "1,50: «Стоимость материалов» 33,33 руб. (по справочнику 75,00 руб.). Они сочтены введёнными "
                   "вручную: при пересчёте сметы по другому индексу останутся как есть."};
        // Its lines' marks are the program's record (here: all the job's), not guessed again.
        QTest::newRow("upgraded by the last release")
            << false << QStringList{"1|0|0|0", "2|0|0|0", "3|0|0|0", "4|0|0|0"} << QStringList();
    }

    void earlierLinesJudgedByWhatTheyHold()
    {
        QFETCH(bool, previousRelease);
        QFETCH(QStringList, marks);
        QFETCH(QStringList, notes);
        if (previousRelease) {
            TESTDB_OPEN_PREVIOUS_RELEASE(false);
        } else {
            TESTDB_OPEN();
        }
        TESTDB_EXEC(SmetaTest::fixtureSql());
        TESTDB_EXEC(QString::fromUtf8(earlierLines));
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
