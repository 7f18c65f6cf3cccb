// Two users on the lines of one estimate: the saving writes only the lines this user
// changed or added, each stored line only while it is as it was loaded, and lines only
// under an estimate that is still there. The other user acts through a second connection
// to the same database; a refused saving writes nothing and keeps what was typed.
#include "otherwriter.h"
#include "parallelsessions.h"
#include "smetadock.h"

using SmetaTest::SmetaDock;

namespace {

const int sessionCount = 4;
const int linesPerSession = 3;

// Line 2 of estimate 1 (job OK-2, volume 1), next to the fixture's line 1 (KR-1, volume 2).
const char *const secondLineSql =
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, "
    "mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES "
    "(2, 1, 2, 1, 560.00, 300.00, 120.00, 7.50, 75.00, NULL, NULL, NULL, NULL, 560.00);\n";

// One user adding lines to an estimate of their own (session 0: estimate 2, 1: 3, ...)
// while the others do the same: each line saved, reported as "saved:" and the texts of
// the messages the save met.
int runSession()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    SmetaTest::registerShell();
    SmetaDock dock;
    const QString estimate = QString::number(ParallelSessions::sessionIndex() + 2);
    if (!dock.ready || !dock.showEstimate(estimate)) {
        ParallelSessions::report(QStringLiteral("estimate %1 not shown").arg(estimate));
        return 2;
    }
    DialogAnswerer answerer;
    ParallelSessions::waitForStart();
    for (int line = 0; line < linesPerSession; ++line) {
        int row = dock.table()->rowCount() - 1;
        if (row < 0 || !dock.cell(row, PanelSmetaLines::ColJobKey).isEmpty()) {
            QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
            row = dock.table()->rowCount() - 1;
        }
        dock.typeInCell(row, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
        dock.typeInCell(row, PanelSmetaLines::ColVolume, QString::number(line + 1));
        const int seen = answerer.texts.size();
        dock.saveLines();
        // A database-error dialog is not modal: give the answerer its turn.
        QTest::qWait(30);
        ParallelSessions::report(QStringLiteral("saved:") + answerer.texts.mid(seen).join(QLatin1Char(';')));
    }
    return 0;
}

} // namespace

class TestSmetaLineUsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init()
    {
        SMETA_OPEN();
        TESTDB_EXEC(secondLineSql);
    }
    void cleanup() { TestDb::closeMain(); }

    // What the other user stores after this one loaded the lines; what this one then
    // types ("volume": the volume of line 1; "new line": a new line of job OK-2) and
    // saves; the message, and the stored lines as "key|volume|full sum" afterwards.
    void saving_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("other line changed: both changes stored")
            << "UPDATE zv_Smeta_Lines SET volume = 7, full_sum = 3920.01 WHERE smeta_line_key = 2"
            << "volume" << QString() << QStringList{"1|4|1010", "2|7|3920.01"};
        QTest::newRow("same line changed by a kopeck: refused, the other's values kept")
            << "UPDATE zv_Smeta_Lines SET full_sum = 505.01 WHERE smeta_line_key = 1"
            << "volume" << "Строка 1: её изменил другой пользователь. Обновите состав сметы."
            << QStringList{"1|2|505.01", "2|1|560"};
        QTest::newRow("same line deleted: refused")
            << "DELETE FROM zv_Smeta_Lines WHERE smeta_line_key = 1"
            << "volume" << "Строка 1: её больше нет в базе, её удалил другой пользователь. Обновите состав сметы."
            << QStringList{"2|1|560"};
        QTest::newRow("estimate deleted: the new line refused, no orphan")
            << "DELETE FROM zv_Smeta_Lines WHERE smeta_key = 1;\nDELETE FROM zv_Smeta WHERE Smeta_key = 1"
            << "new line" << "Смету удалил другой пользователь, её строки не записаны. Обновите список смет."
            << QStringList();
        QTest::newRow("other line changed, a new line added: both stored")
            << "UPDATE zv_Smeta_Lines SET volume = 7, full_sum = 3920.01 WHERE smeta_line_key = 2"
            << "new line" << QString() << QStringList{"1|2|505", "2|7|3920.01", "3|2|969.76"};
    }

    void saving()
    {
        QFETCH(QString, other);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.table()->rowCount(), 2);

        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        for (const QString &statement : other.split(QStringLiteral(";\n"))) {
            QSqlQuery query(peer);
            QVERIFY2(query.exec(statement), qPrintable(statement));
        }

        int typedRow = 0;
        if (typed == QLatin1String("volume")) {
            dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("4"));
        } else {
            QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
            typedRow = 2;
            dock.typeInCell(typedRow, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
            dock.typeInCell(typedRow, PanelSmetaLines::ColVolume, QStringLiteral("2"));
        }
        const QStringList typedCells = dock.row(typedRow, {1, 2, 5, 15, 16});
        const int typedRows = dock.table()->rowCount();

        DialogAnswerer answerer;
        dock.saveLines();
        QCOMPARE(answerer.texts, message.isEmpty() ? QStringList() : QStringList{message});

        const QStringList lines = SmetaTest::rows(
            QStringLiteral("SELECT smeta_line_key, volume, full_sum FROM zv_Smeta_Lines ORDER BY 1"));
        QCOMPARE(lines.size(), stored.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList values = lines.at(i).split(QLatin1Char('|'));
            const QStringList expected = stored.at(i).split(QLatin1Char('|'));
            QCOMPARE(values.at(0), expected.at(0));
            QCOMPARE_NUMBER(values.at(1), expected.at(1));
            QCOMPARE_NUMBER(values.at(2), expected.at(2));
        }
        if (!message.isEmpty()) {
            // Refused: the table keeps what was typed, for the user to compare and redo.
            QCOMPARE(dock.table()->rowCount(), typedRows);
            QCOMPARE(dock.row(typedRow, {1, 2, 5, 15, 16}), typedCells);
            return;
        }
        // The saved lines are loaded again: this user's next change is no other user's.
        dock.typeInCell(1, PanelSmetaLines::ColVolume, QStringLiteral("6"));
        dock.saveLines();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE_NUMBER(SmetaTest::rows(QStringLiteral("SELECT volume FROM zv_Smeta_Lines WHERE smeta_line_key = 2"))
                            .value(0),
                        QStringLiteral("6"));
    }

    // Users adding lines to different estimates at the same moment each get keys of
    // their own: every line is stored, nobody is told of a clash.
    void newLinesOfOtherEstimatesAtOnce()
    {
        for (int i = 0; i < sessionCount; ++i)
            TESTDB_EXEC(QStringLiteral("INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code) VALUES "
                                       "(%1, '2026-12-05', '%1', 1);\n")
                            .arg(i + 2));
        TESTDB_EXEC(ParallelSessions::slowInsertSql(QStringLiteral("zv_Smeta_Lines")));
        const QList<ParallelSessions::Session> sessions =
            ParallelSessions::run(QStringLiteral("lines"), sessionCount);
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0, qPrintable(session.lines.join('\n') + session.errors));
            QCOMPARE(session.lines.join(QLatin1Char('\n')), QStringLiteral("saved:\n").repeated(linesPerSession).chopped(1));
        }
        QStringList expected{QStringLiteral("1|2")};
        for (int i = 0; i < sessionCount; ++i)
            expected << QStringLiteral("%1|%2").arg(i + 2).arg(linesPerSession);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_key, count(*) FROM zv_Smeta_Lines GROUP BY smeta_key "
                                                "ORDER BY 1")),
                 expected);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT count(DISTINCT smeta_line_key) FROM zv_Smeta_Lines")),
                 QStringList{QString::number(2 + sessionCount * linesPerSession)});
    }

    // "Удалить строку" deletes a stored line only while it is as it was loaded.
    void deletingALineAnotherUserChanged()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery query(peer);
        QVERIFY(query.exec(QStringLiteral("UPDATE zv_Smeta_Lines SET volume = 1.0001 WHERE smeta_line_key = 2")));

        DialogAnswerer answerer({QMessageBox::Yes});
        dock.table()->setCurrentCell(1, PanelSmetaLines::ColVolume);
        QTest::mouseClick(dock.lines->pbDelRow, Qt::LeftButton);
        QCOMPARE(answerer.texts.size(), 2);
        QVERIFY2(answerer.texts.at(0).startsWith(QStringLiteral("Удалить из сметы строку 2 «")),
                 qPrintable(answerer.texts.at(0)));
        QCOMPARE(answerer.texts.at(1),
                 QStringLiteral("Строка сметы не удалена: её изменил другой пользователь. Обновите состав сметы."));
        QCOMPARE(dock.table()->rowCount(), 2);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key FROM zv_Smeta_Lines ORDER BY 1")),
                 (QStringList{"1", "2"}));
    }

    // The last line of the window deleted while another user's save of a line of the same
    // estimate is under way (it holds the estimate, as a saving of lines does): the deletion
    // waits for it, and the estimate keeps the index its lines are priced at.
    void lastLineDeletedWhileAnotherUserSavesOne()
    {
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_Smeta_Lines WHERE smeta_line_key = 2;\n"
                                   "UPDATE zv_Smeta SET price_index = 1.5 WHERE Smeta_key = 1;\n"));
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        QCOMPARE(dock.table()->rowCount(), 1);

        const QString holdEstimate = QStringLiteral("SELECT 1 FROM zv_Smeta WHERE Smeta_key = 1")
                                     + (TestDb::isPostgres() ? QStringLiteral(" FOR UPDATE") : QString());
        OtherWriter other(holdEstimate
                          + QStringLiteral(";\nINSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, "
                                           "volume, unit_sum, direct_exp_sum, wage_sum, mechanic_exp_sum, "
                                           "material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, "
                                           "full_sum) VALUES (3, 1, 1, 1, 262.50, 150.00, 75.00, 30.00, 30.00, 0.9, "
                                           "67.50, 0.6, 45.00, 262.50)"));
        QString error;
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        DialogAnswerer answerer({QMessageBox::Yes});
        dock.table()->setCurrentCell(0, PanelSmetaLines::ColVolume);
        QTest::mouseClick(dock.lines->pbDelRow, Qt::LeftButton);
        QVERIFY2(other.finish(&error), qPrintable(error));
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(SmetaTest::rows(QStringLiteral("SELECT smeta_line_key FROM zv_Smeta_Lines ORDER BY 1")),
                 QStringList{"3"});
        const QString index =
            SmetaTest::rows(QStringLiteral("SELECT price_index FROM zv_Smeta WHERE Smeta_key = 1")).value(0);
        QCOMPARE_NUMBER(index, QStringLiteral("1.5"));
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestSmetaLineUsers, runSession, )
#include "tst_db_smetalineusers.moc"
