// Two users moving rows of the jobs directory: "В другой раздел" moves the shown row only
// while its parent and code are as they were shown, checks the new place against what
// the other user's moves left, and two moves made at the same moment never make a cycle.
// The other user acts through a second connection or, for moves at once, in copies of
// this program; a refused move changes nothing.
#include "jobsfixtures.h"
#include "jobsform.h"
#include "parallelsessions.h"

#include "jobtree.h"

using namespace RefBookTest;
using namespace JobsTesting;

namespace {

const QString treeSelect = QStringLiteral("SELECT job_key, hierarchy_key, hierarchy_code FROM zv_jobs ORDER BY 1");

// Makes every write of a row of zv_jobs slow, so that moves made at once overlap.
QString slowUpdateSql()
{
    if (TestDb::isPostgres())
        return QStringLiteral("CREATE FUNCTION slow_update() RETURNS trigger AS $$\n"
                              "BEGIN\n"
                              "  PERFORM pg_sleep(0.3);\n"
                              "  RETURN NEW;\n"
                              "END;\n"
                              "$$ LANGUAGE plpgsql;\n"
                              "CREATE TRIGGER slow_update BEFORE UPDATE ON zv_jobs FOR EACH ROW "
                              "EXECUTE FUNCTION slow_update();\n");
    return QStringLiteral("CREATE TRIGGER slow_update BEFORE UPDATE ON zv_jobs BEGIN "
                          "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                          "WHERE x < 1000000) SELECT x FROM c); END;\n");
}

// Session 0 moves "Малярные" (6) under "Прочее" (7), session 1 "Прочее" under "Малярные":
// each reports "moved" or the refusal.
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    const bool first = ParallelSessions::sessionIndex() == 0;
    const QString row = first ? QStringLiteral("6") : QStringLiteral("7");
    const QString section = first ? QStringLiteral("7") : QStringLiteral("6");
    LoadedRow shown;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT hierarchy_key, hierarchy_code FROM zv_jobs WHERE job_key = %1").arg(row))
        || !query.next()) {
        ParallelSessions::report(QStringLiteral("row not read"));
        return 2;
    }
    shown = LoadedRow::fromQuery(query);
    query.finish();
    ParallelSessions::waitForStart();
    QString refusal;
    const bool moved = JobTree::moveUnder(nullptr, row, shown, section, &refusal);
    ParallelSessions::report(moved ? QStringLiteral("moved") : QStringLiteral("refused: ") + refusal);
    return 0;
}

} // namespace

class TestJobMoveUsers : public QObject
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

    // "Кровли" (2, with the table 3 and its jobs below) is shown, loaded from the list or
    // picked as a section; the other user then writes `other`; the move of "Кровли" under
    // "Прочее" (7) is refused with `message`, or made when the other user touched neither
    // the row nor the new place.
    void moveAfterAnotherUsersWrite_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        const QString changed = QStringLiteral("Запись не сохранена: её изменил другой пользователь. Обновите список.");
        QTest::newRow("row moved to the top") << false << "UPDATE zv_jobs SET hierarchy_key = NULL, hierarchy_code = '58' "
                                                          "WHERE job_key = 2"
                                              << changed;
        QTest::newRow("row's code written anew") << false << "UPDATE zv_jobs SET hierarchy_code = 'Р058' WHERE job_key = 2"
                                                 << changed;
        QTest::newRow("row deleted")
            << false << "DELETE FROM zv_jobs WHERE job_key = 2"
            << "Запись не сохранена: её удалил другой пользователь. Обновите список.";
        QTest::newRow("picked section moved to the top")
            << true << "UPDATE zv_jobs SET hierarchy_key = NULL, hierarchy_code = '58' WHERE job_key = 2" << changed;
        QTest::newRow("new place moved below the row")
            << false << "UPDATE zv_jobs SET hierarchy_key = 3 WHERE job_key = 7"
            << "Нельзя перенести раздел в его собственный подраздел";
        QTest::newRow("new place moved deeper")
            << false << "UPDATE zv_jobs SET hierarchy_key = 6 WHERE job_key = 7"
            << "Превышен уровень вложенности разделов";
        QTest::newRow("another row changed: moved") << false << "UPDATE zv_jobs SET hierarchy_code = 'Р062' WHERE job_key = 6"
                                                    << "";
        QTest::newRow("picked section, another row changed: moved")
            << true << "UPDATE zv_jobs SET hierarchy_code = 'Р062' WHERE job_key = 6" << "";
    }

    void moveAfterAnotherUsersWrite()
    {
        QFETCH(bool, picked);
        QFETCH(QString, other);
        QFETCH(QString, message);
        JobsForm form;
        DialogAnswerer answerer;
        if (picked)
            QVERIFY(form.pickPath({"Ремонт", "Кровли"}));
        else
            QVERIFY(form.clickKey("2"));
        QCOMPARE(form.jobs()->cmbJobName->currentKey(), QStringLiteral("2"));

        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery query(peer);
        QVERIFY2(query.exec(other), qPrintable(query.lastError().text()));
        const QStringList left = TestDb::rows(treeSelect);

        form.search(form.jobs()->pbChangeParent, "Прочее", "7");
        QCOMPARE(answerer.texts, message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(TestDb::rows(treeSelect), left);
            return;
        }
        // The row and the rows below it take the codes of their new place (the row's made
        // from its key).
        const QString table = QStringLiteral("П2") + padded("58") + padded("01") + padded("001");
        QCOMPARE(storedJob("2"), QStringLiteral("Кровли|7|П2"));
        QCOMPARE(storedJob("3"), "Разборка|2|" + table);
        QCOMPARE(storedJob("5"), "Разборка стальных|3|" + table + padded("001-02"));
    }

    // Two users move two sections under each other at the same moment: one move is made,
    // the other sees the first and is refused; the tree keeps no cycle.
    void crosswiseMovesAtOnce()
    {
        TESTDB_EXEC(slowUpdateSql());
        const QList<ParallelSessions::Session> sessions = ParallelSessions::run(QStringLiteral("move"), 2);
        QStringList results;
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            QCOMPARE(session.lines.size(), 1);
            results << session.lines.first();
        }
        QCOMPARE(results.count(QStringLiteral("moved")), 1);
        const QString refused = results.at(results.indexOf(QStringLiteral("moved")) == 0 ? 1 : 0);
        QVERIFY2(refused == QStringLiteral("refused: Нельзя перенести раздел в его собственный подраздел")
                     || refused.startsWith(QStringLiteral("refused: Запись не сохранена: другой пользователь в это же "
                                                          "время")),
                 qPrintable(refused));
        const QStringList parents = TestDb::rows(
            QStringLiteral("SELECT job_key, hierarchy_key FROM zv_jobs WHERE job_key IN (6, 7) ORDER BY 1"));
        QVERIFY2(parents == (QStringList{"6|7", "7|"}) || parents == (QStringList{"6|1", "7|6"}),
                 qPrintable(parents.join(' ')));
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestJobMoveUsers, runSession, )
#include "tst_db_jobmoveusers.moc"
