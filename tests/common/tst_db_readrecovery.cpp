// Reading after the database server went away under the program (a restart, a server
// left down), on a server of the test's own: a read that finds the connection lost opens
// it again and reads once more; a server that does not answer is told in words, once for
// the reads of one action; a writer's transaction that the server ended is never
// continued in a new session. (The user's next key or click finding the server gone:
// tests/app, on the program's own start-up road.) A SQLite file has no server to lose.
#include "database.h"
#include "dialoganswerer.h"
#include "errordialogs.h"
#include "maintransaction.h"
#include "ownpgserver.h"
#include "reportedqueries.h"
#include "sqlquerywithlog.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSqlError>
#include <QtTest>

namespace {

// The server as the settings name it: its socket folder and port.
QString server()
{
    return qEnvironmentVariable("VELMORA_PG_HOST") + QLatin1Char(':') + qEnvironmentVariable("VELMORA_PG_PORT");
}

QString notAnswering()
{
    return QStringLiteral("Нет связи с сервером базы данных «%1»: действие не выполнено, ничего не прочитано и не "
                          "сохранено. Повторите действие, когда сервер снова будет доступен; если связь не появится, "
                          "обратитесь к администратору базы данных.")
        .arg(server());
}

QString restoredText()
{
    return QStringLiteral("Связь с сервером базы данных «%1» была прервана и восстановлена. Действие не выполнено: "
                          "повторите его.")
        .arg(server());
}

QString interrupted()
{
    return QStringLiteral("Связь с сервером базы данных «%1» прервалась: действие не выполнено, ничего не сохранено. "
                          "Повторите действие; если связь не появится, обратитесь к администратору базы данных.")
        .arg(server());
}

const QStringList storedKeys{"1", "2", "3"};

// The server's process of the main connection's session.
QString sessionProcess()
{
    QSqlQuery query(mainDatabase);
    return query.exec(QStringLiteral("SELECT pg_backend_pid()")) && query.next() ? query.value(0).toString()
                                                                                 : QString();
}

// The warnings the database-error dialogs on the screen show, each dialog once.
QStringList shownWarnings()
{
    QStringList texts;
    for (QErrDialog *dialog : errorDialogs()) {
        if (dialog->isVisible())
            texts << dialog->lblMessage->text();
    }
    return texts;
}

QStringList storedRows()
{
    QStringList keys;
    if (!selectKeysReported(nullptr, QStringLiteral("SELECT k FROM t_rows ORDER BY k"), &keys))
        keys << QStringLiteral("<not read>");
    return keys;
}

} // namespace

class TestReadRecovery : public QObject
{
    Q_OBJECT

private:
    OwnPgServer server;

    void restartServer()
    {
        QString error;
        QVERIFY2(server.restart(&error), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        START_OWN_PG_SERVER(server);
    }

    void init()
    {
        OWN_PG_SERVER_UP(server);
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_rows (k INTEGER PRIMARY KEY, name VARCHAR(20));\n"
                    "INSERT INTO t_rows VALUES (1, 'первый');\nINSERT INTO t_rows VALUES (2, 'второй');\n"
                    "INSERT INTO t_rows VALUES (3, 'третий');\n");
    }

    void cleanup()
    {
        deleteErrorDialogs();
        TestDb::closeMain();
    }

    // The lists and single values of the windows read what is stored after each restart,
    // without a word, in sessions with the program's settings.
    void readsAfterARestartReadAgain()
    {
        const QString before = sessionProcess();
        restartServer();
        QCOMPARE(storedRows(), storedKeys);
        restartServer();
        QCOMPARE(selectText(QStringLiteral("SELECT name FROM t_rows WHERE k = 2")), QStringLiteral("второй"));
        restartServer();
        QCOMPARE(adjustmentValue(QStringLiteral("44")), QString());
        QCOMPARE(nextKeyValue(QStringLiteral("SELECT MAX(k) FROM t_rows")), QStringLiteral("4"));
        QCOMPARE(shownWarnings(), QStringList());
        QVERIFY(sessionProcess() != before);
        QCOMPARE(selectText(QStringLiteral("SHOW DateStyle")), QStringLiteral("ISO, DMY"));
    }

    // A window's own statement (not one of the shared reads) after a restart: its failure
    // opens the connection again and says so, and the next try reads.
    void ownReadAfterARestartIsToldAndTheNextReads()
    {
        // The window has read its lists before.
        QCOMPARE(storedRows(), storedKeys);
        restartServer();
        QSqlQuery own(mainDatabase);
        QVERIFY(!own.exec(QStringLiteral("SELECT count(*) FROM t_rows")));
        errorMessage(nullptr, own);
        QCOMPARE(shownWarnings(), QStringList{restoredText()});
        QSqlQuery again(mainDatabase);
        QVERIFY2(again.exec(QStringLiteral("SELECT count(*) FROM t_rows")) && again.next(),
                 qPrintable(again.lastError().text()));
        QCOMPARE(again.value(0).toInt(), 3);
    }

