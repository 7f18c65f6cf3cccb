// Failures of the database under the order's windows, each told once, in words, as what it
// is. Another user's save holds what an Ok needs longer than the database lets it wait (a
// lock waited out, a statement cancelled by its time limit, SQLite's file held): a busy
// database, the input kept and stored by the next Ok. A job's name that cannot be read is
// not taken for a job gone, and no question follows it. The lock of the status lines' new
// keys waited out: one message over the status window, nothing more sent. The connection
// cut while a save waits for a row: one message.
#include "orderlinesharness.h"
#include "statusfixtures.h"
#include "usertyping.h"

#include "dbconnection.h"
#include "database.h"
#include "transactionlock.h"

#include <QPlainTextEdit>
#include <QSqlError>
#include <QThread>

using namespace OrderLinesTest;
using StatusFixture::StatusWindow;
using StatusFixture::logLine;
using StatusFixture::storedLines;

namespace {

const QString busyText =
    QStringLiteral("База данных занята работой другого пользователя: действие не выполнено. Повторите попытку позже.");

// Another user's transaction, open until released: on PostgreSQL it locks what `lock`
// selects; on SQLite it holds the file's write lock.
class OtherUser
{
public:
    bool hold(const QString &lock)
    {
        QString error;
        db = TestDb::openPeer(QStringLiteral("other user"), &error);
        QSqlQuery query(db);
        const bool postgres = TestDb::isPostgres();
        if (!db.isOpen() || !query.exec(postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"))
            || (postgres && !query.exec(lock))) {
            qWarning("%s %s", qPrintable(error), qPrintable(query.lastError().text()));
            return false;
        }
        return true;
    }

    void release()
    {
        if (db.isOpen())
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    }

    ~OtherUser() { release(); }

private:
    QSqlDatabase db;
};

// How long the database lets this user's statements wait: PostgreSQL's lock_timeout or
// statement_timeout, as an administrator may set them, or SQLite's wait for a held file.
bool waitsAMomentOnly(const QString &limit = QStringLiteral("lock_timeout"))
{
    return TestDb::exec(TestDb::isPostgres() ? QStringLiteral("SET %1 = '300ms'").arg(limit)
                                             : QStringLiteral("PRAGMA busy_timeout = 300"));
}

// Ends the session `pid` of the server a moment after it is started, from a connection
// of its own.
class SessionCutter : public QThread
{
public:
    explicit SessionCutter(const QString &pid)
        : pid(pid)
        , settings(TestDb::currentSettings())
    {
    }
    ~SessionCutter() override { wait(); }

