// A database made before the machines and materials of a plan's job were kept for its
// volume: the upgrade makes them the costs for the job's volume (the materials of a job
// with resources were so already), once, however often it runs.
#include "planfixtures.h"

#include "database.h"
#include "schemainstaller.h"

using namespace PlanFixture;

class TestPlanUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void init() { PLAN_DB_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void costsBecomeThoseOfTheVolume()
    {
        // The database as it was: no level, no mark of the upgrade; job 1 with 5,75 and 20,13
        // a unit for 2,5 units, job 2 with resources that cost 30 for its volume.
        QVERIFY(exec("DROP TABLE zv_applied_upgrades;\nDROP TABLE zv_schema_level;\n"
                     "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, "
                     "sum_by_volume, cost_materials, sum_full) VALUES (1, 1, 1, 2, 2.5, 5.75, 20.13, 100);\n"
                     "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, "
                     "sum_by_volume, cost_materials, sum_full) VALUES (2, 1, 1, 2, 3, 1.5, 30, 50);\n"
                     "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, sum_plan) "
                     "VALUES (1, 2, 501, 30);\n"));
        for (int run = 0; run < 2; ++run) {
            QString error;
            QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
            QCOMPARE(number("SELECT sum_by_volume FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4),
                     QStringLiteral("14.3750"));
            QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4),
                     QStringLiteral("50.3250"));
            QCOMPARE(number("SELECT sum_by_volume FROM ZV_Work_Plans_Lines WHERE line_key = 2", 4),
                     QStringLiteral("4.5000"));
            QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key = 2", 4),
                     QStringLiteral("30.0000"));
            // The sums stay as stored until their lines are saved again.
            QCOMPARE(number("SELECT sum_full FROM ZV_Work_Plans_Lines WHERE line_key = 1", 2), QStringLiteral("100.00"));
        }
    }

    // A database made with this schema holds them so already: the upgrade changes nothing.
    void newDatabaseIsLeftAsItIs()
    {
        QVERIFY(exec("INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, "
                     "sum_by_volume, cost_materials, sum_full) VALUES (1, 1, 1, 2, 2.5, 14.375, 50.325, 100);\n"));
        QString error;
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        QCOMPARE(number("SELECT sum_by_volume FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4), QStringLiteral("14.3750"));
        QCOMPARE(number("SELECT cost_materials FROM ZV_Work_Plans_Lines WHERE line_key = 1", 4), QStringLiteral("50.3250"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanUpgrade)
#include "tst_db_planupgrade.moc"
