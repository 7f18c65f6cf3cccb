// An order whose house is gone from the houses (an earlier release deleted it, or another
// tool did): the order dock lists it with its house marked «нет в списке» and counts it in
// «ИТОГО»; chosen, it shows its own fields and the gone code in the house drop-down; Ok
// with the house left so keeps it as stored, another house chosen is stored, and Alt+D
// deletes the order with its lines. A work plan whose house is gone is offered in the
// plan picker, its house marked. A call reason or plan that is gone is marked in the list
// alike, and the status window opened from the head names the gone house marked.
#include "defaultbuttons.h"
#include "orderharness.h"

#include "decimaltext.h"
#include "dlgorderstatus.h"
#include "panelorderstatus.h"
#include "qdoubleedit.h"
#include "qsumtablewidget.h"

#include <QHeaderView>
#include <QLineEdit>

using namespace OrderTest;

class TestOrderHouseGone : public QObject
{
    Q_OBJECT

private:
    QDate today = QDate::currentDate();

    // The order 1 of house 9, which is gone; order 2 of house 1. Both with a fact sum,
    // order 1 with a line. The requests 3 and 4 of the same houses.
    void makeOrders()
    {
        TESTDB_EXEC("INSERT INTO houses (house_code, house_name, house) VALUES (9, 'ул. Садовая д. 3', '3');\n");
        TESTDB_EXEC(insertOrderSql(1, today, QStringLiteral("1"), 9, QString(), QStringLiteral(", object_info, sum_fact"),
                                   QStringLiteral(", '5', 1234.56")));
        TESTDB_EXEC(insertOrderSql(2, today, QStringLiteral("2"), 1, QString(), QStringLiteral(", object_info, sum_fact"),
                                   QStringLiteral(", '7', 0.45")));
        TESTDB_EXEC(insertOrderSql(3, today, QStringLiteral("3"), 9, QStringLiteral("Петрова А. С."),
                                   QStringLiteral(", sum_fact"), QStringLiteral(", 20.10")));
        TESTDB_EXEC(insertOrderSql(4, today, QStringLiteral("4"), 1, QStringLiteral("Иванов П. С."),
                                   QStringLiteral(", sum_fact"), QStringLiteral(", 0.01")));
        TESTDB_EXEC("INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (10, 1, 1);\n"
                    "INSERT INTO ZV_Order_Lines (line_key, order_key, plan) VALUES (20, 2, 1);\n");
        // As an older database or another tool leaves it: houses have no foreign keys.
        TESTDB_EXEC("DELETE FROM houses WHERE house_code = 9;\n");
    }

    static QString stored()
    {
        return value(QStringLiteral("SELECT order_key, house_code, object_info FROM ZV_Orders WHERE order_key = 1"));
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        userOkCode.clear();
        setCurrentPeriod();
        setAvailableDesktopWidth(1920);
        makeOrders();
    }

    void cleanup()
    {
        setAvailableDesktopWidth(0);
        TestDb::closeMain();
    }

