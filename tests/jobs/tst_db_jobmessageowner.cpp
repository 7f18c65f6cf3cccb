// The jobs directory's refusals (a name missing, a number its section has, a row put under
// a job, by Ok or by "В другой раздел") are the directory window's own message boxes:
// modal to it and above it, not boxes without a parent that can fall behind it. Nothing is
// stored.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "messageboxowners.h"
#include "testdb.h"

#include <QtTest>

using namespace JobsTesting;

// Each data row names one action, and the test drives a fresh form to the refusal that action
// raises. Two recorders are set up before the action, one answering the box and keeping its text,
// the other noting its owner, and their records must agree. The table is read before the form
// opens and again at the end, so a refusal that still wrote something fails. The database is
// rebuilt for every data row, because Qt Test runs init and cleanup around each.
class TestJobMessageOwner : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
        // The order line uses job 7, which makes it a job and not a section; the two refusals
        // naming «Прочее» depend on this row.
        TESTDB_EXEC("INSERT INTO ZV_Order_Lines (line_key, job_key) VALUES (1, 7);\n");
    }

    void cleanup() { TestDb::closeMain(); }

    void refusalBelongsToTheWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name in the picker") << "no name" << "Не заполнено обязательное значение!";
        // An empty message skips only the text comparison; the box count, its owner and the
        // unchanged table are still checked.
        QTest::newRow("a number of the section") << "number" << "";
        QTest::newRow("a new row under a job")
            << "under a job"
            << "Строку нельзя поместить под «Прочее»: это работа, а не раздел (её используют работы заказов). "
               "Выберите раздел.";
        QTest::newRow("moved under a job")
            << "moved"
            << "Строку нельзя поместить под «Прочее»: это работа, а не раздел (её используют работы заказов). "
               "Выберите раздел.";
    }

    void refusalBelongsToTheWindow()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        const QString tree = QStringLiteral("SELECT * FROM zv_jobs ORDER BY 1");
        const QStringList before = RefBookTest::RefBook::rows(tree);
        JobsForm form;
        PanelZvJobs *jobs = form.jobs();
        MessageBoxOwners owners;
        DialogAnswerer answerer;
        if (action == QLatin1String("no name")) {
            form.type(jobs->edJobNameFull, "Полное");
            form.save();
        } else if (action == QLatin1String("number")) {
            QVERIFY(form.clickKey("5"));
            // Takes the number of a sibling: job 5 shares section 3 with job 4, so this gives
            // 58-01-001-01.
            const QString taken = RefBookTest::RefBook::value(
                "SELECT job_number FROM zv_jobs WHERE hierarchy_key = (SELECT hierarchy_key FROM zv_jobs WHERE "
                "job_key = 5) AND job_key <> 5 AND job_number IS NOT NULL");
            QVERIFY(!taken.isEmpty());
            form.type(jobs->edJobNumber, taken);
            form.save();
        } else if (action == QLatin1String("under a job")) {
            QVERIFY(form.clickKey("7"));
            form.typeLevel(1, "Новая работа");
            form.type(jobs->edJobNameFull, "Новая работа под работой");
            form.save();
        } else {
            // No save here: choosing the new parent raises the refusal itself.
            QVERIFY(form.clickKey("6"));
            form.search(jobs->pbChangeParent, "Прочее", "7");
        }
        QCOMPARE(answerer.texts.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(answerer.texts.first(), message);
        QCOMPARE(owners.texts, answerer.texts);
        QVERIFY(owners.allOwnedBy(form.window));
        QCOMPARE(RefBookTest::RefBook::rows(tree), before);
    }
};

VELMORA_TEST_MAIN(TestJobMessageOwner)
#include "tst_db_jobmessageowner.moc"
