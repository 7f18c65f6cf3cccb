// "Ok" of the regular works with the database server halted, on a server of the test's
// own, the user's click watched as the program watches it: one message, which names the
// server, and nothing written, whether the series names a job (checked in the jobs
// directory first) or not; once the server is back the same "Ok" issues the orders. A
// SQLite file has no server to lose.
#include "regularworkharness.h"

#include "ownpgserver.h"

#include "connectionrecovery.h"

using namespace RegularWorkTest;

namespace {

// The words for a server that does not answer, naming it as the settings do (the test's
// own server: its socket folder and port).
QString notAnswering()
{
    return QStringLiteral("Нет связи с сервером базы данных «%1:%2»: действие не выполнено, ничего не прочитано и "
                          "не сохранено. Повторите действие, когда сервер снова будет доступен; если связь не "
                          "появится, обратитесь к администратору базы данных.")
        .arg(qEnvironmentVariable("VELMORA_PG_HOST"), qEnvironmentVariable("VELMORA_PG_PORT"));
}

} // namespace

class TestRegularWorkServerDown : public QObject
{
    Q_OBJECT

    OwnPgServer server;
    ConnectionWatch watch;

private slots:
    void initTestCase()
    {
        START_OWN_PG_SERVER(server);
        // As the start-up installs it: the user's key or click finds a server gone.
        qApp->installEventFilter(&watch);
    }

    void init()
    {
        OWN_PG_SERVER_UP(server);
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        currentYear = QStringLiteral("2013");
        currentMonth = QStringLiteral("2");
    }

    void cleanup()
    {
        takeErrorDialogWarnings();
        TestDb::closeMain();
    }

    void okWithTheServerHalted_data()
    {
        QTest::addColumn<QString>("job");
        QTest::newRow("series of a job") << "101";
        QTest::newRow("series without a job") << "";
    }

    void okWithTheServerHalted()
    {
        QFETCH(QString, job);
        RegularWorkForm form;
        form.setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        form.fill(QStringLiteral("1"), job, QStringLiteral("10"), QStringLiteral("300"));

        DialogAnswerer answerer({}, DialogAnswerer::LeaveErrorDialogs);
        QString error;
        QVERIFY2(server.halt(&error), qPrintable(error));
        QTest::mouseClick(form.panel->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        const QStringList told = takeErrorDialogWarnings() + answerer.texts;
        QVERIFY2(told.size() == 1 && told.first().contains(notAnswering()),
                 qPrintable(told.join(QLatin1String("\n---\n"))));
        QVERIFY(form.panel->pbOk->isEnabled());

        answerer.titles.clear();
        answerer.texts.clear();
        QVERIFY2(server.resume(&error), qPrintable(error));
        QTest::mouseClick(form.panel->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(takeErrorDialogWarnings() + answerer.texts, QStringList());
        // The three months issued once: nothing was written while the server was down.
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT count(*) FROM ZV_Orders")), QStringList{"3"});
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT count(*) FROM ZV_Order_Lines")),
                 QStringList{job.isEmpty() ? "0" : "6"});
    }
};

VELMORA_TEST_MAIN(TestRegularWorkServerDown)
#include "tst_db_regularworkserverdown.moc"
