// A work plan clicked in "Планы работ" while the order dock is open, on the demo database
// in the program's main window: the orders tab follows the plan chosen, but never over
// what the user typed in the order head and has not saved. Such input stays as typed, no
// question is put, the head tells which plan waits, a save stores the input as typed (not
// under the plan) and Esc then prepares the plan's new order. A head that follows a plan
// shows the type its order is saved as ("Наряд-заказы без заявки") and the list of the
// plan's orders of that type.
#include "orderharness.h"

#include "panelorderlines.h"
#include "panelwp.h"
#include "panelworkplan.h"
#include "qdivider.h"
#include "qdoubleedit.h"
#include "qpoptableview.h"

#include <QTabBar>

using namespace OrderTest;

namespace {

// Demo plan 1 (04.12.2026, №1, house 2, firm 1) with two orders of its house and firm in
// its month: the demo's work order 7 and request 1, made the plan's here.
const char *const planRequestSql = "UPDATE ZV_Orders SET plan_key = 1, house_code = 2 WHERE order_key = 1;\n";

const QString planShown = QStringLiteral("04.12.2026, №1");

// Clicks the row of the key in a list table, as the user does.
bool clickRow(QPopTableView *table, int keyColumn, const QString &key, int clickColumn)
{
    const QAbstractItemModel *model = table->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, keyColumn).data().toString() != key)
            continue;
        const QModelIndex index = model->index(row, clickColumn);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
        QApplication::processEvents();
        return true;
    }
    return false;
}

// Clicks the tab of a dock in the main window's dock tab bar.
bool clickDockTab(QMainWindow *window, const QString &title)
{
    for (QTabBar *bar : window->findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        for (int tab = 0; tab < bar->count(); ++tab) {
            if (bar->tabText(tab) != title)
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
            QApplication::processEvents();
            return bar->currentIndex() == tab;
        }
    }
    return false;
}

} // namespace

class TestOrderPlanChoice : public QObject
{
    Q_OBJECT

private:
    // The plans dock opened from its menu, its head's deferred start done.
    static PanelWorkPlan *openPlans(OrderDock &dock)
    {
        dock.window->ui->actWorkPlan->trigger();
        const int index = dock.window->panelCodes.indexOf(QStringLiteral("2"));
        auto *plans = index < 0 ? nullptr : qobject_cast<PanelWP *>(dock.window->dockWidgets.at(index)->widget());
        if (!plans || !QTest::qWaitFor([plans] { return !plans->pnlWorkPlan->firstClearing; }, 5000))
            return nullptr;
        QTest::qWait(150);
        return plans->pnlWorkPlan;
    }

    // The head follows plan 1: its new order, of the type it is saved as, over the list of
    // the plan's orders of that type.
    static void verifyFollowsPlan(OrderDock &dock)
    {
        PanelOrderHead *head = dock.head;
        QCOMPARE(head->planKey, QStringLiteral("1"));
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->cmbPlan->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->orderDateText(), QStringLiteral("04.12.2026"));
        QCOMPARE(head->edClient->text(), QString());
        QCOMPARE(head->edPhone->text(), QString());
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        QCOMPARE(head->cmbOrderType->currentText(), QStringLiteral("Наряд-заказы без заявки"));
        QCOMPARE(dock.listKeys(), QStringList{QStringLiteral("7")});
        QCOMPARE(head->divider->text(), QString());
        QVERIFY(!dock.dock->tabs->isTabEnabled(1));
    }

