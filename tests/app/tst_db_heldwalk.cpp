// The windows of the menus while another user holds the tables their lists read (on
// PostgreSQL locked in another session past the server's lock_timeout, on SQLite the file
// held past the connection's wait), each on the demo with a record of its list shown.
//
// Alt+R is told once: one box, one statement that meets the held database. Then the window
// is made active again (another window active and this one again, as closing the box does)
// and left longer than the wait: it reads nothing by itself and shows no box, and a text
// typed into its form arrives. Once the hold ends, Ok stores the text into the record shown,
// once, no copy of it made.
//
// The request's status window and the order head keep what was typed over a list that
// could not be read: Ok reads the list again and saves the record shown by its key (refused
// in words when another user changed it meanwhile), and Alt+R's «Нет» keeps the input and
// reads the list again beside it.
#include "heldtables.h"
#include "listwindows.h"
#include "lockwaits.h"
#include "peerstatements.h"
#include "questionanswer.h"
#include "statementsmeetinghold.h"

#include "panelorderhead.h"
#include "panelorderstatus.h"

#include <QPlainTextEdit>

using namespace FormDriving;
using namespace ListWindows;

namespace {

// The wait past which a held database fails a statement (HeldTables::waitsAMomentOnly),
// with room to spare: the time the window is left alone while the hold lasts.
const int longerThanTheWait = 1200;

// The rows of `statement` that `after` holds and `before` does not.
QStringList rowsAdded(const QStringList &before, QStringList after)
{
    for (const QString &row : before)
        after.removeOne(row);
    return after;
}

// `window` made the active one again, as when a box over it closes: another window active
// first.
void activateAgain(QWidget *window)
{
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("elsewhere"));
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QApplication::processEvents();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

// Whether a row read back ("a|b|…") holds `typed` in a column: as typed, or a figure typed
// as the figure stored ("7" as "7.00").
bool holdsValue(const QString &row, const QString &typed)
{
    bool figure = false;
    const double typedFigure = typed.toDouble(&figure);
    for (const QString &cell : row.split(QLatin1Char('|'))) {
        bool stored = false;
        if (cell == typed || (figure && cell.toDouble(&stored) == typedFigure && stored))
            return true;
    }
    return false;
}

// What the boxes said, for a failure's message.
QString toldText(const DialogAnswerer &told)
{
    QStringList said;
    for (int each = 0; each < told.titles.size(); ++each)
        said << told.titles.at(each) + QStringLiteral(": ") + told.texts.value(each);
    return said.join(QLatin1Char('|'));
}

} // namespace

class TestHeldWalk : public QObject
{
    Q_OBJECT

    DemoProgram program;

    // The window of the orders, on request №10 of the demo (its flat "3").
    PanelOrderHead *showRequest()
    {
        QWidget *opened = program.open(QStringLiteral("actOrders"));
        auto *head = panelIn<PanelOrderHead>(opened);
        if (!head)
            return nullptr;
        bringIntoView(head);
        DialogAnswerer told;
        // The list of the requests.
        head->cmbOrderType->chooseAsUser(QStringLiteral("2"));
        if (!settled(opened) || !clickRow(head, QStringLiteral("10")) || !settled(opened) || head->cmbList->currentCode() != QLatin1String("10"))
            return nullptr;
        return head;
    }

