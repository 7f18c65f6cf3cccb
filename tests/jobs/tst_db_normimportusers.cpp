// Two users import the same norm document at the same moment, each through the window in
// a copy of this program: nothing is doubled (units, norm tables, jobs, elements, resource
// lines), neither run counts an error or shows a message, and the second one finds and
// updates what the first one wrote.
#include "importharness.h"
#include "parallelsessions.h"

#include "dlgunloadjobfromxml.h"
#include "panelunloadjobfromxml.h"
#include "qpopcombobox.h"

using namespace ImportTest;

namespace {

// The worked example's norm table under `tables` numbers: three rows of the directory
// (the table and its two jobs) and five resource lines each; three elements and one
// unit in all.
const int tables = 4;

bool writeDocument(const QString &path)
{
    return writeRepeatedNormTables(path, tables, [](int i) { return QStringLiteral("51-01-00%1").arg(i + 1); });
}

// Each copy imports the document below section 2: "<end line of its log>", and
// " shown: <titles>" when a message box or question was shown, "added <n>" for the jobs
// it added.
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    ImportFolder folder;
    ImportWindow<DlgUnloadJobFromXml> window(folder);
    window.panel()->cmbSection->select(QStringLiteral("2"));
    // Each copy its own document when the parent wrote one per copy.
    const QString own = qEnvironmentVariable("VELMORA_OWN_IMPORTS");
    window.pickFile(own.isEmpty() ? qEnvironmentVariable("VELMORA_SAME_IMPORT")
                                  : QStringLiteral("%1/norms%2.xml").arg(own).arg(ParallelSessions::sessionIndex()));
    ParallelSessions::waitForStart();
    const ImportRun run = window.run();
    ParallelSessions::report(run.log.mid(run.log.lastIndexOf('\n') + 1).replace(QStringLiteral("<время>"), QString())
                             + (run.titles.isEmpty() ? QString() : QStringLiteral(" shown: ") + run.titles.join(';')));
    ParallelSessions::report(QStringLiteral("added %1").arg(run.log.count(QStringLiteral("Добавили работу"))));
    return 0;
}

} // namespace

class TestNormImportUsers : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(sectionRows);
        // Every row of the jobs directory slow to write, so that the two runs overlap.
        TESTDB_EXEC(ParallelSessions::slowInsertSql(QStringLiteral("zv_jobs")));
    }

    void cleanup() { TestDb::closeMain(); }

    void sameDocumentAtOnce()
    {
        QTemporaryDir dir;
        const QString document = dir.filePath(QStringLiteral("norms.xml"));
        QVERIFY(writeDocument(document));
        qputenv("VELMORA_SAME_IMPORT", QFile::encodeName(document));
        qunsetenv("VELMORA_OWN_IMPORTS");
        const QList<ParallelSessions::Session> sessions = ParallelSessions::run(QStringLiteral("same import"), 2);
        int added = 0;
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            QCOMPARE(session.lines.size(), 2);
            QCOMPARE(session.lines.first(), QStringLiteral("Закончена загрузка . Произошло ошибок: 0"));
            added += session.lines.last().section(' ', 1).toInt();
        }
        // One of them added the tables and their jobs, the other updated them.
        QCOMPARE(added, tables * 3);
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs"), QStringList{QString::number(2 + tables * 3)});
        QCOMPARE(queryRows("SELECT hierarchy_key, job_number FROM zv_jobs GROUP BY hierarchy_key, job_number "
                           "HAVING count(*) > 1"),
                 QStringList());
        QCOMPARE(queryRows("SELECT measure_name FROM zv_measures"), QStringList{"100 м2 покрытия"});
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_ticket_elements"), QStringList{"3"});
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_lines"), QStringList{QString::number(tables * 5)});
        QCOMPARE(queryRows("SELECT job_key FROM zv_jobs J WHERE hierarchy_key <> 2 AND J.job_number LIKE '%-0_' "
                           "AND (labor_norm IS NULL OR NOT EXISTS (SELECT 1 FROM zv_job_lines L "
                           "WHERE L.job_key = J.job_key))"),
                 QStringList());
    }

    // Two users import two documents at once (other norm tables, the same unit and
    // elements): each adds its own tables and jobs, the unit and the elements are made once,
    // and neither run counts an error.
    void twoDocumentsAtOnce()
    {
        QTemporaryDir dir;
        for (int session = 0; session < 2; ++session) {
            QVERIFY(writeRepeatedNormTables(dir.filePath(QStringLiteral("norms%1.xml").arg(session)), tables,
                                            [session](int i) { return QStringLiteral("5%1-01-00%2").arg(session + 1).arg(i + 1); }));
        }
        qputenv("VELMORA_OWN_IMPORTS", QFile::encodeName(dir.path()));
        const QList<ParallelSessions::Session> sessions = ParallelSessions::run(QStringLiteral("own import"), 2);
        qunsetenv("VELMORA_OWN_IMPORTS");
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            QCOMPARE(session.lines, (QStringList{"Закончена загрузка . Произошло ошибок: 0",
                                                 QStringLiteral("added %1").arg(tables * 3)}));
        }
        QCOMPARE(queryRows("SELECT count(*) FROM zv_jobs"), QStringList{QString::number(2 + 2 * tables * 3)});
        QCOMPARE(queryRows("SELECT measure_name FROM zv_measures"), QStringList{"100 м2 покрытия"});
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_ticket_elements"), QStringList{"3"});
        QCOMPARE(queryRows("SELECT count(*) FROM zv_job_lines"), QStringList{QString::number(2 * tables * 5)});
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestNormImportUsers, runSession, )
#include "tst_db_normimportusers.moc"
