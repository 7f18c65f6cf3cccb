// A row of the jobs directory saved under its section after another user put that section
// below the row (a circle: the section in the row, the row in the section) is refused
// naming the field, its input kept and the stored row as it was; a row saved where it
// stands otherwise is saved.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "peerwrite.h"

using namespace RefBookTest;
using namespace JobsTesting;

class TestJobOwnParent : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        QVERIFY(JobsFixture::insertUnitsAndCoefficients());
        QVERIFY(JobsFixture::insertTree());
    }

    void cleanup() { TestDb::closeMain(); }

    void savedUnderItsOwnRow_data()
    {
        QTest::addColumn<QString>("other");  // the other user's write before "Ok"
        QTest::addColumn<QString>("refusal");
        QTest::newRow("section put below the row")
            << "UPDATE zv_jobs SET hierarchy_key = 3 WHERE job_key = 2"
            << "Запись не сохранена: «Кровли», выбранное в поле «Наименование», само входит в эту запись: запись не "
               "может входить в свою подчинённую. Выберите в поле «Наименование» другое значение.";
        QTest::newRow("another row moved") << "UPDATE zv_jobs SET hierarchy_key = 7 WHERE job_key = 6" << "";
    }

    void savedUnderItsOwnRow()
    {
        QFETCH(QString, other);
        QFETCH(QString, refusal);
        const QString stored = QStringLiteral("SELECT job_name_full, hierarchy_key FROM zv_jobs WHERE job_key = 3");
        JobsForm form;
        DialogAnswerer answerer;
        QVERIFY(form.clickKey("3"));
        QCOMPARE(form.level(1)->currentText(), QStringLiteral("Кровли"));
        const QStringList before = TestDb::rows(stored);
        form.type(form.jobs()->edJobNameFull, QStringLiteral("Разборка покрытий кровель"));
        PEER_WRITE(other);
        form.save();
        if (refusal.isEmpty()) {
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(TestDb::rows(stored), QStringList{"Разборка покрытий кровель|2"});
            return;
        }
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(TestDb::rows(stored), before);
        QCOMPARE(form.currentKey(), QStringLiteral("3"));
        QCOMPARE(form.text("edJobNameFull"), QStringLiteral("Разборка покрытий кровель"));
    }
};

VELMORA_TEST_MAIN(TestJobOwnParent)
#include "tst_db_jobownparent.moc"