    // The status window of request №10, opened by the order head's button, on its line.
    PanelOrderStatus *showRequestStatus(PanelOrderHead *head)
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        head->pbStatus->click();
        PanelOrderStatus *status = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QWidget *each : QApplication::topLevelWidgets()) {
                if (!before.contains(each) && each->isVisible() && each->findChild<PanelOrderStatus *>())
                    status = each->findChild<PanelOrderStatus *>();
            }
            return status != nullptr;
        });
        if (!status || !settled(status->window()))
            return nullptr;
        if (status->cmbList->currentCode() != QLatin1String("11")) {
            DialogAnswerer told;
            if (!clickRow(status, QStringLiteral("11")) || !settled(status->window()))
                return nullptr;
        }
        return status->cmbList->currentCode() == QLatin1String("11") ? status : nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }
    void init() { START_DEMO_PROGRAM(program); }
    void cleanup()
    {
        takeErrorDialogWarnings();
        program.stop();
    }

    void heldWindowAnswers_data()
    {
        QTest::addColumn<QString>("entry");
        for (const QString &name : entries())
            QTest::newRow(qPrintable(name)) << name;
    }

    void heldWindowAnswers()
    {
        QFETCH(QString, entry);
        const ShownRecord shown = showLastRecord(program, entry);
        if (!shown.skipped.isEmpty())
            QSKIP(qPrintable(shown.skipped));
        QVERIFY2(shown.failure.isEmpty(), qPrintable(shown.failure));
        QReferencePanel *panel = shown.panel;
        QWidget *field = typeableFields(panel).first();
        const QString typed = typedFor(field);
        QVERIFY(shownText(field) != typed);
        // The regular works list orders beside a form of no record of theirs.
        const bool formShowsRecord = !panel->selectQuery().isEmpty();

        const QStringList tables = tablesRead(panel->listQuery());
        QVERIFY2(!tables.isEmpty(), qPrintable(panel->listQuery()));
        const QString rowsStatement = QStringLiteral("SELECT * FROM %1").arg(tables.first());
        const QStringList rowsBefore = TestDb::rows(rowsStatement);
        QVERIFY(HeldTables::waitsAMomentOnly());
        HeldTables other;
        QVERIFY(other.hold(tables));

        // Alt+R: told once. On SQLite the statements that waited for the file are counted (the
        // action's later statements fail at once), on PostgreSQL those the server gave up.
        int refreshWaits = 0;
        {
            std::unique_ptr<StatementsMeetingTheHold> met(TestDb::isPostgres() ? new StatementsMeetingTheHold : nullptr);
            std::unique_ptr<LockWaits> waits(TestDb::isPostgres() ? nullptr : new LockWaits);
            DialogAnswerer told;
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY2(told.titles.contains(QStringLiteral("database error")), qPrintable(toldText(told)));
            QTest::qWait(longerThanTheWait);
            QVERIFY2(told.titles.size() == 1, qPrintable(toldText(told)));
            refreshWaits = met ? met->count() : waits->waited.size();
            if (refreshWaits != 1)
                qWarning("Alt+R: %d statements met the held database\n%s", refreshWaits,
                         qPrintable(met ? met->traced() : waits->waited.join(QLatin1Char('\n'))));
        }
        if (formShowsRecord)
            QVERIFY(panel->listUnread());

        // Active again and left alone, then typed into: nothing read, nothing told, the text
        // in the field.
        {
            StatementsMeetingTheHold met;
            DialogAnswerer told;
            activateAgain(shown.opened->window());
            QTest::qWait(longerThanTheWait);
            activateAgain(shown.opened->window());
            typeOver(field, typed);
            QTest::qWait(longerThanTheWait);
            // As much of it as the field takes.
            QVERIFY2(!shownText(field).isEmpty() && typed.startsWith(shownText(field)), qPrintable(shownText(field)));
            QVERIFY2(told.titles.isEmpty(), qPrintable(toldText(told)));
            QVERIFY2(met.count() == 0, qPrintable(QStringLiteral("%1 statements read by themselves:\n%2")
                                                      .arg(met.count())
                                                      .arg(met.traced())));
        }
        other.release();
        QCOMPARE(TestDb::rows(rowsStatement), rowsBefore);
        const QString arrived = shownText(field);

        if (formShowsRecord) {
            // Ok: the text stored into the record shown, once.
            DialogAnswerer told;
            if (panel->pbOk->isVisible())
                QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            else
                panel->saveAtUsersCommand();
            QVERIFY(settled(shown.opened));
            QVERIFY2(told.titles.isEmpty(), qPrintable(toldText(told)));
            const QStringList after = TestDb::rows(rowsStatement);
            const QStringList added = rowsAdded(rowsBefore, after);
            QVERIFY2(added.size() == 1 && holdsValue(added.first(), arrived), qPrintable(added.join(QLatin1Char('\n'))));
            QCOMPARE(after.size(), rowsBefore.size());
        }
        // One wait for the action: its first read that meets the held database stops it.
        QCOMPARE(refreshWaits, 1);
    }

    // The record shown over a list that could not be read, typed into while the hold lasts;
    // the hold ends (and another user changes the record, in one case). Ok, or Alt+R answered
    // «Нет» and then Ok: the text is saved into the record shown, by its key, or the save is
    // refused in words when the record was changed meanwhile; never a copy.
    void okSavesOverAnUnreadList_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("road");
        for (const char *window : {"status", "head"}) {
            for (const char *road : {"Ok", "Alt+R «Нет», Ok", "changed meanwhile, Ok"})
                QTest::addRow("%s, %s", window, road) << window << road;
        }
    }

    void okSavesOverAnUnreadList()
    {
        QFETCH(QString, window);
        QFETCH(QString, road);
        const bool status = window == QLatin1String("status");
        PanelOrderHead *head = showRequest();
        QVERIFY(head);
        QReferencePanel *panel = head;
        QWidget *field = head->edFlat;
        QString stored = QStringLiteral("SELECT object_info FROM zv_orders WHERE order_key = 10");
        QString theirs = QStringLiteral("UPDATE zv_orders SET object_info = '5' WHERE order_key = 10");
        QString records = QStringLiteral("SELECT order_key FROM zv_orders ORDER BY 1");
        QString typed = QStringLiteral("4");
        if (status) {
            PanelOrderStatus *lines = showRequestStatus(head);
            QVERIFY(lines);
            panel = lines;
            field = lines->edStatusComment;
            TESTDB_EXEC("UPDATE zv_orders_log SET comment = 'готов' WHERE line_key = 11");
            {
                DialogAnswerer told;
                lines->operateRefreshing();
                QCOMPARE(told.texts, QStringList());
            }
            QCOMPARE(shownText(field), QStringLiteral("готов"));
            stored = QStringLiteral("SELECT comment FROM zv_orders_log WHERE line_key = 11");
            theirs = QStringLiteral("UPDATE zv_orders_log SET comment = 'чужое' WHERE line_key = 11");
            records = QStringLiteral("SELECT line_key FROM zv_orders_log WHERE order_key = 10 ORDER BY 1");
            typed = QStringLiteral("готов2");
        }
        const QStringList recordsBefore = TestDb::rows(records);
        QVERIFY(HeldTables::waitsAMomentOnly());
        {
            HeldTables other;
            QVERIFY(other.hold(tablesRead(panel->listQuery())));
            DialogAnswerer told;
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY2(told.titles.contains(QStringLiteral("database error")), qPrintable(toldText(told)));
            QTest::qWait(100);
            QVERIFY(panel->listUnread());
            QCOMPARE(panel->cmbList->count(), 0);
            typeOver(field, typed);
            QCOMPARE(shownText(field), typed);
        }
        if (road == QStringLiteral("Alt+R «Нет», Ok")) {
            const AskedQuestions asked = answerQuestions(
                [&] {
                    field->setFocus(Qt::OtherFocusReason);
                    QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
                },
                false, {}, true, 100);
            QVERIFY2(asked.texts.size() == 1 && asked.texts.first().contains(notSaved), qPrintable(asked.texts.join('|')));
            QCOMPARE(shownText(field), typed);
            QVERIFY(!panel->listUnread());
            QVERIFY(panel->cmbList->count() > 0);
        }
        const bool changed = road.startsWith(QLatin1String("changed"));
        if (changed)
            QVERIFY(otherUserRuns(theirs));
        const QString storedBefore = TestDb::rows(stored).value(0);

        DialogAnswerer told;
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QVERIFY(settled(panel->window()));
        QCOMPARE(TestDb::rows(records), recordsBefore);
        if (changed) {
            QVERIFY2(told.texts.size() == 1 && told.texts.first().contains(QStringLiteral("другой пользователь")),
                     qPrintable(toldText(told)));
            QCOMPARE(TestDb::rows(stored).value(0), storedBefore);
            QCOMPARE(shownText(field), typed);
            return;
        }
        QVERIFY2(told.texts.isEmpty(), qPrintable(toldText(told)));
        QCOMPARE(TestDb::rows(stored).value(0), typed);
    }
};

START_UP_ROAD_TEST_MAIN(TestHeldWalk)
#include "tst_db_heldwalk.moc"
