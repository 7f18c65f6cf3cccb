// The norm import cut by the database server going away, on a server of the test's own:
// restarted while the user answers a question, the import's session ended in the middle
// of a norm table, or the server stopped there and started again later. The run stops at
// that table, tells it once in Russian (no driver's text, no second window), its log
// keeps the tables written before and says which ones are not; the lists read again
// afterwards, and the document imported again adds only what is missing. A SQLite file
// has no server to lose.
#include "importharness.h"
#include "sleepingsession.h"

#include "connectionrecovery.h"
#include "dbconnection.h"
#include "dlgunloadjobfromxml.h"
#include "panelunloadjobfromxml.h"
#include "qpopcombobox.h"

#include <QPlainTextEdit>
#include <QSqlQuery>

#include <memory>

using namespace ImportTest;

namespace {

// The server as the messages name it: the test's own one.
QString shownServer()
{
    return QStringLiteral("«%1:%2»").arg(qEnvironmentVariable("VELMORA_PG_HOST"), qEnvironmentVariable("VELMORA_PG_PORT"));
}

QString restored()
{
    return QStringLiteral("Связь с сервером базы данных %1 была прервана и восстановлена. Действие не выполнено: "
                          "повторите его.")
        .arg(shownServer());
}

QString notAnswering()
{
    return QStringLiteral("Нет связи с сервером базы данных %1: действие не выполнено, ничего не прочитано и не "
                          "сохранено. Повторите действие, когда сервер снова будет доступен; если связь не появится, "
                          "обратитесь к администратору базы данных.")
        .arg(shownServer());
}

// The nails are kept in kilograms; the documents give them in tonnes.
const char *const nailsInKilograms =
    "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type, measure_key, stuff_number) "
    "VALUES (1, 'Гвозди строительные', 1050, 5005, '01.7.15.06-0111');\n";

} // namespace

class TestImportServerRestart : public QObject
{
    Q_OBJECT

    OwnPgServer server;

private slots:
    void initTestCase() { START_OWN_PG_SERVER(server); }

    void init()
    {
        OWN_PG_SERVER_UP(server);
        TESTDB_OPEN();
        TESTDB_EXEC(sectionRows);
    }

    void cleanup()
    {
        takeErrorDialogWarnings();
        TestDb::closeMain();
    }

