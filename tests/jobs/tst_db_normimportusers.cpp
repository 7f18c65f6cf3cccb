// Two users import the same norm document at the same moment, each through the window in
// a copy of this program: nothing is doubled (units, norm tables, jobs, elements, resource
// lines), neither run counts an error or shows a message, and the second one finds and
// updates what the first one wrote. An element that another user deletes while an import
// writes the lines that name it is kept: the deletion waits for the import and then finds
// the lines.
#include "importharness.h"
#include "jobstesting.h"
#include "parallelsessions.h"
#include "refbookharness.h"
#include "writepause.h"

#include "dlgunloadjobfromxml.h"
#include "panelunloadjobfromxml.h"
#include "qpopcombobox.h"

#include <future>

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

    // The worked example imported by another user, held as its norm table adds its
    // resource lines (the elements found before, in the same transaction), while this
    // user deletes in the materials book the element the lines name: the deletion waits
    // for the import and is refused for the lines; no line names an element that is gone.
    void elementDeletedWhileItsLinesAreWritten()
    {
        TESTDB_EXEC("INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, "
                    "stuff_number) VALUES (1, 'Рубероид кровельный РКП-350', 1050, 5003, '12.1.02.06-0001');\n");
        TESTDB_EXEC(WritePause::triggerSql(QStringLiteral("zv_job_lines"), QStringLiteral("BEFORE INSERT")));
        qputenv("VELMORA_SAME_IMPORT", QFile::encodeName(fixturePath(QStringLiteral("norms-worked-example.xml"))));
        qunsetenv("VELMORA_OWN_IMPORTS");
        RefBookTest::RefBook book(JobsTesting::elementsWindow(1050));
        QVERIFY(book.clickKey("1"));
        const QString backend = WritePause::mainBackend();

        std::future<QList<ParallelSessions::Session>> import;
        WritePause pause;
        QString error;
        QVERIFY2(pause.hold(&error), qPrintable(error));
        import = std::async(std::launch::async, [] { return ParallelSessions::run(QStringLiteral("import"), 1); });
        QVERIFY2(pause.waitUntilReached(&error), qPrintable(error));
        pause.openOnceWaiting(backend);
        DialogAnswerer answerer;
        answerer.queue(QMessageBox::Yes);
        book.press(Qt::Key_D, Qt::AltModifier);
        pause.finish();

        const QList<ParallelSessions::Session> sessions = import.get();
        QCOMPARE(sessions.size(), 1);
        QVERIFY2(sessions.first().exitCode == 0, qPrintable(sessions.first().lines.join('\n') + sessions.first().errors));
        QCOMPARE(sessions.first().lines.value(0), QStringLiteral("Закончена загрузка . Произошло ошибок: 0"));
        QCOMPARE(answerer.texts.size(), 2);
        QVERIFY2(answerer.texts.value(1).contains(QStringLiteral("ресурсные строки работ")),
                 qPrintable(answerer.texts.join('\n')));
        QCOMPARE(queryRows("SELECT element_key FROM zv_job_ticket_elements WHERE element_key = 1"), QStringList{"1"});
        QCOMPARE(queryRows("SELECT job_key, norm FROM zv_job_lines WHERE element_key = 1", 1), QStringList{"4|0"});
        QCOMPARE(queryRows("SELECT L.job_line_key FROM zv_job_lines L WHERE NOT EXISTS (SELECT 1 FROM "
                           "zv_job_ticket_elements E WHERE E.element_key = L.element_key)"),
                 QStringList());
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestNormImportUsers, runSession, )
#include "tst_db_normimportusers.moc"
