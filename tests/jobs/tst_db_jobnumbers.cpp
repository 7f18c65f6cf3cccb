// A job number names one row of its section. A database made before it was kept so is
// brought up to date by the upgrade: while a section holds two rows of one number (a norm
// table imported again with a corrected name) the upgrade names them and changes nothing;
// once one of them is gone the database refuses a second row of a number in a section,
// and still takes the number in another section. The jobs directory refuses a number
// another row of the section has, by name, and marks the number of a copy.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "testdb.h"

#include "businesslookups.h"
#include "database.h"
#include "schemainstaller.h"
#include "schemaupgradesteps.h"

#include <QSqlQuery>
#include <QtTest>

#include <tuple>

namespace {

QString insertJob(int key, const QString &number, int section)
{
    return QStringLiteral("INSERT INTO zv_jobs (job_key, job_number, job_name, hierarchy_key) VALUES (%1, %2, 'Работа', %3)")
        .arg(key)
        .arg(sqlQuoted(number))
        .arg(section);
}

bool runs(const QString &sql)
{
    QSqlQuery query(mainDatabase);
    return query.exec(sql);
}

} // namespace

class TestJobNumbers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TestDb::closeMain(); }

    // A number typed for a job (changed, or for a new one) that another job of the section
    // has, also with spaces typed around it: the save is refused naming that job, nothing
    // is stored and the input stays; the number of a job in another section is taken, and
    // stored without the spaces.
    void directoryRefusesANumberOfTheSection_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("level");  // where a new job's name is typed; -1 for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("job changed to its neighbour's number") << "5" << -1 << "58-01-001-01" << true;
        QTest::newRow("new job of the section") << "3" << 3 << "58-01-001-02" << true;
        QTest::newRow("new job, the number with a space after it") << "3" << 3 << "58-01-001-02 " << true;
        QTest::newRow("job changed to its neighbour's number with spaces around it")
            << "5" << -1 << "  58-01-001-01  " << true;
        QTest::newRow("section changed to another section's number") << "6" << -1 << "58" << true;
        QTest::newRow("new section with the number of a job below another") << "1" << 1 << "58-01-001-01" << false;
        QTest::newRow("new section, that number with spaces around it") << "1" << 1 << " 58-01-001-01 " << false;
    }

    void directoryRefusesANumberOfTheSection()
    {
        QFETCH(QString, loaded);
        QFETCH(int, level);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const QString number = typed.trimmed();
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
        const QStringList before = TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1"));
        JobsTesting::JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey(loaded));
        if (level >= 0)
            form.typeLevel(level, QStringLiteral("Новая строка"));
        form.type(form.jobs()->edJobNumber, typed);
        form.save();
        if (!refused) {
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(TestDb::rows(QStringLiteral("SELECT count(*) FROM zv_jobs WHERE job_number = %1").arg(sqlQuoted(number))),
                     QStringList{"2"});
            return;
        }
        const QString holder = RefBookTest::RefBook::value(
            QStringLiteral("SELECT job_name_full FROM zv_jobs WHERE job_number = %1").arg(sqlQuoted(number)));
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("В этом разделе номер %1 уже есть у строки «%2»: номер называет "
                                                            "одну работу раздела. Введите другой номер.")
                                                 .arg(number, holder)});
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1")), before);
        QCOMPARE(form.jobs()->edJobNumber->text(), typed);
    }

    // A new job typed with spaces around its number and around and inside its names: the
    // row is stored without them, its sort code made of the number without them.
    void directoryStoresWithoutSpaces()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
        JobsTesting::JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("3"));
        form.typeLevel(3, QStringLiteral("  Разборка   покрытий "));
        form.type(form.jobs()->edJobNumber, QStringLiteral(" 58-01-001-07  "));
        form.type(form.jobs()->edJobNameFull, QStringLiteral(" Разборка  покрытий кровель   из рулонных материалов "));
        form.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT job_number, job_name, job_name_full, hierarchy_key, hierarchy_code "
                                             "FROM zv_jobs WHERE job_key = 8")),
                 QStringList{QStringLiteral("58-01-001-07|Разборка покрытий|Разборка покрытий кровель из рулонных "
                                            "материалов|3|%1")
                                 .arg(JobsTesting::codeOf("3") + JobsTesting::padded("001-07"))});
    }

    // A copy of a job stands beside it with its number marked; a second copy, whose number
    // the first one has, is refused by name.
    void copyGetsAMarkedNumber()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
        JobsTesting::JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("4"));
        form.copy();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT job_number, hierarchy_key FROM zv_jobs WHERE job_key = 8")),
                 QStringList{"58-01-001-01 (копия)|3"});
        QVERIFY(form.clickKey("4"));
        form.copy();
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().startsWith("В этом разделе номер 58-01-001-01 (копия) уже есть"),
                 qPrintable(answerer.texts.first()));
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT count(*) FROM zv_jobs")), QStringList{"8"});
    }

    void twinsNamedThenNumbersUnique()
    {
        // The directory as the previous release kept it, with the twins a second import made.
        TESTDB_OPEN_PREVIOUS_RELEASE(false);
        TESTDB_EXEC("INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) "
                    "VALUES (1, 'Сборник 58. Крыши, кровли', '58', NULL);\n"
                    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) "
                    "VALUES (2, 'Смена покрытий кровель', '58-02-001', 1);\n"
                    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) "
                    "VALUES (3, 'Ремонт покрытий кровель', '58-02-002', 1);\n"
                    + insertJob(4, "58-02-001-01", 2) + ";\n" + insertJob(5, "58-02-001-01", 2) + ";\n"
                    + insertJob(6, "58-02-001-01", 3) + ";\n");
        const QStringList before = TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1"));

        QString error;
        QVERIFY(!SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error));
        QVERIFY2(error.contains(QStringLiteral("\n  раздел «Смена покрытий кровель»: № 58-02-001-01 — работ: 2\n")),
                 qPrintable(error));
        QCOMPARE(error.count(QStringLiteral("— работ:")), 1);
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1")), before);
        QVERIFY(runs(insertJob(7, "58-02-001-01", 2)));

        TESTDB_EXEC("DELETE FROM zv_jobs WHERE job_key IN (5, 7);\n");
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        QVERIFY(!runs(insertJob(8, "58-02-001-01", 2)));
        QVERIFY(runs(insertJob(9, "58-02-001-02", 2)));
        QVERIFY(runs(insertJob(10, "58-02-001-01", 1)));
        // Run again on the database brought up to date, it changes nothing and goes through.
        QVERIFY2(SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error), qPrintable(error));
    }

    // A directory as an earlier program stored it, with spaces typed around numbers (a row
    // at each depth) and around and inside names, its sort codes made of those numbers:
    // the program's upgrade leaves numbers and names as the program now stores them, each
    // changed row with the code the directory's save gives its number, the rows below it as
    // they were; run again, it changes nothing.
    void upgradeTidiesNumbersAndNames()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
        QVERIFY(JobsFixture::insertElements());
        // Each row's code as the earlier directory made it of the number typed, the
        // sections first: key, number typed, depth.
        const QList<std::tuple<QString, QString, int>> typed{
            {"7", " П", 0}, {"2", "58 ", 1}, {"3", "  58-01-001 ", 2}, {"5", "58-01-001-02 ", 3}};
        for (const auto &row : typed) {
            const QString parent = RefBookTest::RefBook::value(
                QStringLiteral("SELECT hierarchy_key FROM zv_jobs WHERE job_key = %1").arg(std::get<0>(row)));
            TESTDB_EXEC(QStringLiteral("UPDATE zv_jobs SET job_number = %2, hierarchy_code = %3 WHERE job_key = %1;\n")
                            .arg(std::get<0>(row), sqlQuoted(std::get<1>(row)),
                                 sqlQuoted(jobHierarchyCode(parent, std::get<1>(row), std::get<2>(row)))));
        }
        TESTDB_EXEC("UPDATE zv_jobs SET job_name = ' в один слой', "
                    "job_name_full = ' отдельными местами.  в один слой при площади:    до 1 м2  ' WHERE job_key = 4;\n"
                    "UPDATE zv_job_ticket_elements SET element_name = '  Рубероид   РКП ', stuff_number = ' 12.1.02-0001 ' "
                    "WHERE element_key = 1;\n"
                    // A database of the level before the tidying.
                    "UPDATE zv_schema_level SET schema_level = 6;\n");
        const QString jobBelow = TestDb::rows(QStringLiteral("SELECT job_number, hierarchy_code FROM zv_jobs WHERE job_key = 4")).value(0);

        QString error;
        QVERIFY2(SchemaInstaller(TestDb::schemaDir(), programUpgradeSteps()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        const QStringList upgraded = TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1"))
                                     + TestDb::rows(QStringLiteral("SELECT * FROM zv_job_ticket_elements ORDER BY 1"));
        for (const auto &row : typed) {
            const QString key = std::get<0>(row);
            const QString number = std::get<1>(row).trimmed();
            const QString parent = RefBookTest::RefBook::value(
                QStringLiteral("SELECT hierarchy_key FROM zv_jobs WHERE job_key = %1").arg(key));
            QCOMPARE(TestDb::rows(QStringLiteral("SELECT job_number, hierarchy_code FROM zv_jobs WHERE job_key = %1").arg(key)),
                     QStringList{number + QLatin1Char('|') + jobHierarchyCode(parent, number, std::get<2>(row))});
        }
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT job_number, hierarchy_code FROM zv_jobs WHERE job_key = 4")),
                 QStringList{jobBelow});
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT job_name, job_name_full FROM zv_jobs WHERE job_key = 4")),
                 QStringList{QStringLiteral("в один слой|отдельными местами. в один слой при площади: до 1 м2")});
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT element_name, stuff_number FROM zv_job_ticket_elements "
                                             "WHERE element_key = 1")),
                 QStringList{QStringLiteral("Рубероид РКП|12.1.02-0001")});

        QVERIFY2(SchemaInstaller(TestDb::schemaDir(), programUpgradeSteps()).upgradeSchema(mainDatabase, &error), qPrintable(error));
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1"))
                     + TestDb::rows(QStringLiteral("SELECT * FROM zv_job_ticket_elements ORDER BY 1")),
                 upgraded);
    }

    // Two numbers of a section that differ only by the spaces around them: the upgrade does
    // not make them one number, it stops and changes nothing (the twin check of the job
    // numbers' upgrade names them).
    void upgradeStopsAtTwinsOfTrimmedNumbers()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
        TESTDB_EXEC("UPDATE zv_jobs SET job_number = '58-01-001-01 ' WHERE job_key = 5;\n"
                    "UPDATE zv_jobs SET job_name = ' в один слой' WHERE job_key = 4;\n"
                    "UPDATE zv_schema_level SET schema_level = 6;\n");
        const QStringList before = TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1"));
        QString error;
        QVERIFY(!SchemaInstaller(TestDb::schemaDir()).upgradeSchema(mainDatabase, &error));
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1")), before);
    }
};

VELMORA_TEST_MAIN(TestJobNumbers)

#include "tst_db_jobnumbers.moc"
