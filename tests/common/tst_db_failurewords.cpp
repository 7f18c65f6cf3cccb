// The words of a failed statement, chosen in one place for the message boxes and the
// database-error dialog: a lock waited out and a statement cancelled by the server's time
// limits are a busy database, as SQLite's held file is; a figure too large for its column
// is said so, also by the statements of the transaction it spoiled; an error the program
// does not know is told in words too, the server's text only behind "Подробнее". The
// program's sessions run at READ COMMITTED whatever default the database was given, also
// after the connection was opened again; a new key that cannot be taken is told once, over
// the window whose writer took it, and marked so that the writer sends nothing after it.
#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "errordialogs.h"
#include "failurewords.h"
#include "maintransaction.h"
#include "testdb.h"
#include "transactionlock.h"
#include "transactionowner.h"

#include <QApplication>
#include <QLabel>
#include <QSqlError>
#include <QtTest>

namespace {

const QString busyText =
    QStringLiteral("База данных занята работой другого пользователя: действие не выполнено. Повторите попытку позже.");
const QString overflowText = QStringLiteral("Изменения не сохранены: число слишком велико, чтобы записать его в базу "
                                            "данных. Исправьте введённые числа и повторите.");
const QString unknownText = QStringLiteral("Произошла ошибка при обращении к базе данных: действие не выполнено. "
                                           "Повторите его; если ошибка повторится, обратитесь в службу поддержки.");

} // namespace

class TestFailureWords : public QObject
{
    Q_OBJECT
private:
    QSqlDatabase peer;

    // The other user's open transaction holding `statement`'s locks.
    bool peerHolds(const QString &statement)
    {
        QString error;
        peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        if (!peer.isOpen()) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        QSqlQuery query(peer);
        const QString begin = TestDb::isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
        if (!query.exec(begin) || !query.exec(statement)) {
            qWarning("%s", qPrintable(query.lastError().text()));
            return false;
        }
        return true;
    }