    bool cut = false;

protected:
    void run() override
    {
        const QString name = QStringLiteral("cutter");
        {
            QString error;
            openConnection(name, settings, &error);
            msleep(500);
            QSqlQuery query(QSqlDatabase::database(name, false));
            cut = query.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)) && query.next()
                  && query.value(0).toBool();
            QSqlDatabase::database(name, false).close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    const QString pid;
    const ConnectionSettings settings;
};

// The messages an action showed: the message boxes' texts, then the warnings of the
// database-error dialogs.
QStringList toldTexts(const DialogAnswerer &answerer)
{
    return answerer.texts + takeErrorDialogWarnings();
}

// The request's two status lines, the later one (to code 11) shown by the status window.
QString twoStatusLines()
{
    return StatusFixture::baseRows() + logLine(1, 1, "30022", "2019-03-01", "09:00")
           + logLine(1, 2, "30023", "2019-03-01", "10:00", QString(), QString(), "11");
}

// After a status save that failed: no line stored, the note typed kept, and the next Ok
// stores it on the line shown, telling nothing.
void noteKeptForTheNextOk(StatusWindow &window, const QStringList &before)
{
    QCOMPARE(storedLines(), before);
    QCOMPARE(window.status()->edStatusComment->toPlainText(), QStringLiteral("Позвонить"));
    MessageBoxAnswerer answerer;
    window.save();
    QCOMPARE(toldTexts(answerer), QStringList());
    QCOMPARE(storedLines().last(), QStringLiteral("30023|2019-03-01|10:00|||11||Позвонить"));
}

} // namespace

class TestOrderFailures : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN(); }
    void cleanup()
    {
        takeErrorDialogWarnings();
        TestDb::closeMain();
    }

    // «Состав»: a fact volume typed, Ok while another user's save holds the job's row.
    void orderLineWaitsOut()
    {
        TESTDB_EXEC(fixtureSql() + storedJobSql());
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        panel.typeNumber("edVolumeFact", "5");
        const QString typed = panel.shown("edVolumeFact");
        const QStringList before = orderLines();
        OtherUser other;
        QVERIFY(other.hold(QStringLiteral("SELECT line_key FROM ZV_Order_Lines WHERE line_key = 2 FOR UPDATE")));
        QVERIFY(waitsAMomentOnly());
        {
            MessageBoxAnswerer answerer;
            panel.save();
            QCOMPARE(toldTexts(answerer), QStringList{busyText});
        }
        other.release();
        QCOMPARE(orderLines(), before);
        QCOMPARE(panel.shown("edVolumeFact"), typed);
        MessageBoxAnswerer answerer;
        panel.save();
        QCOMPARE(toldTexts(answerer), QStringList());
        QCOMPARE(value("SELECT volume FROM ZV_Order_Lines WHERE line_key = 2"), QStringLiteral("5"));
    }

    // The status window: a note typed, Ok while another user's save holds the request; the
    // server gives up the lock's wait, or cancels the statement at its time limit.
    void statusLineWaitsOut_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::newRow("lock_timeout") << "lock_timeout";
        QTest::newRow("statement_timeout") << "statement_timeout";
    }

    void statusLineWaitsOut()
    {
        QFETCH(QString, limit);
        if (limit == QLatin1String("statement_timeout") && !TestDb::isPostgres())
            QSKIP("a time limit of the server's statements");
        TESTDB_EXEC(twoStatusLines());
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        QCOMPARE(window.currentKey(), QStringLiteral("2"));
        typeOver(panel->edStatusComment, QStringLiteral("Позвонить"));
        const QStringList before = storedLines();
        OtherUser other;
        QVERIFY(other.hold(QStringLiteral("SELECT order_key FROM ZV_Orders WHERE order_key = 1 FOR UPDATE")));
        QVERIFY(waitsAMomentOnly(limit));
        {
            MessageBoxAnswerer answerer;
            window.save();
            QCOMPARE(toldTexts(answerer), QStringList{busyText});
        }
        other.release();
        noteKeptForTheNextOk(window, before);
    }

    // A new status while another user's save holds the lock of the lines' new keys beyond
    // the server's lock_timeout: told once, over the status window, and no line is sent.
    void statusNewKeyWaitsOut()
    {
        if (!TestDb::isPostgres())
            QSKIP("SQLite's writers run one after the other: the lock of new keys is PostgreSQL's");
        TESTDB_EXEC(twoStatusLines());
        StatusWindow window;
        QVERIFY(window.pick(QStringLiteral("cmbNewStatus"), QStringLiteral("в работе")));
        window.type(QStringLiteral("edNewDate"), QStringLiteral("01.03.2019"));
        window.type(QStringLiteral("edNewTime"), QStringLiteral("1100"));
        const QStringList before = storedLines();
        OtherUser other;
        QVERIFY(other.hold(QStringLiteral("SELECT pg_advisory_xact_lock(%1)")
                               .arg(transactionLockKey(QStringLiteral("new keys of zv_orders_log")))));
        QVERIFY(waitsAMomentOnly());
        MessageBoxAnswerer answerer;
        window.save();
        QCOMPARE(answerer.texts, QStringList());
        QList<QErrDialog *> dialogs;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QErrDialog *>(widget))
                dialogs << dialog;
        }
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->lblMessage->text(), busyText);
        QWidget *over = dialogs.first()->parentWidget();
        QVERIFY(over && over->window() == static_cast<QWidget *>(window.window.data()));
        other.release();
        QCOMPARE(storedLines(), before);
    }

    // The connection cut by the server while the save waits for the request's row: one
    // message, that the connection was cut and opened again; the note stays and is stored
    // by the next Ok.
    void statusSaveCutWhileWaiting()
    {
        if (!TestDb::isPostgres())
            QSKIP("a SQLite file has no server connection to lose");
        TESTDB_EXEC(twoStatusLines());
        StatusWindow window;
        PanelOrderStatus *panel = window.status();
        typeOver(panel->edStatusComment, QStringLiteral("Позвонить"));
        const QStringList before = storedLines();
        const QString pid = value("SELECT pg_backend_pid()");
        OtherUser other;
        QVERIFY(other.hold(QStringLiteral("SELECT order_key FROM ZV_Orders WHERE order_key = 1 FOR UPDATE")));
        SessionCutter cutter(pid);
        {
            MessageBoxAnswerer answerer;
            cutter.start();
            window.save();
            cutter.wait();
            QVERIFY(cutter.cut);
            const QStringList told = toldTexts(answerer);
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().contains(QStringLiteral("была прервана и восстановлена")), qPrintable(told.first()));
        }
        other.release();
        noteKeptForTheNextOk(window, before);
    }

    // «Состав» with a stored job shown, Alt+D while the jobs directory cannot be read: the
    // failure is told, no question follows (none that calls the job gone), nothing goes.
    void jobNameUnreadAsksNothing()
    {
        TESTDB_EXEC(fixtureSql() + storedJobSql());
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        const QStringList before = orderLines();
        QVERIFY(TestDb::exec(QStringLiteral("ALTER TABLE zv_jobs RENAME TO zv_jobs_away")));
        {
            MessageBoxAnswerer answerer({QMessageBox::Yes});
            panel.lines->edVolumePlan->QWidget::setFocus(Qt::MouseFocusReason);
            panel.press(Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(takeErrorDialogWarnings().size(), 1);
        }
        QVERIFY(TestDb::exec(QStringLiteral("ALTER TABLE zv_jobs_away RENAME TO zv_jobs")));
        QCOMPARE(orderLines(), before);
        MessageBoxAnswerer answerer({QMessageBox::No});
        panel.press(Qt::Key_D, Qt::AltModifier);
        QVERIFY2(answerer.texts.size() == 1 && !answerer.texts.first().contains(QStringLiteral("нет в списке")),
                 qPrintable(answerer.texts.join(QLatin1Char('|'))));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderFailures)
#include "tst_db_orderfailures.moc"