    // A server left down: the reads of one action say so once, in words (the driver's
    // text behind "Подробнее"), give no rows and are not taken for an empty table; a
    // message box of a window says the same. Once the server is back, the next action
    // reads what is stored.
    void serverLeftDownIsToldInWords()
    {
        QString error;
        QVERIFY2(server.halt(&error), qPrintable(error));
        QStringList keys;
        QVERIFY(!selectKeysReported(nullptr, QStringLiteral("SELECT k FROM t_rows ORDER BY k"), &keys));
        QCOMPARE(keys, QStringList());
        QCOMPARE(selectText(QStringLiteral("SELECT name FROM t_rows WHERE k = 2")), QString());
        QSqlQuery own(mainDatabase);
        QVERIFY(!own.exec(QStringLiteral("SELECT count(*) FROM t_rows")));
        errorMessage(nullptr, own);
        // A writer that reports a failed look-up by its error alone (the check of what it
        // names, on the connection found closed) says the same.
        reportStatementFailure(nullptr, QStringLiteral("SELECT job_key FROM zv_jobs WHERE job_key IN (1) FOR KEY SHARE"),
                               own.lastError());
        QCOMPARE(shownWarnings(), QStringList{notAnswering()});
        QCOMPARE(failureText(own.lastError()), notAnswering());
        QVERIFY(!errorDialogs().first()->detailText.isEmpty());

        QVERIFY2(server.resume(&error), qPrintable(error));
        QApplication::processEvents();
        QCOMPARE(storedRows(), storedKeys);
    }

    // A writer's transaction that a restart ended stores nothing: its statements are not
    // run on in a new session (a read of it fails, the write after it too); its rollback
    // opens the connection again and asks to repeat the action; reads then go on.
    void cutTransactionIsNotContinued()
    {
        QVERIFY(MainTransaction::begin(nullptr));
        QSqlQueryWithLog write(mainDatabase);
        QVERIFY(write.exec(QStringLiteral("INSERT INTO t_rows VALUES (4, 'четвёртый')")));
        restartServer();
        QCOMPARE(selectText(QStringLiteral("SELECT count(*) FROM t_rows")), QString());
        QVERIFY(!mainDatabase.isOpen());
        QSqlQueryWithLog second(mainDatabase);
        QVERIFY(!second.exec(QStringLiteral("INSERT INTO t_rows VALUES (5, 'пятый')")));
        QCOMPARE(shownWarnings(), QStringList{interrupted()});
        deleteErrorDialogs();
        {
            DialogAnswerer answerer;
            MainTransaction::rollback(nullptr);
            QCOMPARE(answerer.texts, QStringList{restoredText()});
        }
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT k FROM t_rows ORDER BY k")), storedKeys);
        restartServer();
        QCOMPARE(storedRows(), storedKeys);
        QCOMPARE(shownWarnings(), QStringList());
    }

    // However a writer reports the failed statement of a transaction a restart ended (in
    // the database-error dialog before or after its rollback, or in words of its own unless
    // the rollback told a lost connection), the loss is told once, in words naming the
    // server, and the rollback opens the connection again: the next read reads.
    void cutSaveIsToldOnce_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("reported, then rolled back") << "reported first";
        QTest::newRow("rolled back, then reported") << "rolled back first";
        QTest::newRow("rolled back, then its statement's failure") << "statement failure";
        QTest::newRow("own words after the rollback") << "own words";
    }

    void cutSaveIsToldOnce()
    {
        QFETCH(QString, road);
        QVERIFY(MainTransaction::begin(nullptr));
        QSqlQueryWithLog write(mainDatabase);
        QVERIFY(write.exec(QStringLiteral("INSERT INTO t_rows VALUES (4, 'четвёртый')")));
        restartServer();
        QSqlQueryWithLog second(mainDatabase);
        QVERIFY(!second.exec(QStringLiteral("INSERT INTO t_rows VALUES (5, 'пятый')")));
        {
            DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
            if (road == QLatin1String("reported first")) {
                errorMessage(nullptr, second);
                MainTransaction::rollback(nullptr);
            } else if (road == QLatin1String("rolled back first")) {
                MainTransaction::rollback(nullptr);
                errorMessage(nullptr, second);
            } else if (road == QLatin1String("statement failure")) {
                MainTransaction::rollback(nullptr);
                reportStatementFailure(nullptr, QStringLiteral("INSERT"), second.lastError());
            } else {
                const QString words = failureText(second.lastError());
                if (!MainTransaction::rollback(nullptr))
                    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), words, QMessageBox::Ok);
            }
            QApplication::processEvents();
            QCOMPARE(shownWarnings() + answerer.texts, QStringList{restoredText()});
            deleteErrorDialogs();
        }
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT k FROM t_rows ORDER BY k")), storedKeys);
        QCOMPARE(storedRows(), storedKeys);
        QCOMPARE(shownWarnings(), QStringList());
    }
};

VELMORA_TEST_MAIN(TestReadRecovery)
#include "tst_db_readrecovery.moc"
