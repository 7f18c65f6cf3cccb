// A database made before a job number named one row of its section is brought up to date
// by the upgrade: while a section holds two rows of one number (a norm table imported
// again with a corrected name) the upgrade names them and changes nothing; once one of
// them is gone the database refuses a second row of a number in a section, and still
// takes the number in another section.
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

class TestJobNumbersUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { TestDb::closeMain(); }

    void twinsNamedThenNumbersUnique()
    {
        TESTDB_OPEN();
        // The directory as an earlier schema kept it, with the twins a second import made.
        TESTDB_EXEC("DROP INDEX zv_jobs_section_number;\n"
                    "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) "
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
        QVERIFY2(error.contains(QStringLiteral("03_job_numbers.sql:\n  работа № 58-02-001-01 в разделе «Смена покрытий "
                                               "кровель», записей: 2")),
                 qPrintable(error));
        QCOMPARE(error.count(QStringLiteral("работа №")), 1);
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

VELMORA_TEST_MAIN(TestJobNumbersUpgrade)

#include "tst_db_jobnumbersupgrade.moc"