    void cutImport_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("logged");
        QTest::newRow("server restarted while a question waits")
            << "question" << "Внимание!" << restored() << "Связь с сервером базы данных прервалась и восстановлена.";
        QTest::newRow("session ended by the server in the middle of a table")
            << "session" << "Внимание!" << restored() << "Связь с сервером базы данных прервалась и восстановлена.";
        QTest::newRow("server stopped in the middle of a table, started later")
            << "server" << "Ошибка" << notAnswering() << "Связь с сервером базы данных прервалась, сервер не отвечает.";
    }

    void cutImport()
    {
        QFETCH(QString, cut);
        QFETCH(QString, title);
        QFETCH(QString, told);
        QFETCH(QString, logged);
        const bool question = cut == QLatin1String("question");
        QTemporaryDir dir;
        QString document = dir.filePath(QStringLiteral("three.xml"));
        QStringList typed;
        if (question) {
            // One norm table with a question; the server restarts while it is asked.
            TESTDB_EXEC(nailsInKilograms);
            document = fixturePath(QStringLiteral("norms-other-unit.xml"));
            typed << QStringLiteral("1000");
        } else {
            QVERIFY(writeRepeatedNormTables(document, 3, [](int i) { return QStringLiteral("51-01-00%1").arg(i + 1); }));
            TESTDB_EXEC(SleepingSession::triggerSql(QStringLiteral("zv_jobs"), QStringLiteral("BEFORE INSERT"),
                                                    QStringLiteral("NEW.job_number = '51-01-002'")));
        }
        QString error;
        ImportFolder folder;
        ImportWindow<DlgUnloadJobFromXml> window(folder);
        window.panel()->cmbSection->select(QStringLiteral("2"));
        window.pickFile(document);
        const int sections = window.panel()->cmbSection->count();
        QString restartError = QStringLiteral("not restarted");
        bool armed = question;
        QuestionWatcher restarter([&] {
            if (armed && server.restart(&restartError))
                restartError.clear();
            armed = false;
        });
        std::unique_ptr<SleepingSession> watcher;
        if (!question)
            watcher = std::make_unique<SleepingSession>(
                server, cut == QLatin1String("server") ? SleepingSession::HaltServer : SleepingSession::EndSession);
        const ImportRun run = window.run(typed);
        if (watcher) {
            const QString outcome = watcher->finish();
            QCOMPARE(outcome, cut == QLatin1String("server") ? QStringLiteral("halted") : QStringLiteral("ended"));
        } else {
            QCOMPARE(restartError, QString());
        }

        // Told once, in words; nothing behind it.
        QStringList titles{title};
        if (question)
            titles.prepend(QStringLiteral("Пересчет единиц измерения"));
        QCOMPARE(run.titles, titles);
        QCOMPARE(run.texts.last(), told);
        QCOMPARE(takeErrorDialogWarnings(), QStringList());
        // The log keeps what was written and says what was not, counted once.
        const QString stopped = QString(22, ' ') + logged + QStringLiteral(" Загрузка остановлена. Таблица %1 и следующие "
                                                                            "за ней не записаны.")
                                                                 .arg(question ? "51-01-003" : "51-01-002");
        QStringList expected = expectedLog(QStringLiteral("norms-worked-example")).split('\n');
        expected.removeLast();
        if (question)
            expected = expected.mid(0, 1);
        expected << stopped << QStringLiteral("Закончена загрузка <время>. Произошло ошибок: 1");
        QCOMPARE(run.log.split('\n'), expected);
        QVERIFY2(run.screen.endsWith(stopped + QStringLiteral("\n\nЗакончена загрузка <время>. Произошло ошибок: 1")),
                 qPrintable(run.screen));

        if (cut == QLatin1String("server"))
            QVERIFY2(server.resume(&error), qPrintable(error));
        QApplication::processEvents();
        // The lists read again: Alt+R reads the sections anew, without a word.
        {
            DialogAnswerer answerer;
            QTest::keyClick(window.panel()->edLog, Qt::Key_R, Qt::AltModifier);
            QApplication::processEvents();
            QCOMPARE(window.panel()->cmbSection->count(), sections);
            QCOMPARE(window.panel()->cmbSection->currentCode(), QStringLiteral("2"));
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(takeErrorDialogWarnings(), QStringList());
        }
        QCOMPARE(queryRows(QStringLiteral("SELECT job_number FROM zv_jobs WHERE job_key > 2 ORDER BY job_key")),
                 question ? QStringList()
                          : QStringList({"51-01-001", "51-01-001-01", "51-01-001-02"}));

        // The document imported again adds what is missing, once.
        if (!question)
            TESTDB_EXEC(SleepingSession::dropTriggerSql(QStringLiteral("zv_jobs")));
        QTest::qWait(2);  // the second log file gets a later name
        const ImportRun again = window.run(typed);
        QCOMPARE(again.titles, question ? QStringList{QStringLiteral("Пересчет единиц измерения")} : QStringList());
        QVERIFY2(again.log.endsWith(QStringLiteral("Произошло ошибок: 0")), qPrintable(again.log));
        QCOMPARE(again.log.count(QStringLiteral("Добавили работу")), question ? 3 : 6);
        QCOMPARE(queryRows(QStringLiteral("SELECT count(*) FROM zv_jobs WHERE job_key > 2")),
                 QStringList{question ? "3" : "9"});
        QCOMPARE(queryRows(QStringLiteral("SELECT hierarchy_key, job_number FROM zv_jobs GROUP BY hierarchy_key, "
                                          "job_number HAVING count(*) > 1")),
                 QStringList());
        QCOMPARE(queryRows(QStringLiteral("SELECT count(*) FROM zv_job_lines")), QStringList{question ? "4" : "15"});
    }
};

VELMORA_TEST_MAIN(TestImportServerRestart)
#include "tst_db_importserverrestart.moc"
