// The program started on the demo, another user holding the tables a window reads (on
// PostgreSQL locked in another session past the server's lock_timeout; on SQLite the whole
// file held by another connection's BEGIN EXCLUSIVE). Alt+R over a record shown is told
// once, by one dialog in the busy database's words, the server's text of what was met behind
// "Подробнее" (never a statement of nothing that the server could not parse); on SQLite the
// action waits out the file once, its other statements failing at once. An order's "Ok" under
// the hold writes nothing, says the same and keeps what was typed; the same "Ok" once the
// other user lets go stores it, once.
#include "demoprogram.h"
#include "heldtables.h"
#include "lockwaits.h"

#include "errdialog.h"

#include <QPointer>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

using namespace FormDriving;

namespace {

const QString busyText =
    QStringLiteral("База данных занята работой другого пользователя: действие не выполнено. Повторите попытку позже.");

// The error dialogs on the screen.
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

} // namespace

class TestHeldWaits : public QObject
{
    Q_OBJECT

    DemoProgram program;

    // The head panel of a work tab, opened, its list's last record shown.
    QReferencePanel *openOnLastRecord(const QString &entry, const char *headClass)
    {
        QPointer<QWidget> opened = program.open(entry);
        if (!opened)
            return nullptr;
        QReferencePanel *panel = nullptr;
        for (QReferencePanel *each : opened->findChildren<QReferencePanel *>()) {
            if (!panel && each->inherits(headClass))
                panel = each;
        }
        if (!panel || panel->cmbList->count() == 0)
            return nullptr;
        bringIntoView(panel);
        DialogAnswerer told;
        if (!clickRow(panel, panel->cmbList->codeAt(panel->cmbList->count() - 1)) || !settled(opened))
            return nullptr;
        return panel;
    }

private slots:
    void initTestCase() { QVERIFY(program.prepare()); }
    void init() { START_DEMO_PROGRAM(program); }
    void cleanup()
    {
        qDeleteAll(shownErrorDialogs());
        program.stop();
    }

    void refreshToldOnce_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QStringList>("held");  // empty: every table (SQLite: the file)
        QTest::newRow("orders, every table held") << "actOrders" << "PanelOrderHead" << QStringList();
        QTest::newRow("estimates, the estimates and their lines held")
            << "actSmeta" << "PanelSmetaHead" << QStringList{"zv_smeta", "zv_smeta_lines"};
    }

    void refreshToldOnce()
    {
        QFETCH(QString, entry);
        QFETCH(QString, head);
        QFETCH(QStringList, held);
        QReferencePanel *panel = openOnLastRecord(entry, qPrintable(head));
        QVERIFY(panel);
        QWidget *field = typeableFields(panel).value(0);
        QVERIFY(field);
        QVERIFY(HeldTables::waitsAMomentOnly());
        HeldTables other;
        QVERIFY(other.hold(held));
        std::unique_ptr<LockWaits> waits(TestDb::isPostgres() ? nullptr : new LockWaits);
        {
            MessageBoxAnswerer told;
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_R, Qt::AltModifier);
            QApplication::processEvents();
            QCOMPARE(told.texts, QStringList());
        }
        // The action waited out the file once: its other statements did not wait again.
        if (waits)
            QVERIFY2(waits->waited.size() == 1, qPrintable(waits->waited.join(QLatin1String("\n"))));
        const QList<QErrDialog *> dialogs = shownErrorDialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->lblMessage->text(), busyText);
        QVERIFY2(!dialogs.first()->detailText.contains(QLatin1String("EXECUTE")), qPrintable(dialogs.first()->detailText));
    }

    // An order's flat typed over and "Ok" pressed under the hold, then after it.
    void orderOkUnderTheHold()
    {
        QReferencePanel *panel = openOnLastRecord(QStringLiteral("actOrders"), "PanelOrderHead");
        QVERIFY(panel);
        const QString key = panel->cmbList->currentCode();
        auto *flat = panel->findChild<QLineEdit *>(QStringLiteral("edFlat"));
        QVERIFY(flat);
        const QString statement = QStringLiteral("SELECT object_info FROM zv_orders WHERE order_key = %1").arg(key);
        const QStringList stored = TestDb::rows(statement);
        const QString typed = flat->text() == QLatin1String("56") ? QStringLiteral("57") : QStringLiteral("56");
        const QStringList orders = TestDb::rows(QStringLiteral("SELECT order_key FROM zv_orders ORDER BY order_key"));
        typeOver(flat, typed);
        QVERIFY(HeldTables::waitsAMomentOnly());
        {
            HeldTables other;
            QVERIFY(other.hold({QStringLiteral("zv_orders")}));
            MessageBoxAnswerer told;
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            QApplication::processEvents();
            QCOMPARE(told.texts, QStringList());
            const QList<QErrDialog *> dialogs = shownErrorDialogs();
            QCOMPARE(dialogs.size(), 1);
            QCOMPARE(dialogs.first()->lblMessage->text(), busyText);
            QVERIFY2(!dialogs.first()->detailText.contains(QLatin1String("EXECUTE")),
                     qPrintable(dialogs.first()->detailText));
            QCOMPARE(flat->text(), typed);
        }
        qDeleteAll(shownErrorDialogs());
        QCOMPARE(TestDb::rows(statement), stored);
        // The other user let go: the same "Ok" stores what was typed, once.
        {
            DialogAnswerer told({QMessageBox::Ok, QMessageBox::Ok});
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            QApplication::processEvents();
            QCOMPARE(shownErrorDialogs().size(), 0);
        }
        QCOMPARE(TestDb::rows(statement), QStringList{typed});
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT order_key FROM zv_orders ORDER BY order_key")), orders);
        QCOMPARE(flat->text(), typed);
    }
};

START_UP_ROAD_TEST_MAIN(TestHeldWaits)
#include "tst_db_heldwaits.moc"
