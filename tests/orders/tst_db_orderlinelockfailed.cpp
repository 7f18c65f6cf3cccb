// The look-up of a loaded line that fails inside the save's or the deletion's transaction
// (the other user has renamed a column of the lines' table away a moment): the material of
// an order's job and the request's status line are refused with the failure in words, told
// once and not as another user's change; nothing is written, what was typed stays and is
// stored by Ok once the table is back.
#include "orderlinesharness.h"
#include "peerstatements.h"
#include "statusfixtures.h"

#include <QPlainTextEdit>

using namespace OrderLinesTest;
using StatusFixture::StatusWindow;
using StatusFixture::logLine;
using StatusFixture::storedLines;

namespace {

const char *const failedSave =
    "Запись не сохранена: не удалось проверить её в базе данных. Повторите попытку; если ошибка повторится, "
    "обратитесь к администратору.";
const char *const failedDeletion =
    "Запись не удалена: не удалось проверить её в базе данных. Повторите попытку; если ошибка повторится, "
    "обратитесь к администратору.";

// Job 2 of order 1 (plan row 1, fact row 2) with the material line 1 under its fact row.
const char *const storedJob2Sql =
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, cost_materials, sum_full) VALUES (0, 1, 1, 2, 2, 100, 1000.2, 1100.2);\n"
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, cost_materials, sum_full) VALUES (1, 2, 1, 2, 3, 150, NULL, 150);\n"
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (1, 2, 1, 1.25, 2, NULL, 5003, 1000.2, 0, 500.1, NULL, '58');\n";

QStringList storedJobLines()
{
    return rows("SELECT order_job_line_key, line_key, element_key, price_plan, sum_plan, substantiation "
                "FROM ZV_Order_Job_Lines ORDER BY 1");
}

} // namespace

class TestOrderLineLockFailed : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    // The material line of job 2 opened, its plan price typed (Ok) or the line deleted
    // (Alt+D, «Да»), while its table lacks a column the line was loaded with.
    void jobLineLookupFailed_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("saved") << false << QString::fromUtf8(failedSave);
        QTest::newRow("deleted") << true << QString::fromUtf8(failedDeletion);
    }

    void jobLineLookupFailed()
    {
        QFETCH(bool, deletion);
        QFETCH(QString, refusal);
        TESTDB_EXEC(fixtureSql() + storedJob2Sql);
        LinesPanel panel;
        QVERIFY(panel.openJob("2"));
        QVERIFY(panel.openJobLine("1"));
        if (!deletion)
            panel.typeNumber("edElementPricePlan", "600.07");
        const QString typed = panel.shown("edElementPricePlan");
        const QStringList stored = storedJobLines();
        const QStringList jobRows = orderLines();
        const QString sums = orderSums();
        QVERIFY(otherUserRuns("ALTER TABLE ZV_Order_Job_Lines RENAME COLUMN substantiation TO substantiation_away"));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            if (deletion)
                panel.press(Qt::Key_D, Qt::AltModifier);
            else
                panel.save();
            QStringList told{refusal};
            if (deletion)
                told.prepend(QStringLiteral("Удалить строку «Рубероид» (Материал) из описания работы?"));
            QCOMPARE(answerer.texts, told);
            QCOMPARE(takeErrorDialogWarnings(), QStringList());
        }
        QVERIFY(otherUserRuns("ALTER TABLE ZV_Order_Job_Lines RENAME COLUMN substantiation_away TO substantiation"));
        QCOMPARE(storedJobLines(), stored);
        QCOMPARE(orderLines(), jobRows);
        QCOMPARE(orderSums(), sums);
        QCOMPARE(panel.jobLines->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel.shown("edElementPricePlan"), typed);
        if (deletion)
            return;
        // The typed price is the user's still: Ok stores it once the table is back.
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value("SELECT price_plan FROM ZV_Order_Job_Lines WHERE order_job_line_key = 1"),
                 QStringLiteral("600.07"));
    }

    // The request's status line shown, its note typed (Ok) or the line deleted (Alt+D, «Да»),
    // while its table lacks a column the line was loaded with.
    void statusLineLookupFailed_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("saved") << false << QString::fromUtf8(failedSave);
        QTest::newRow("deleted") << true << QString::fromUtf8(failedDeletion);
    }

    void statusLineLookupFailed()
    {
        QFETCH(bool, deletion);
        QFETCH(QString, refusal);
        TESTDB_EXEC(StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11"));
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.currentKey(), QStringLiteral("2"));
        if (!deletion)
            typeOver(panel->edStatusComment, QStringLiteral("Позвонить"));
        const QStringList stored = storedLines();
        QVERIFY(otherUserRuns("ALTER TABLE ZV_Orders_log RENAME COLUMN comment TO comment_away"));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            if (deletion) {
                panel->cmbNewStatus->setFocus();
                window.press(Qt::Key_D, Qt::AltModifier);
            } else {
                window.save();
            }
            QStringList told{refusal};
            if (deletion)
                told.prepend(QStringLiteral("Удалить статус «назначен исполнитель» от 01.03.2019 10:00?"));
            QCOMPARE(answerer.texts, told);
            QCOMPARE(takeErrorDialogWarnings(), QStringList());
        }
        QVERIFY(otherUserRuns("ALTER TABLE ZV_Orders_log RENAME COLUMN comment_away TO comment"));
        QCOMPARE(storedLines(), stored);
        QCOMPARE(window.currentKey(), QStringLiteral("2"));
        if (deletion)
            return;
        QCOMPARE(panel->edStatusComment->toPlainText(), QStringLiteral("Позвонить"));
        DialogAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(storedLines().last(), QStringLiteral("30023|2019-03-01|10:00|||11||Позвонить"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineLockFailed)
#include "tst_db_orderlinelockfailed.moc"
#include "usertyping.h"