    void peerReleases()
    {
        if (peer.isOpen()) {
            QSqlQuery query(peer);
            query.exec(QStringLiteral("ROLLBACK"));
        }
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_figures (k INTEGER PRIMARY KEY, amount NUMERIC(17,4));\n"
                    "INSERT INTO t_figures (k, amount) VALUES (1, 10);\n");
    }

    void cleanup()
    {
        peerReleases();
        deleteErrorDialogs();
    }

    // Each failure as the program meets it: the words of the message boxes, the dialog's
    // warning the same, the server's own text behind "Подробнее" alone.
    void failuresToldInWords_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("serverOnly");
        QTest::newRow("a row's lock waited out") << "lock" << busyText << false;
        QTest::newRow("a statement cancelled by its time limit") << "timeout" << busyText << true;
        QTest::newRow("a figure too large for its column") << "overflow" << overflowText << true;
        QTest::newRow("a statement after the figure too large") << "after overflow" << overflowText << true;
        QTest::newRow("an error the program does not know") << "unknown" << unknownText << false;
    }

    void failuresToldInWords()
    {
        QFETCH(QString, failure);
        QFETCH(QString, words);
        QFETCH(bool, serverOnly);
        if (serverOnly && !TestDb::isPostgres())
            QSKIP("a matter of the server: SQLite has no time limit of statements and stores any figure");
        QSqlQuery query(mainDatabase);
        bool begun = false;
        if (failure == QLatin1String("lock")) {
            QVERIFY(peerHolds(TestDb::isPostgres() ? QStringLiteral("SELECT k FROM t_figures WHERE k = 1 FOR UPDATE")
                                                   : QStringLiteral("UPDATE t_figures SET amount = 11")));
            TESTDB_EXEC(TestDb::isPostgres() ? "SET lock_timeout = '200ms'" : "PRAGMA busy_timeout = 200");
            QVERIFY(!query.exec(QStringLiteral("UPDATE t_figures SET amount = 12 WHERE k = 1")));
        } else if (failure == QLatin1String("timeout")) {
            TESTDB_EXEC("SET statement_timeout = '200ms'");
            QVERIFY(!query.exec(QStringLiteral("SELECT pg_sleep(3)")));
        } else if (failure == QLatin1String("overflow") || failure == QLatin1String("after overflow")) {
            QVERIFY(MainTransaction::begin(nullptr));
            begun = true;
            QVERIFY(!query.exec(QStringLiteral("UPDATE t_figures SET amount = 96655999999999999.034 WHERE k = 1")));
            noteFailedStatement(query);
            if (failure == QLatin1String("after overflow")) {
                QVERIFY(!query.exec(QStringLiteral("UPDATE t_figures SET amount = 1 WHERE k = 1")));
                QCOMPARE(query.lastError().nativeErrorCode(), QStringLiteral("25P02"));
            }
        } else {
            QVERIFY(!query.exec(QStringLiteral("SELECT nothing FROM t_missing")));
        }
        const QSqlError error = query.lastError();
        QCOMPARE(failureText(error), words);
        QWidget window;
        errorMessage(&window, query);
        const QList<QErrDialog *> dialogs = window.findChildren<QErrDialog *>();
        QCOMPARE(dialogs.size(), 1);
        // An error the program does not know is told in its words too, never a call to support
        // alone.
        QCOMPARE(dialogs.first()->lblMessage->text(), words);
        QVERIFY2(dialogs.first()->detailText.contains(error.databaseText()), qPrintable(dialogs.first()->detailText));
        if (begun)
            MainTransaction::rollback(nullptr);
        QCOMPARE(TestDb::rows("SELECT amount FROM t_figures").value(0).toDouble(), 10.0);
    }

    // The database's default made REPEATABLE READ by its administrator: a transaction of
    // the program sees, statement by statement, what another user committed meanwhile; so
    // does the connection the program opened again after losing it.
    void sessionsRunAtReadCommitted()
    {
        if (!TestDb::isPostgres())
            QSKIP("a matter of the server's isolation");
        TESTDB_EXEC(QStringLiteral("ALTER DATABASE %1 SET default_transaction_isolation = 'repeatable read'")
                        .arg(mainDatabase.databaseName()));
        // A session that sets nothing has the database's default.
        {
            const ConnectionSettings settings = TestDb::currentSettings();
            QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("plain"));
            plain.setHostName(settings.host);
            plain.setPort(settings.port);
            plain.setDatabaseName(settings.database);
            plain.setUserName(settings.user);
            plain.setPassword(settings.password);
            QVERIFY2(plain.open(), qPrintable(plain.lastError().text()));
            QSqlQuery show(plain);
            QVERIFY(show.exec(QStringLiteral("SHOW transaction_isolation")) && show.next());
            QCOMPARE(show.value(0).toString(), QStringLiteral("repeatable read"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
        // The login's road.
        {
            QString error;
            QVERIFY2(openConnection(QStringLiteral("login"), TestDb::currentSettings(), &error), qPrintable(error));
            QSqlQuery show(QSqlDatabase::database(QStringLiteral("login"), false));
            QVERIFY(show.exec(QStringLiteral("SHOW transaction_isolation")) && show.next());
            QCOMPARE(show.value(0).toString(), QStringLiteral("read committed"));
        }
        QSqlDatabase::database(QStringLiteral("login"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("login"));
        // The road of a connection opened again, and what its writers see.
        QString error;
        QVERIFY2(reopenConnection(mainDatabase, &error), qPrintable(error));
        TESTDB_EXEC("CREATE TABLE t_seen (k INTEGER PRIMARY KEY, amount INTEGER);\n"
                    "INSERT INTO t_seen (k, amount) VALUES (1, 10);\n");
        QVERIFY(MainTransaction::begin(nullptr));
        QSqlQuery read(mainDatabase);
        QVERIFY(read.exec(QStringLiteral("SELECT amount FROM t_seen WHERE k = 1")) && read.next());
        QCOMPARE(read.value(0).toInt(), 10);
        QSqlDatabase other = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(other.isOpen(), qPrintable(error));
        QSqlQuery write(other);
        QVERIFY(write.exec(QStringLiteral("UPDATE t_seen SET amount = 20 WHERE k = 1")));
        QVERIFY(read.exec(QStringLiteral("SELECT amount FROM t_seen WHERE k = 1")) && read.next());
        QCOMPARE(read.value(0).toInt(), 20);
        QVERIFY(MainTransaction::commit(nullptr));
    }

    // Another user's save holds the lock of a table's new keys longer than the server lets
    // a lock be waited for: the key is not taken, told once over the window whose writer
    // began the transaction, and marked for the writer.
    void newKeyFailureToldOnceOverItsWindow()
    {
        if (!TestDb::isPostgres())
            QSKIP("SQLite's writers run one after the other: the lock of new keys is PostgreSQL's");
        QVERIFY(peerHolds(QStringLiteral("SELECT pg_advisory_xact_lock(%1)")
                              .arg(transactionLockKey(QStringLiteral("new keys of t_figures")))));
        TESTDB_EXEC("SET lock_timeout = '200ms'");
        QWidget window;
        QVERIFY(MainTransaction::begin(&window));
        QVERIFY(!MainTransaction::newKeyFailure());
        QCOMPARE(nextKeyValue(QStringLiteral("SELECT MAX(k) FROM t_figures")), QString());
        QVERIFY(MainTransaction::newKeyFailure());
        MainTransaction::rollback(&window);
        QCOMPARE(errorDialogs().size(), 1);
        QCOMPARE(errorDialogs().first()->parentWidget(), &window);
        QCOMPARE(errorDialogs().first()->lblMessage->text(), busyText);
        // The next transaction, the user's next action, begins unmarked and takes its key.
        peerReleases();
        QCoreApplication::processEvents();
        QVERIFY(MainTransaction::begin(&window));
        QVERIFY(!MainTransaction::newKeyFailure());
        QCOMPARE(nextKeyValue(QStringLiteral("SELECT MAX(k) FROM t_figures")), QStringLiteral("2"));
        QVERIFY(MainTransaction::commit(&window));
    }
};

VELMORA_TEST_MAIN(TestFailureWords)
#include "tst_db_failurewords.moc"
