// Statements with placeholders on their one road. Another user holds the table a statement
// reads past the wait the administrator set (PostgreSQL: the table locked, the preparation
// itself waits for it; SQLite: the file held): the statement fails as what it met, the
// database busy, told once in those words with the server's text behind "Подробнее", never as
// a statement of no text that the server cannot parse; nothing is read for a number that is
// taken, and once the other user lets go the same check reads. A read prepared on a session
// the server ended opens the connection again and reads, as every read does.
#include "database.h"
#include "documentnumberguard.h"
#include "errordialogs.h"
#include "heldtables.h"
#include "maintransaction.h"
#include "preparedstatement.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QSqlError>
#include <QtTest>

namespace {

const QString busyText =
    QStringLiteral("База данных занята работой другого пользователя: действие не выполнено. Повторите попытку позже.");

const QDate day(2026, 12, 18);

DocumentNumberGuard orderNumbers()
{
    return DocumentNumberGuard(QStringLiteral("zv_orders"), QStringLiteral("order_key"), QStringLiteral("order_date"),
                               QStringLiteral("order_number"));
}

// The warnings and the details of the error dialogs on the screen.
QStringList shownWarnings()
{
    QStringList texts;
    for (QErrDialog *dialog : errorDialogs())
        texts << dialog->lblMessage->text();
    return texts;
}

QString shownDetails()
{
    QStringList texts;
    for (QErrDialog *dialog : errorDialogs())
        texts << dialog->detailText;
    return texts.join(QLatin1Char('\n'));
}

} // namespace

class TestPreparedStatement : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("INSERT INTO zv_orders (order_key, order_number, order_date) VALUES (23, '23', '2026-12-18');\n");
    }

    void cleanup()
    {
        deleteErrorDialogs();
        QApplication::processEvents();
        TestDb::closeMain();
    }

    // The number check of a save and a window's own read, the orders' table held.
    void heldTableToldBusy_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("the number check of a new document's save") << "number check";
        QTest::newRow("a read with placeholders") << "read";
    }

    void heldTableToldBusy()
    {
        QFETCH(QString, road);
        QVERIFY(HeldTables::waitsAMomentOnly());
        const auto run = [&road](QWidget *window, QString *found) {
            if (road == QLatin1String("number check")) {
                // Inside the save's transaction, where the database lets one begin.
                const bool begun = TestDb::isPostgres() && MainTransaction::begin(window);
                QString number = QStringLiteral("23");
                DocumentNumberGuard numbers = orderNumbers();
                const DocumentNumberGuard::Outcome outcome = numbers.claim(window, day, &number, QString());
                if (begun)
                    MainTransaction::rollback(window);
                *found = outcome == DocumentNumberGuard::Taken ? number : QString();
                return outcome != DocumentNumberGuard::Failed;
            }
            QSqlQuery query(mainDatabase);
            if (!execPrepared(query, QStringLiteral("SELECT order_key FROM zv_orders WHERE order_number = ?"),
                              {QStringLiteral("23")})) {
                errorMessage(window, query);
                return false;
            }
            *found = query.next() ? variantText(query.value(0)) : QString();
            return true;
        };
        QWidget window;
        QString found;
        {
            HeldTables other;
            QVERIFY(other.hold({QStringLiteral("zv_orders")}));
            QVERIFY(!run(&window, &found));
            QCOMPARE(found, QString());
            QCOMPARE(shownWarnings(), QStringList{busyText});
            // The server's own text of what was met, not of a statement it could not parse.
            QVERIFY2(!shownDetails().contains(QLatin1String("EXECUTE")) && !shownDetails().contains(QLatin1String("42601"))
                         && !shownDetails().contains(QLatin1String("mismatch")),
                     qPrintable(shownDetails()));
        }
        deleteErrorDialogs();
        // The user's next action, the database free again: the same road reads.
        QApplication::processEvents();
        QVERIFY(run(&window, &found));
        QCOMPARE(found, QStringLiteral("23"));
        QCOMPARE(shownWarnings(), QStringList());
    }

    // A statement prepared once and run for many rows refuses to prepare under the hold:
    // failed, its error the database's busy one, nothing sent after it.
    void heldTableStopsAPreparedWriter()
    {
        QVERIFY(HeldTables::waitsAMomentOnly());
        HeldTables other;
        QVERIFY(other.hold({QStringLiteral("zv_orders")}));
        QSqlQuery write(mainDatabase);
        const bool prepared = prepareStatement(write, QStringLiteral("UPDATE zv_orders SET client = ? WHERE order_key = ?"));
        // SQLite compiles it from the schema it has read; its run meets the held file.
        const bool written = prepared && execPrepared(write, {QStringLiteral("Петров"), 23});
        QVERIFY(!written);
        QCOMPARE(failureText(write.lastError()), busyText);
        other.release();
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT client FROM zv_orders WHERE order_key = 23")), QStringList{QString()});
    }

    // The server ended the session under the program: the read is prepared and run again on
    // the connection opened anew, without a word.
    void readOnAnEndedSessionReadsAgain()
    {
        if (!TestDb::isPostgres())
            QSKIP("a SQLite file has no server session to lose");
        QSqlQuery pid(mainDatabase);
        QVERIFY(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("administrator"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery end(peer);
        QVERIFY2(end.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toString())),
                 qPrintable(end.lastError().text()));
        QTest::qWait(100);
        QSqlQuery query(mainDatabase);
        QVERIFY2(execPrepared(query, QStringLiteral("SELECT order_number FROM zv_orders WHERE order_key = ?"), {23}),
                 qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("23"));
        QCOMPARE(shownWarnings(), QStringList());
    }
};

VELMORA_TEST_MAIN(TestPreparedStatement)
#include "tst_db_preparedstatement.moc"
