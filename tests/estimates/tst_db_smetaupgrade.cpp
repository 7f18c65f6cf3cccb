// A database made before an estimate line recorded which of its costs the user typed: the
// upgrade gives its lines the marks, each cost marked as the job's (the earlier release
// kept no record of it), leaves every stored figure as it is, and changes nothing when it
// runs again; the lines tab then loads and saves such a line.
#include "smetadock.h"

#include "schemainstaller.h"
#include "schemalevel.h"

using SmetaTest::SmetaDock;

class TestSmetaUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init() { SMETA_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void linesGetTheirTypedMarks()
    {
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