    // Listed, marked and counted in «ИТОГО», also when sorted by the house: the orders and
    // the requests.
    void listedMarkedAndCounted_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("keys");  // the gone house's first
        QTest::addColumn<QString>("total");
        QTest::newRow("Наряд-заказы") << "1" << QStringList{"1", "2"} << "1 235,01";
        QTest::newRow("Заявки") << "2" << QStringList{"3", "4"} << "20,11";
    }

    void listedMarkedAndCounted()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, keys);
        QFETCH(QString, total);
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(type);
        const QString gone = keys.first();
        QCOMPARE(dock.listKeys(), keys);
        QCOMPARE(dock.listCell(gone, OrderListHouse), QStringLiteral("нет в списке"));
        QCOMPARE(dock.listCell(keys.last(), OrderListHouse), QStringLiteral("ул. Ленина д. 12"));
        QCOMPARE(dock.listCell(gone, OrderListCaption),
                 QStringLiteral("%1, №%2 / нет в списке").arg(today.toString(QStringLiteral("dd.MM.yyyy")), gone));
        QCOMPARE(head->tblSumAdd->item(0, 2)->text(), total);
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            head->tblReference->horizontalHeader()->setSortIndicator(OrderListHouse, order);
            head->ChangeOrder(OrderListHouse);
            QCOMPARE(dock.listKeys().size(), 2);
            QVERIFY(dock.listKeys().contains(gone));
        }
        // «Фильтр» by the gone house shown lists its order.
        clickListRow(dock, gone);
        head->applyFilter();
        QCOMPARE(dock.listKeys(), QStringList{gone});
    }

    // A call reason that is gone is marked in «Причина вызова» as the order's window marks
    // it; an order that names none shows none, and a reason that is there its name.
    void goneReasonIsMarked()
    {
        TESTDB_EXEC("INSERT INTO zv_call_reasons (reason_key, reason_name, is_group) VALUES (50, 'Засор', 0);\n"
                    "UPDATE ZV_Orders SET call_reason = 77 WHERE order_key = 2;\n"
                    "UPDATE ZV_Orders SET call_reason = 50 WHERE order_key = 4;\n");
        OrderDock dock;
        const QList<QPair<QString, QStringList>> lists = {{"1", {"", "нет в списке"}}, {"2", {"", "Засор"}}};
        for (const auto &list : lists) {
            dock.head->cmbOrderType->select(list.first);
            QStringList reasons;
            for (const QString &key : dock.listKeys())
                reasons << dock.listCell(key, OrderListReason);
            QCOMPARE(reasons, list.second);
        }
    }

    // Chosen after another order, it shows its own fields and the code it names, marked;
    // then Ok with the house left, another house and Ok, or Alt+D.
    void mendedOrDeleted_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("Ok with nothing changed") << "ok";
        QTest::newRow("Ok with the flat typed") << "flat";
        QTest::newRow("another house and Ok") << "house";
        QTest::newRow("Alt+D") << "delete";
    }

    void mendedOrDeleted()
    {
        QFETCH(QString, action);
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("1"));
        clickListRow(dock, QStringLiteral("2"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("1"));
        clickListRow(dock, QStringLiteral("1"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("9"));
        QCOMPARE(head->cmbHouse->currentText(), QString());
        QVERIFY(head->cmbHouse->lineEdit());
        QCOMPARE(head->cmbHouse->lineEdit()->placeholderText(), QStringLiteral("нет в списке"));
        QCOMPARE(head->edFlat->text(), QStringLiteral("5"));
        QVERIFY(compareNumbers(head->edSumFact->dbText(), QStringLiteral("="), QStringLiteral("1234.56")));
        const QString before = stored();

        if (action == QLatin1String("ok") || action == QLatin1String("flat")) {
            // The house the user did not touch stays as the row holds it (a save is refused
            // only for a record it names anew that is gone); what was typed is stored.
            if (action == QLatin1String("flat"))
                OrderDock::type(head->edFlat, QStringLiteral("12"));
            DialogAnswerer answerer;
            dock.save();
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(stored(), action == QLatin1String("flat") ? QStringLiteral("1|9|12") : before);
            QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("9"));
            QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListHouse), QStringLiteral("нет в списке"));
        } else if (action == QLatin1String("house")) {
            head->cmbHouse->select(QStringLiteral("3"));
            OrderDock::type(head->edFlat, QStringLiteral("12"));
            DialogAnswerer answerer;
            dock.save();
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(stored(), QStringLiteral("1|3|12"));
            QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListHouse), QStringLiteral("пр. Мира д. 27"));
            QVERIFY(compareNumbers(value("SELECT sum_fact FROM ZV_Orders WHERE order_key = 1"), QStringLiteral("="),
                                   QStringLiteral("1234.56")));
        } else {
            OrderLinesTest::DefaultButtons defaults;
            DialogAnswerer answerer({QMessageBox::Yes});
            QTest::keyClick(head->edFlat, Qt::Key_D, Qt::AltModifier);
            QCOMPARE(answerer.texts,
                     QStringList{QStringLiteral("Удалить наряд-заказ № 1 от %1, нет в списке, кв. 5?")
                                     .arg(today.toString(QStringLiteral("dd.MM.yyyy")))});
            QCOMPARE(defaults.shown, QList<QMessageBox::StandardButton>{QMessageBox::No});
            QCOMPARE(rows("SELECT order_key FROM ZV_Orders ORDER BY 1"), (QStringList{"2", "3", "4"}));
            QCOMPARE(rows("SELECT line_key FROM ZV_Order_Lines"), QStringList{"20"});
            QCOMPARE(dock.listKeys(), QStringList{"2"});
        }
    }

    // A new order given the gone code (as a plan of that house gives it) is refused naming
    // the house, nothing stored, the input kept.
    void newOrderOfTheGoneHouseRefused()
    {
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("1"));
        head->cmbHouse->select(QStringLiteral("9"));
        OrderDock::type(head->edFlat, QStringLiteral("12"));
        DialogAnswerer answerer;
        dock.save();
        QCOMPARE(answerer.texts, QStringList{"Запись не сохранена: другой пользователь удалил дом с кодом 9. "
                                             "Обновите список и выберите другое значение."});
        QCOMPARE(rows("SELECT order_key FROM ZV_Orders ORDER BY 1"), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(head->edFlat->text(), QStringLiteral("12"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("9"));
    }

    // A plan whose house is gone stays in the picker, named with its house marked; an
    // order of it shows it.
    void planOfAGoneHouse()
    {
        TESTDB_EXEC(QStringLiteral("INSERT INTO houses (house_code, house_name, house) VALUES (8, 'ул. Садовая д. 5', '5');\n"
                                   "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) "
                                   "VALUES (7, 'П-3', '%1', 8);\n"
                                   "UPDATE ZV_Orders SET plan_key = 7 WHERE order_key = 2;\n"
                                   "DELETE FROM houses WHERE house_code = 8;\n")
                        .arg(dbDate(today)));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("1"));
        const QString plan = QStringLiteral("%1, №П-3 / нет в списке").arg(today.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(dock.listCell(QStringLiteral("2"), OrderListStatusOrPlan),
                 QStringLiteral("%1, №П-3").arg(today.toString(QStringLiteral("dd.MM.yyyy"))));
        clickListRow(dock, QStringLiteral("2"));
        QCOMPARE(head->cmbPlan->currentCode(), QStringLiteral("7"));
        QCOMPARE(head->cmbPlan->currentText(), plan);
    }

    // A plan that is gone is marked in «План» as the order's window marks it, also with
    // every type listed; a plan that is there is named.
    void gonePlanIsMarked()
    {
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) "
                                   "VALUES (7, 'П-3', '%1', 1);\n"
                                   "UPDATE ZV_Orders SET plan_key = 6 WHERE order_key = 1;\n"
                                   "UPDATE ZV_Orders SET plan_key = 7 WHERE order_key = 2;\n")
                        .arg(dbDate(today)));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        const QString plan = QStringLiteral("%1, №П-3").arg(today.toString(QStringLiteral("dd.MM.yyyy")));
        head->cmbOrderType->select(QStringLiteral("1"));
        QCOMPARE((QStringList{dock.listCell(QStringLiteral("1"), OrderListStatusOrPlan),
                              dock.listCell(QStringLiteral("2"), OrderListStatusOrPlan)}),
                 (QStringList{"нет в списке", plan}));
        head->cmbOrderType->setCurrentIndex(-1);
        QCOMPARE((QStringList{dock.listCell(QStringLiteral("1"), OrderListStatusOrPlan),
                              dock.listCell(QStringLiteral("2"), OrderListStatusOrPlan)}),
                 (QStringList{"/нет в списке", "/" + plan}));
    }

    // «Изменить статус» of a request whose house is gone names it as the journal's status
    // window does: the house marked, then the flat and the applicant.
    void statusWindowNamesTheGoneHouse()
    {
        TESTDB_EXEC("UPDATE ZV_Orders SET object_info = '3' WHERE order_key = 3;\n");
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("2"));
        clickListRow(dock, QStringLiteral("3"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("9"));
        head->pbStatus_clicked();
        DlgOrderStatus *status = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<DlgOrderStatus *>(widget))
                status = window->isVisible() ? window : status;
        }
        QVERIFY(status);
        const QString info = status->panel->lblOrderInfo->text();
        status->close();
        QCOMPARE(info, QStringLiteral("нет в списке, кв. 3. Заявитель: Петрова А. С."));
    }
};

VELMORA_TEST_MAIN(TestOrderHouseGone)
#include "tst_db_orderhousegone.moc"
