// Transactions of the writers on mainDatabase: a refused COMMIT leaves no transaction
// open (and so no lock on a SQLite file), a duplicate key is told apart from the other
// refusals, and a writer that commits and begins again at once lets another user's
// writer that waits in between its steps.
#include "database.h"
#include "dbconnection.h"
#include "errordialogs.h"
#include "maintransaction.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlError>
#include <QThread>
#include <QtTest>

namespace {

// Another user's writer, in a thread with a connection of its own as the program opens
// it. Released, it reads how many steps the long writer has committed, begins as every
// writer begins, reads the count again inside its transaction and writes its row.
class WaitingWriter : public QThread
{
public:
    QSemaphore released;
    QString failure;
    int stepsBefore = -1;
    int stepsWhenIn = -1;

protected:
    void run() override
    {
        const QString name = QStringLiteral("waiting_writer");
        {
            openConnection(name, TestDb::currentSettings(), &failure);
            QSqlDatabase db = QSqlDatabase::database(name, false);
            released.acquire();
            QSqlQuery query(db);
            QSqlError error;
            if (failure.isEmpty()) {
                stepsBefore = steps(query);
                if (!MainTransaction::beginOn(db, &error))
                    failure = QStringLiteral("BEGIN: ") + error.text();
            }
            if (failure.isEmpty()) {
                stepsWhenIn = steps(query);
                if (!query.exec("INSERT INTO t_items (k, code, name) VALUES (2, 'b', 'другой')") || !db.commit())
                    failure = query.lastError().text() + db.lastError().text();
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    static int steps(QSqlQuery &query)
    {
        const int count = query.exec("SELECT count(*) FROM t_items WHERE name = 'шаг'") && query.next()
                              ? query.value(0).toInt()
                              : -1;
        query.finish();
        return count;
    }
};

} // namespace

class TestMainTransaction : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TESTDB_OPEN();
        if (!TestDb::isPostgres())
            TESTDB_EXEC("PRAGMA foreign_keys = ON");
        TESTDB_EXEC("CREATE TABLE t_parents (p INTEGER PRIMARY KEY);\n"
                    "CREATE TABLE t_items (k INTEGER PRIMARY KEY, code VARCHAR(10) UNIQUE, name VARCHAR(50) NOT NULL,\n"
                    "  p INTEGER REFERENCES t_parents (p) DEFERRABLE INITIALLY DEFERRED);\n"
                    "INSERT INTO t_items (k, code, name) VALUES (1, 'a', 'первый');\n");
    }

    void cleanup()
    {
        deleteErrorDialogs();
        TestDb::closeMain();
    }

    void duplicateKeyIsToldApart_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("primary key taken") << "INSERT INTO t_items (k, code, name) VALUES (1, 'b', 'x')" << true;
        QTest::newRow("unique code taken") << "INSERT INTO t_items (k, code, name) VALUES (2, 'a', 'x')" << true;
        QTest::newRow("no name") << "INSERT INTO t_items (k, code, name) VALUES (2, 'b', NULL)" << false;
        QTest::newRow("no such table") << "INSERT INTO t_nothing (k) VALUES (1)" << false;
    }

    void duplicateKeyIsToldApart()
    {
        QFETCH(QString, statement);
        QFETCH(bool, duplicate);
        QSqlQuery query(mainDatabase);
        QVERIFY(!query.exec(statement));
        QCOMPARE(isDuplicateKey(query.lastError()), duplicate);
    }

    void refusedCommitLeavesNoTransaction()
    {
        QVERIFY(MainTransaction::begin(nullptr));
        QSqlQuery query(mainDatabase);
        QVERIFY(query.exec("INSERT INTO t_items (k, code, name, p) VALUES (2, 'b', 'второй', 99)"));
        QVERIFY(!MainTransaction::commit(nullptr));
        QCOMPARE(errorDialogs().size(), 1);
        QVERIFY(errorDialogs().first()->detailText.startsWith(QStringLiteral("COMMIT\n\n")));

        // Nothing was kept, and another user can write at once.
        QCOMPARE(selectText("SELECT COUNT(*) FROM t_items"), QStringLiteral("1"));
        QSqlQuery other(TestDb::openPeer(QStringLiteral("other_user")));
        QVERIFY2(other.exec("INSERT INTO t_items (k, code, name) VALUES (3, 'c', 'третий')"),
                 qPrintable(other.lastError().text()));
        QVERIFY(MainTransaction::begin(nullptr));
        QVERIFY(MainTransaction::commit(nullptr));
        QCOMPARE(errorDialogs().size(), 1);
    }

    // A long writer commits each step and begins the next at once; another user's writer
    // that begins meanwhile gets the database after at most a few steps, not at the end
    // of the run. Counted in steps, not in time: each step holds the write lock 50 ms, so
    // that the few steps allowed leave room for a slow thread start.
    void waitingWriterGetsInBetweenSteps()
    {
        if (TestDb::isPostgres())
            QSKIP("PostgreSQL queues the waits for its locks itself");
        WaitingWriter other;
        other.start();
        bool released = false;
        const auto releaseAndWait = [&] {
            if (!released)
                other.released.release();
            released = true;
            other.wait();
        };
        auto onReturn = qScopeGuard(releaseAndWait);
        QElapsedTimer run;
        run.start();
        // At most 10 s: a writer kept out until the end fails the test instead of hanging it.
        for (int step = 1; !other.isFinished() && run.elapsed() < 10000; ++step) {
            QVERIFY(MainTransaction::begin(nullptr));
            QSqlQuery query(mainDatabase);
            QVERIFY2(query.exec(QStringLiteral("INSERT INTO t_items (k, name) VALUES (%1, 'шаг')").arg(step + 100)),
                     qPrintable(query.lastError().text()));
            if (step == 5) {
                other.released.release();
                released = true;
            }
            QThread::msleep(50);
            QVERIFY(MainTransaction::commit(nullptr));
        }
        releaseAndWait();
        QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
        QVERIFY2(other.stepsWhenIn - other.stepsBefore <= 5,
                 qPrintable(QStringLiteral("began waiting after step %1, got in after step %2")
                                .arg(other.stepsBefore)
                                .arg(other.stepsWhenIn)));
        QCOMPARE(selectText("SELECT name FROM t_items WHERE k = 2"), QStringLiteral("другой"));
    }
};

VELMORA_TEST_MAIN(TestMainTransaction)
#include "tst_db_maintransaction.moc"
