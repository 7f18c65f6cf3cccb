// A job number names one row of its section. A database made before it was kept so is
// brought up to date by the upgrade: while a section holds two rows of one number (a norm
// table imported again with a corrected name) the upgrade names them and changes nothing;
// once one of them is gone the database refuses a second row of a number in a section,
// and still takes the number in another section. The jobs directory refuses a number
// another row of the section has, by name, and marks the number of a copy.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "testdb.h"

#include "database.h"
#include "schemainstaller.h"

#include <QSqlQuery>
#include <QtTest>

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
    // has: the save is refused naming that job, nothing is stored and the input stays;
    // the number of a job in another section is taken.
    void directoryRefusesANumberOfTheSection_data()
    {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("level");  // where a new job's name is typed; -1 for none
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");
        QTest::newRow("job changed to its neighbour's number") << "5" << -1 << "58-01-001-01" << true;
        QTest::newRow("new job of the section") << "3" << 3 << "58-01-001-02" << true;
        QTest::newRow("section changed to another section's number") << "6" << -1 << "58" << true;
        QTest::newRow("new section with the number of a job below another") << "1" << 1 << "58-01-001-01" << false;
    }

    void directoryRefusesANumberOfTheSection()
    {
        QFETCH(QString, loaded);
        QFETCH(int, level);
        QFETCH(QString, number);
        QFETCH(bool, refused);
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
        const QStringList before = TestDb::rows(QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1"));
        JobsTesting::JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey(loaded));
        if (level >= 0)
            form.typeLevel(level, QStringLiteral("Новая строка"));
        form.type(form.jobs()->edJobNumber, number);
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
        QCOMPARE(form.jobs()->edJobNumber->text(), number);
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
};

VELMORA_TEST_MAIN(TestJobNumbers)

#include "tst_db_jobnumbers.moc"
