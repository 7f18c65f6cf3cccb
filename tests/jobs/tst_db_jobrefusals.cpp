// The check that keys name jobs of the directory, not sections, for many lines at once:
// each refused key gets the refusal the check of one key gives it, whatever text it came
// as and however many keys there are (more than one statement takes).
#include "testdb.h"

#include "jobtree.h"

#include <QtTest>

namespace {

const QString group = QStringLiteral("Выбрана группа работ. Выберите работу внутри группы");
const QString gone = QStringLiteral("Работы нет в справочнике: её удалил другой пользователь.");
const QString noJob = QStringLiteral("Выберите работу");

} // namespace

class TestJobRefusals : public QObject
{
    Q_OBJECT

private slots:
    // A section (1) with a norm table (2) under it, its jobs 3 and 4, and a job at the top (5).
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (1, 'Сборник', '58', NULL);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (2, 'Таблица', '58-1', 1);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (3, 'Работа А', '58-1-1', 2);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (4, 'Работа Б', '58-1-2', 2);\n"
            "INSERT INTO zv_jobs (job_key, job_name_full, job_number, hierarchy_key) VALUES (5, 'Работа В', '7', NULL);\n"));
    }

    void cleanup() { TestDb::closeMain(); }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("refused"); // "key=refusal", in any order
        QTest::newRow("jobs only") << QStringList{"3", "4", "5", "3"} << QStringList();
        QTest::newRow("a section and a norm table among jobs")
            << QStringList{"3", "1", "4", "2"} << QStringList{"1=" + group, "2=" + group};
        QTest::newRow("a key no longer in the directory") << QStringList{"3", "99"} << QStringList{"99=" + gone};
        QTest::newRow("texts that are no key") << QStringList{"", "abc", "5"}
                                               << QStringList{"=" + noJob, "abc=" + noJob};
        QTest::newRow("one key given as two texts, each refused") << QStringList{"1", "01", "3"}
                                                                  << QStringList{"1=" + group, "01=" + group};
        QTest::newRow("a key given only as another text") << QStringList{"02", "3"} << QStringList{"02=" + group};
        QTest::newRow("nothing asked") << QStringList() << QStringList();
    }

    void refusals()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, refused);
        const QHash<QString, QString> refusals = JobTree::jobRefusals(nullptr, keys);
        QStringList actual;
        for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
            actual << it.key() + QLatin1Char('=') + it.value();
        actual.sort();
        refused.sort();
        QCOMPARE(actual, refused);
        // The check of one key says the same of each.
        for (const QString &key : keys)
            QCOMPARE(JobTree::jobRefusal(nullptr, key), refusals.value(key));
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