private slots:
    void init()
    {
        TESTDB_OPEN_DEMO();
        TESTDB_EXEC(planRequestSql);
        userOkCode.clear();
        setCurrentPeriod(QDate(2026, 12, 15));
        setAvailableDesktopWidth(1366);
    }

    void cleanup()
    {
        setAvailableDesktopWidth(0);
        TestDb::closeMain();
    }

    // What the user did in the order head before clicking the plan, and whether that is
    // input no save has written.
    void planClickedOverTheHead_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("a new request typed") << "request" << true;
        QTest::newRow("a stored request's telephone changed") << "phone" << true;
        QTest::newRow("a typed applicant erased again") << "erased" << false;
        QTest::newRow("a stored order chosen and left as it is") << "chosen" << false;
        QTest::newRow("a stored order's job saved on \"Состав\"") << "job" << false;
        QTest::newRow("nothing done") << "" << false;
    }

    void planClickedOverTheHead()
    {
        QFETCH(QString, before);
        QFETCH(bool, unsaved);
        OrderDock dock;
        QVERIFY(dock.isOpen());
        PanelOrderHead *head = dock.head;
        DialogAnswerer answerer;

        const QString applicant = QStringLiteral("Орлова Вера Николаевна");
        const QString phone = QStringLiteral("+7 912 000-11-22");
        QString keyShown;  // the stored order the head shows
        if (before == QLatin1String("request") || before == QLatin1String("erased")) {
            head->cmbOrderType->select(QStringLiteral("2"));
            QApplication::processEvents();
            OrderDock::type(head->edClient, applicant);
            if (before == QLatin1String("erased")) {
                OrderDock::type(head->edClient, QString());
            } else {
                OrderDock::type(head->edPhone, phone);
                OrderDock::type(head->edOrderTime, QStringLiteral("0930"));
                head->cmbHouse->select(QStringLiteral("3"));
            }
        } else if (before == QLatin1String("phone") || before == QLatin1String("chosen")) {
            keyShown = QStringLiteral("4");
            head->cmbOrderType->select(QStringLiteral("2"));
            QApplication::processEvents();
            QVERIFY(clickRow(head->tblReference, OrderListKey, keyShown, OrderListNumber));
            QCOMPARE(head->cmbList->currentCode(), keyShown);
            if (before == QLatin1String("phone"))
                OrderDock::type(head->edPhone, phone);
        } else if (before == QLatin1String("job")) {
            // Order 5, its job 7 with another plan volume: the order's new sums come back
            // into the head from its jobs.
            QVERIFY(clickRow(head->tblReference, OrderListKey, QStringLiteral("5"), OrderListNumber));
            dock.dock->GoToLines();
            PanelOrderLines *lines = dock.dock->lines;
            lines->cmbList->select(QStringLiteral("7"));
            QApplication::processEvents();
            OrderDock::type(lines->edVolumePlan, QStringLiteral("1") + QLocale().decimalPoint() + QStringLiteral("5"));
            QTest::keyClick(lines->edVolumePlan, Qt::Key_Tab);
            lines->pbOk->click();
            QApplication::processEvents();
            QCOMPARE(value(QStringLiteral("SELECT volume FROM ZV_Order_Lines WHERE order_key = 5 AND job_key = 7 "
                                          "AND plan = 0")).toDouble(),
                     1.5);
            QVERIFY(head->edSumPlan->dbText() != QStringLiteral("17600.0000"));
            dock.dock->tabs->setCurrentIndex(0);
        }
        const QString typeBefore = head->orderType();
        const QString clientBefore = head->edClient->text();
        const QString phoneBefore = head->edPhone->text();

        // "Планы работ", plan 1 clicked in its list.
        PanelWorkPlan *plans = openPlans(dock);
        QVERIFY(plans);
        QVERIFY(clickRow(plans->tblReference, 1, QStringLiteral("1"), 2));
        QCOMPARE(plans->cmbList->currentCode(), QStringLiteral("1"));
        QVERIFY(clickDockTab(dock.window.get(), QStringLiteral("Наряд-заказы")));
        QCOMPARE(answerer.titles, QStringList());

        if (!unsaved) {
            verifyFollowsPlan(dock);
            return;
        }
        // The input stays as typed, outside the plan, and the head says what waits.
        QCOMPARE(head->orderType(), typeBefore);
        QCOMPARE(head->edClient->text(), clientBefore);
        QCOMPARE(head->edPhone->text(), phoneBefore);
        QCOMPARE(head->cmbList->currentCode(), keyShown);
        QCOMPARE(head->cmbPlan->currentCode(), QString());
        QVERIFY(head->planKey.isEmpty());
        QVERIFY2(head->divider->text().contains(planShown), qPrintable(head->divider->text()));

        // Saved, it is stored as typed, under no plan.
        const QString lastKey = QStringLiteral("SELECT max(order_key) FROM ZV_Orders");
        const QString keysBefore = value(lastKey);
        dock.save();
        QCOMPARE(answerer.titles, QStringList());
        const QString savedKey = keyShown.isEmpty() ? value(lastKey) : keyShown;
        if (keyShown.isEmpty())
            QVERIFY(savedKey.toInt() > keysBefore.toInt());
        QCOMPARE(rows(QStringLiteral("SELECT client, telefon, plan_key FROM ZV_Orders WHERE order_key = %1")
                          .arg(savedKey)),
                 QStringList{QStringLiteral("%1|%2|").arg(clientBefore, phone)});
        QCOMPARE(head->cmbList->currentCode(), savedKey);
        QCOMPARE(head->edPhone->text(), phone);

        // Esc: the plan chosen meanwhile.
        QTest::keyClick(head->edFlat, Qt::Key_Escape);
        QApplication::processEvents();
        verifyFollowsPlan(dock);
        QCOMPARE(answerer.titles, QStringList());
    }

    // Plan 1 followed, then plan 2 clicked: the head follows plan 2, also after its date
    // has left its field (the desired dates it fills are the program's, not the user's).
    // Typed over, the head keeps the input and its divider says so; saved, the divider
    // says only that the plan waits, and Esc takes it up.
    void nextPlanFollowed()
    {
        OrderDock dock;
        QVERIFY(dock.isOpen());
        PanelOrderHead *head = dock.head;
        DialogAnswerer answerer;
        PanelWorkPlan *plans = openPlans(dock);
        QVERIFY(plans);
        QVERIFY(clickRow(plans->tblReference, 1, QStringLiteral("1"), 2));
        QVERIFY(clickDockTab(dock.window.get(), QStringLiteral("Наряд-заказы")));
        verifyFollowsPlan(dock);
        QCOMPARE(head->edDateStart->edDate->text(), QStringLiteral("04.12.2026"));

        // The date leaves its field as the user goes to "Планы работ" and clicks plan 2.
        QVERIFY(clickDockTab(dock.window.get(), QStringLiteral("Планы работ")));
        QVERIFY(clickRow(plans->tblReference, 1, QStringLiteral("2"), 2));
        QVERIFY(clickDockTab(dock.window.get(), QStringLiteral("Наряд-заказы")));
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(head->planKey, QStringLiteral("2"));
        QCOMPARE(head->cmbPlan->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("4"));
        QCOMPARE(head->orderDateText(), QStringLiteral("10.12.2026"));
        QCOMPARE(head->edDateStart->edDate->text(), QStringLiteral("10.12.2026"));
        QCOMPARE(head->divider->text(), QString());

        // Typed by the user: plan 1 clicked waits, the input stays as typed.
        OrderDock::type(head->edFlat, QStringLiteral("17"));
        QVERIFY(clickDockTab(dock.window.get(), QStringLiteral("Планы работ")));
        QVERIFY(clickRow(plans->tblReference, 1, QStringLiteral("1"), 2));
        QVERIFY(clickDockTab(dock.window.get(), QStringLiteral("Наряд-заказы")));
        QCOMPARE(head->cmbPlan->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edFlat->text(), QStringLiteral("17"));
        QCOMPARE(head->divider->text(),
                 QStringLiteral("План работ «%1 / ул. Ленина д. 14» откроется по Esc; введённое оставлено").arg(planShown));

        // Saved: the input is stored under plan 2; the divider no longer says it was left.
        const QString lastKey = QStringLiteral("SELECT max(order_key) FROM ZV_Orders");
        const QString keysBefore = value(lastKey);
        dock.save();
        QCOMPARE(answerer.titles, QStringList());
        const QString savedKey = value(lastKey);
        QVERIFY(savedKey.toInt() > keysBefore.toInt());
        QCOMPARE(value(QStringLiteral("SELECT object_info, plan_key, house_code FROM ZV_Orders WHERE order_key = %1")
                           .arg(savedKey)),
                 QStringLiteral("17|2|4"));
        QCOMPARE(head->divider->text(), QStringLiteral("План работ «%1 / ул. Ленина д. 14» откроется по Esc").arg(planShown));
        dock.dock->tabs->setCurrentIndex(0);
        QTest::keyClick(head->edFlat, Qt::Key_Escape);
        QApplication::processEvents();
        verifyFollowsPlan(dock);
        QCOMPARE(answerer.titles, QStringList());
    }
};

VELMORA_TEST_MAIN(TestOrderPlanChoice)
#include "tst_db_orderplanchoice.moc"
