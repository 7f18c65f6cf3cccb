// The sort codes of the norm tables, on a database the last release made and filled with
// its demo: two tables of one part of "Сборник 58" (58-02-001 and 58-02-002) with their
// jobs, written as that release wrote them (a table's code ending with the first two
// segments of its number), and a table the directory moved (its code made of its key).
// The program's upgrade gives each table numbered by its part the code of its own number,
// the jobs below it following; the jobs directory then lists each table's jobs under their
// own heading. Run again, the upgrade changes nothing.
#include "jobsform.h"
#include "testdb.h"

#include "businesslookups.h"
#include "database.h"
#include "schemainstaller.h"
#include "schemaupgradesteps.h"

#include <QRegularExpression>
#include <QtTest>

using namespace JobsTesting;

namespace {

const QString codes = QStringLiteral("SELECT job_key, hierarchy_code FROM zv_jobs ORDER BY 1");

// A code of a row of the release's own rule, under the stored code of `parent`.
QString formerCode(const QString &parent, const QStringList &segments)
{
    QString code = RefBookTest::RefBook::value(
        QStringLiteral("SELECT hierarchy_code FROM zv_jobs WHERE job_key = %1").arg(parent));
    for (const QString &segment : segments)
        code += padded(segment);
    return code;
}

bool insertRow(const QString &key, const QString &parent, const QString &number, const QString &code)
{
    return TestDb::exec(QStringLiteral("INSERT INTO zv_jobs (job_key, job_name_full, job_number, job_name, "
                                       "hierarchy_key, hierarchy_code) VALUES (%1, %2, %3, %2, %4, %5);\n")
                            .arg(key, sqlQuoted(QStringLiteral("Строка ") + number), sqlQuoted(number), parent,
                                 sqlQuoted(code)));
}

bool upgrade(QString *error)
{
    return SchemaInstaller(TestDb::schemaDir(), programUpgradeSteps()).upgradeSchema(mainDatabase, error);
}

int depthOf(const QString &key)
{
    int depth = 0;
    for (QString up = RefBookTest::RefBook::value(QStringLiteral("SELECT hierarchy_key FROM zv_jobs WHERE job_key = %1")
                                                      .arg(key));
         !up.isEmpty(); ++depth)
        up = RefBookTest::RefBook::value(QStringLiteral("SELECT hierarchy_key FROM zv_jobs WHERE job_key = %1").arg(up));
    return depth;
}

} // namespace

class TestNormTableCodes : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_LAST_RELEASE(true); }
    void cleanup() { TestDb::closeMain(); }

    void tablesOfOnePartUpgraded()
    {
        // "Сборник 58" is row 2 of the demo.
        QVERIFY(insertRow("201", "2", "58-02-001", formerCode("2", {"58", "02"})));
        QVERIFY(insertRow("202", "2", "58-02-002", formerCode("2", {"58", "02"})));
        QVERIFY(insertRow("203", "201", "58-02-001-01", formerCode("201", {"001-01"})));
        QVERIFY(insertRow("204", "202", "58-02-002-01", formerCode("202", {"002-01"})));
        QVERIFY(insertRow("205", "201", "58-02-001-02", formerCode("201", {"001-02"})));
        // Moved by the directory: a code of its key, and a job below it.
        QVERIFY(insertRow("206", "2", "58-03-001", formerCode("2", {"206", "206"})));
        QVERIFY(insertRow("207", "206", "58-03-001-01", formerCode("206", {"001-01"})));
        const QStringList moved = TestDb::rows("SELECT job_key, hierarchy_code FROM zv_jobs WHERE job_key IN (206, 207) "
                                               "ORDER BY 1");

        QString error;
        QVERIFY2(upgrade(&error), qPrintable(error));
        // Every row numbered as the directory numbers it has the code the directory gives
        // it now: the demo's tables and jobs, and the two tables of one part.
        for (const QString &row : TestDb::rows("SELECT job_key, hierarchy_key, job_number, hierarchy_code FROM zv_jobs "
                                               "WHERE job_key NOT IN (206, 207) ORDER BY 1")) {
            const QStringList parts = row.split(QLatin1Char('|'));
            QCOMPARE(parts.at(3), jobHierarchyCode(parts.at(1), parts.at(2), depthOf(parts.at(0))));
        }
        QCOMPARE(TestDb::rows("SELECT job_key, hierarchy_code FROM zv_jobs WHERE job_key IN (206, 207) ORDER BY 1"),
                 moved);

        // Each table of the part with its own jobs below it.
        {
            JobsForm form;
            QStringList numbers = form.listColumn(2).filter(QRegularExpression(QStringLiteral("^58-02")));
            QCOMPARE(numbers, (QStringList{"58-02-001", "58-02-001-01", "58-02-001-02", "58-02-002", "58-02-002-01"}));
        }

        // Run again (on a database put back at the level before), it changes nothing.
        const QStringList upgraded = TestDb::rows(codes);
        TESTDB_EXEC("UPDATE zv_schema_level SET schema_level = 15;\n");
        QVERIFY2(upgrade(&error), qPrintable(error));
        QCOMPARE(TestDb::rows(codes), upgraded);
    }
};

VELMORA_TEST_MAIN(TestNormTableCodes)
#include "tst_db_normtablecodes.moc"
