// Transactions of the writers on mainDatabase: a refused COMMIT leaves no transaction
// open (and so no lock on a SQLite file), and a duplicate key is told apart from the
// other refusals.
#include "database.h"
#include "errordialogs.h"
#include "maintransaction.h"
#include "testdb.h"

#include <QSqlError>
#include <QtTest>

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
};

VELMORA_TEST_MAIN(TestMainTransaction)
#include "tst_db_maintransaction.moc"
