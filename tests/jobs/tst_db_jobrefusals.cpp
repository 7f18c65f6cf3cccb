// The check that keys name jobs of the directory, not sections, for one key and for many
// lines at once: each key gets the refusal it must get (a section or a norm table is a
// group of jobs, a key no longer in the directory names no job, a text that is no key
// chooses none) and a job is taken wherever it stands in the tree, whatever text the key
// came as and however many keys there are (more than one statement takes).
#include "testdb.h"

#include "jobtree.h"

#include <QtTest>

namespace {

const QString group = QStringLiteral("Выбрана группа работ. Выберите работу внутри группы");
const QString gone = QStringLiteral("Работы нет в справочнике: её удалил другой пользователь.");
const QString noJob = QStringLiteral("Выберите работу");

using Refusals = QHash<QString, QString>;

// "key=refusal" of each refused key, in order, for a readable comparison.
QStringList listed(const Refusals &refusals)
{
    QStringList lines;
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        lines << it.key() + QLatin1Char('=') + it.value();
    lines.sort();
    return lines;
}

} // namespace

class TestJobRefusals : public QObject
{
    Q_OBJECT

private slots:
    // A collection (1) with a norm table (2) under it and its jobs 3 and 4; a job at the
    // top (5); another collection (6) whose table (7) holds job 8.
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (1, 'Сборник', '58', NULL);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (2, 'Таблица', '58-1', 1);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (3, 'Работа А', '58-1-1', 2);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (4, 'Работа Б', '58-1-2', 2);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (5, 'Работа В', '7', NULL);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (6, 'Сборник 2', '62', NULL);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (7, 'Таблица 2', '62-1', 6);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (8, 'Работа Г', '62-1-1', 7);\n"));
    }

    void cleanup() { TestDb::closeMain(); }

    void refusals_data()
    {
        QTest::addColumn<QString>("meanwhile"); // what another user did before the check
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<Refusals>("refused"); // by the key as given; the others are jobs
        QTest::newRow("jobs of two collections and at the top")
            << QString() << QStringList{"3", "4", "8", "5", "3"} << Refusals();
        QTest::newRow("a collection and norm tables among jobs")
            << QString() << QStringList{"3", "1", "4", "2", "7", "8"}
            << Refusals{{"1", group}, {"2", group}, {"7", group}};
        QTest::newRow("a key no longer in the directory")
            << QString() << QStringList{"3", "99"} << Refusals{{"99", gone}};
        QTest::newRow("a job deleted by another user")
            << "DELETE FROM zv_jobs WHERE job_key = 8;\n" << QStringList{"8", "3"} << Refusals{{"8", gone}};
        QTest::newRow("a job made a section by another user")
            << "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (9, 'Подработа', '58-1-2-1', 4);\n"
            << QStringList{"4", "9", "3"} << Refusals{{"4", group}};
        QTest::newRow("a job moved under another collection by another user")
            << "UPDATE zv_jobs SET hierarchy_key = 7 WHERE job_key = 3;\n" << QStringList{"3", "2"}
            << Refusals{{"2", group}};
        QTest::newRow("texts that are no key")
            << QString() << QStringList{"", "abc", "5"} << Refusals{{"", noJob}, {"abc", noJob}};
        QTest::newRow("one key given as two texts, each refused")
            << QString() << QStringList{"1", "01", "3"} << Refusals{{"1", group}, {"01", group}};
        QTest::newRow("a key given only as another text")
            << QString() << QStringList{"02", "03", "099"} << Refusals{{"02", group}, {"099", gone}};
        QTest::newRow("nothing asked") << QString() << QStringList() << Refusals();
    }

    void refusals()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, keys);
        QFETCH(Refusals, refused);
        if (!meanwhile.isEmpty())
            TESTDB_EXEC(meanwhile);
        // The lines of a table checked together.
        QCOMPARE(listed(JobTree::jobRefusals(nullptr, keys)), listed(refused));
        // Each line checked alone.
        for (const QString &key : keys)
            QCOMPARE(JobTree::jobRefusal(nullptr, key), refused.value(key));
    }

    // More keys than one statement reads: those of every statement are checked.
    void manyKeys()
    {
        QStringList keys;
        for (int key = 1000; key < 1000 + JobTree::keysPerStatement; ++key)
            keys << QString::number(key);
        keys << QStringLiteral("2") << QStringLiteral("3") << QStringLiteral("5");
        const QHash<QString, QString> refusals = JobTree::jobRefusals(nullptr, keys);
        QCOMPARE(refusals.size(), JobTree::keysPerStatement + 1);
        QCOMPARE(refusals.value(QStringLiteral("1000")), gone);
        QCOMPARE(refusals.value(QString::number(999 + JobTree::keysPerStatement)), gone);
        QCOMPARE(refusals.value(QStringLiteral("2")), group);
        QVERIFY(!refusals.contains(QStringLiteral("3")));
        QVERIFY(!refusals.contains(QStringLiteral("5")));
    }
};

VELMORA_TEST_MAIN(TestJobRefusals)
#include "tst_db_jobrefusals.moc"
