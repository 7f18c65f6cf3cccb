// A row written only while it is still as loaded: the condition of the loaded values holds
// for the untouched row on both databases (exact amounts, reals with many digits, dates,
// times, NULLs, quotes) and fails once a second user changed any one of them; a row that
// is gone is told apart from a changed one. A look-up of the loaded row that fails (another
// user renamed a column away) lets no write of its transaction go on and gives the
// database's error.
#include "database.h"
#include "loadedrow.h"
#include "maintransaction.h"
#include "rowlocks.h"
#include "testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TestLoadedRow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_rows (k INTEGER PRIMARY KEY, amount NUMERIC(17,4), rate NUMERIC(17,7),\n"
                    "  name VARCHAR(50), day DATE, moment TIMESTAMP, at TIME, note VARCHAR(20));\n"
                    "INSERT INTO t_rows VALUES (1, 1234567890123.4567, 0.0000500, 'O''Hara \\ 100%', '2026-12-31',\n"
                    "  '2026-12-13 08:15:42.123456', '08:15:42', NULL);\n"
                    "INSERT INTO t_rows VALUES (2, 0.1, 0.3333333, 'b', NULL, NULL, NULL, '');\n");
    }
    void cleanup() { TestDb::closeMain(); }

    void conditionHoldsUntilAnotherUserChangesAColumn_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("change");
        QTest::newRow("amount by a kopeck") << 1 << "UPDATE t_rows SET amount = 1234567890123.4667 WHERE k = 1";
        QTest::newRow("tiny rate") << 1 << "UPDATE t_rows SET rate = 0.0000501 WHERE k = 1";
        QTest::newRow("text") << 1 << "UPDATE t_rows SET name = 'O''Hara' WHERE k = 1";
        QTest::newRow("date") << 1 << "UPDATE t_rows SET day = '2026-12-30' WHERE k = 1";
        QTest::newRow("time") << 1 << "UPDATE t_rows SET at = '08:16:42' WHERE k = 1";
        QTest::newRow("moment by a second") << 1 << "UPDATE t_rows SET moment = '2026-12-13 08:15:43.123456' WHERE k = 1";
        QTest::newRow("null to text") << 1 << "UPDATE t_rows SET note = 'x' WHERE k = 1";
        QTest::newRow("empty to null") << 2 << "UPDATE t_rows SET note = NULL WHERE k = 2";
        QTest::newRow("null to date") << 2 << "UPDATE t_rows SET day = '2026-01-01' WHERE k = 2";
        QTest::newRow("real third") << 2 << "UPDATE t_rows SET rate = 0.3333334 WHERE k = 2";
    }

    void conditionHoldsUntilAnotherUserChangesAColumn()
    {
        QFETCH(int, key);
        QFETCH(QString, change);
        QSqlQuery load(mainDatabase);
        QVERIFY(load.exec(QStringLiteral("SELECT * FROM t_rows WHERE k = %1").arg(key)));
        QVERIFY(load.next());
        const LoadedRow loaded = LoadedRow::fromQuery(load);
        load.finish();  // an open read would keep the SQLite file from the second user
        QCOMPARE(loaded.columns().size(), 8);
        const QString keyCondition = QStringLiteral("k = %1").arg(key);
        const QString guarded =
            QStringLiteral("UPDATE t_rows SET name = name WHERE %1 AND %2").arg(keyCondition, loaded.unchangedCondition());

        QSqlQuery write(mainDatabase);
        QVERIFY2(write.exec(guarded), qPrintable(guarded));
        QCOMPARE(write.numRowsAffected(), 1);

        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("peer"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery other(peer);
        QVERIFY2(other.exec(change), qPrintable(change));

        QVERIFY(write.exec(guarded));
        QCOMPARE(write.numRowsAffected(), 0);
        QCOMPARE(missingRowState(QStringLiteral("t_rows"), keyCondition), StoredRowState::Changed);
        QCOMPARE(refusalText(StoredRowState::Changed),
                 QStringLiteral("Запись не сохранена: её изменил другой пользователь. Обновите список."));

        QVERIFY(other.exec(QStringLiteral("DELETE FROM t_rows WHERE %1").arg(keyCondition)));
        QCOMPARE(missingRowState(QStringLiteral("t_rows"), keyCondition), StoredRowState::Deleted);
    }

    void onlyTheNamedColumnsAreCompared()
    {
        QSqlQuery load(mainDatabase);
        QVERIFY(load.exec(QStringLiteral("SELECT k, amount, name FROM t_rows WHERE k = 1")));
        QVERIFY(load.next());
        const LoadedRow loaded = LoadedRow::fromQuery(load, {QStringLiteral("amount")});
        load.finish();
        QCOMPARE(loaded.columns(), QStringList{QStringLiteral("amount")});
        TESTDB_EXEC("UPDATE t_rows SET name = 'другое' WHERE k = 1");
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT k FROM t_rows WHERE k = 1 AND ") + loaded.unchangedCondition()),
                 QStringList{QStringLiteral("1")});
    }

    void failedLockLetsNoWriteGoOn()
    {
        QSqlQuery load(mainDatabase);
        QVERIFY(load.exec(QStringLiteral("SELECT * FROM t_rows WHERE k = 1")));
        QVERIFY(load.next());
        const LoadedRow loaded = LoadedRow::fromQuery(load);
        load.finish();
        {
            QString error;
            QSqlDatabase peer = TestDb::openPeer(QStringLiteral("peer"), &error);
            QVERIFY2(peer.isOpen(), qPrintable(error));
            QSqlQuery other(peer);
            QVERIFY2(other.exec(QStringLiteral("ALTER TABLE t_rows RENAME COLUMN note TO note_away")),
                     qPrintable(other.lastError().text()));
        }
        QSqlError begun;
        QVERIFY(MainTransaction::beginOn(mainDatabase, &begun));
        QSqlError failure;
        const StoredRowState state = lockLoadedRow(QStringLiteral("t_rows"), QStringLiteral("k = 1"), loaded, &failure);
        QVERIFY(failure.isValid());
        // A caller follows the answer: the deletion that the lock guards runs only after
        // "unchanged", and then it must not get through.
        bool deleted = false;
        if (state == StoredRowState::Unchanged) {
            QSqlQuery write(mainDatabase);
            deleted = write.exec(QStringLiteral("DELETE FROM t_rows WHERE k = 1"));
        }
        mainDatabase.rollback();
        QVERIFY(!deleted);
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT k FROM t_rows ORDER BY k")), (QStringList{"1", "2"}));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestLoadedRow)
#include "tst_db_loadedrow.moc"
