// The order windows over a database another user's work holds (on PostgreSQL tables
// locked ACCESS EXCLUSIVE in another session's transaction, past the server's
// lock_timeout; on SQLite the file held by another connection's BEGIN EXCLUSIVE, past the
// connection's wait): one Alt+R is told once, by one dialog in words, which Return or Esc
// closes and which stays on the screen; the action stops at its first read that finds the
// database busy, so that no other read waits it out and no other message follows. Once the
// other user lets go, the next Alt+R reads the window's lists again and says nothing.
#include "orderharness.h"
#include "statusfixtures.h"

#include "errdialog.h"
#include "heldtables.h"
#include "russianlocale.h"
#include "statementtrace.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include <memory>

using namespace OrderTest;

namespace {

const QString busyText =
    QStringLiteral("База данных занята работой другого пользователя: действие не выполнено. Повторите попытку позже.");

const QDate may(2019, 5, 1);

// The statements of this user's connection that met the database held since the count
// began: on SQLite (the whole file held, so that each statement run fails there) every
// statement run, traced; on PostgreSQL the transactions rolled back in the database, as
// the server counts them (each failed read of this user is one; the other user's open
// transaction ends only after the count).
class StatementsMeetingTheHold
{
public:
    StatementsMeetingTheHold()
    {
        if (TestDb::isPostgres())
            before = rolledBack();
        else
            trace.reset(new StatementTrace);
    }

    int count() const { return trace ? int(trace->statements.size()) : rolledBack() - before; }
    QStringList traced() const { return trace ? trace->statements : QStringList(); }

private:
    // The server's count, with this session's own failures counted in (sent at once).
    static int rolledBack()
    {
        QSqlQuery query(mainDatabase);
        if (!query.exec(QStringLiteral("SELECT pg_stat_force_next_flush()"))
            || !query.exec(QStringLiteral("SELECT xact_rollback FROM pg_stat_database WHERE datname = current_database()"))
            || !query.next()) {
            qWarning("%s", qPrintable(query.lastError().text()));
            return -1000;
        }
        return query.value(0).toInt();
    }

    std::unique_ptr<StatementTrace> trace;
    int before = 0;
};

QList<QErrDialog *> shownErrorDialogs()
{
    QList<QErrDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QErrDialog *>(widget);
        if (dialog && dialog->isVisible())
            dialogs << dialog;
    }
    return dialogs;
}

// The window under test: the order dock of the main window (its list of the month and
// the head's drop-downs), or the status window of a request (its status lines, the
// drop-downs of statuses, workers and brigades, the request's documents).
class Window
{
public:
    explicit Window(const QString &kind)
    {
        if (kind == QLatin1String("orders")) {
            dock.reset(new OrderDock);
            // Every type of order listed.
            dock->head->cmbOrderType->setCurrentIndex(-1);
            keyTarget = dock->head->edFlat;
            shownRows = [this] { return dock->listKeys(); };
        } else {
            status.reset(new StatusFixture::StatusWindow);
            keyTarget = status->status()->edStatusComment;
            shownRows = [this] {
                QStringList rows;
                const QAbstractItemModel *model = status->panel->tblReference->model();
                for (int row = 0; row < model->rowCount(); ++row)
                    rows << model->index(row, 0).data().toString();
                return rows;
            };
        }
        QTest::qWait(50);
    }

    // Alt+R in a field of the window, as the user presses it; the events it leaves are
    // handled, so that the action is over.
    void refresh()
    {
        keyTarget->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(keyTarget, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
    }

    std::function<QStringList()> shownRows;

private:
    std::unique_ptr<OrderDock> dock;
    std::unique_ptr<StatusFixture::StatusWindow> status;
    QWidget *keyTarget = nullptr;
};

} // namespace

class TestOrderBusy : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql() + insertOrderSql(3, QDate(2019, 5, 6), "3", 1, "Иванов И. И.")
                    + insertOrderSql(4, QDate(2019, 5, 7), "4", 2, "Сидоров С. С."));
        TESTDB_EXEC(StatusFixture::logLine(1, 1, "30022", "2019-03-01", "09:00")
                    + StatusFixture::logLine(1, 2, "30023", "2019-03-01", "10:00"));
        TESTDB_EXEC("INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, object_info, client) "
                    "VALUES (1, '2019-03-01', '1', 1, '5', 'Петров И. И.')");
        setCurrentPeriod(may);
        userOkCode.clear();
    }

    void cleanup()
    {
        for (QErrDialog *dialog : shownErrorDialogs())
            delete dialog;
        TestDb::closeMain();
    }

    void busyToldOnce_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("held");  // empty: every table (SQLite: the file)
        QTest::addColumn<int>("closingKey");
        QTest::newRow("orders, every table held") << "orders" << QStringList() << int(Qt::Key_Return);
        QTest::newRow("orders, the houses' table held") << "orders" << QStringList{"houses"} << int(Qt::Key_Escape);
        QTest::newRow("status, every table held") << "status" << QStringList() << int(Qt::Key_Escape);
        QTest::newRow("status, the status lines' table held")
            << "status" << QStringList{"zv_orders_log"} << int(Qt::Key_Return);
    }

    void busyToldOnce()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, held);
        QFETCH(int, closingKey);
        if (!held.isEmpty() && !TestDb::isPostgres())
            QSKIP("SQLite holds the whole file: the case of every table held");
        Window shown(window);
        const QStringList rows = shown.shownRows();
        QVERIFY2(!rows.isEmpty(), "the window shows no rows to read again");
        QVERIFY(HeldTables::waitsAMomentOnly());
        HeldTables other;
        QVERIFY(other.hold(held));

        MessageBoxAnswerer answerer;
        StatementsMeetingTheHold met;
        shown.refresh();
        QCOMPARE(answerer.texts, QStringList());
        // The action stopped at its first read that found the database busy: no other read
        // waited the hold out.
        QVERIFY2(met.count() == 1, qPrintable(QStringLiteral("%1 statements: %2")
                                                  .arg(met.count())
                                                  .arg(met.traced().join(QStringLiteral("\n")))));
        const QList<QErrDialog *> dialogs = shownErrorDialogs();
        QCOMPARE(dialogs.size(), 1);
        QErrDialog *dialog = dialogs.first();
        QCOMPARE(dialog->lblMessage->text(), busyText);
        const QRect screen = dialog->screen()->availableGeometry();
        QVERIFY2(screen.contains(dialog->geometry()), qPrintable(QStringLiteral("%1×%2 at %3,%4")
                                                                     .arg(dialog->width())
                                                                     .arg(dialog->height())
                                                                     .arg(dialog->x())
                                                                     .arg(dialog->y())));
        // The user's key goes where the focus is: in the dialog, which it closes.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && focus->window() == dialog, focus ? focus->metaObject()->className() : "no focus");
        QTest::keyClick(focus, Qt::Key(closingKey));
        QApplication::processEvents();
        QVERIFY(shownErrorDialogs().isEmpty());

        // Let go: the next Alt+R reads the window again, saying nothing.
        other.release();
        shown.refresh();
        QCOMPARE(answerer.texts, QStringList());
        QVERIFY(shownErrorDialogs().isEmpty());
        QCOMPARE(shown.shownRows(), rows);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderBusy)
#include "tst_db_orderbusy.moc"
