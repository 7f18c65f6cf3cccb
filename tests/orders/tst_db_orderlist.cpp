// The order list of the head in the order dock over a real database: the current status
// of a request from its status lines, the filters taken from the head's fields and kept
// when the list is read anew, the totals row, the priority names and sorting by the
// hidden sort keys.
#include "orderharness.h"
#include "usertyping.h"

#include "desktopwidth.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qpoptableview.h"
#include "qsumtablewidget.h"

#include "dlgorderstatus.h"
#include "panelorderstatus.h"

#include <QHeaderView>
#include <QPlainTextEdit>

using namespace OrderTest;

namespace {

const QDate may(2019, 5, 1);

// Puts the head's filter fields to the given codes ("house=1;uk=3"), the others empty.
void setFilters(PanelOrderHead *head, const QString &spec)
{
    QMap<QString, QString> codes;
    for (const QString &part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        codes.insert(part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
    head->cmbHouse->select(codes.value(QStringLiteral("house")));
    head->cmbUK->select(codes.value(QStringLiteral("uk")));
    head->cmbServiceFirm->select(codes.value(QStringLiteral("sf")));
    head->cmbCallReason->cmbComboBox->select(codes.value(QStringLiteral("reason")));
    head->cmbService->cmbComboBox->select(codes.value(QStringLiteral("service")));
    head->cmbExpenditure->cmbComboBox->select(codes.value(QStringLiteral("expenditure")));
}

} // namespace

class TestOrderList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC("INSERT INTO firms (firm_code, firm_name) VALUES (4, 'Сантехсервис');\n");
        userOkCode.clear();
        setCurrentPeriod(may);
        setAvailableDesktopWidth(1920);
    }

    void cleanup()
    {
        setAvailableDesktopWidth(0);
        TestDb::closeMain();
    }

    void currentStatusOfARequest_data()
    {
        QTest::addColumn<QString>("lines");   // status:executor, "-" for none, "b1" brigade 1
        QTest::addColumn<QString>("status");
        QTest::newRow("workers 5 and 7") << "30022:-;30023:5;30024:5;30023:7" << "назначен исполнитель";
        QTest::newRow("one worker") << "30022:-;30023:5;30024:5" << "в работе";
        QTest::newRow("only accepted") << "30022:-" << "принята";
        QTest::newRow("no status lines") << "" << "";
        QTest::newRow("two workers still at accepted") << "30022:5;30022:7" << "";
        QTest::newRow("brigade suspended, worker completed")
            << "30022:-;30023:b1;30024:b1;30025:b1;30023:5;30024:5;30026:5" << "выполнение приостановлено";
    }

    void currentStatusOfARequest()
    {
        QFETCH(QString, lines);
        QFETCH(QString, status);
        TESTDB_EXEC(insertOrderSql(1, may.addDays(2), QStringLiteral("1"), 1, QStringLiteral("Иванов")));
        int lineKey = 0;
        for (const QString &line : lines.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString worker = line.section(QLatin1Char(':'), 1);
            const bool brigade = worker.startsWith(QLatin1Char('b'));
            TESTDB_EXEC(QStringLiteral("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, %4) "
                                       "VALUES (1, %1, %2, %3);\n")
                            .arg(QString::number(++lineKey), line.section(QLatin1Char(':'), 0, 0),
                                 worker == QLatin1String("-") ? QStringLiteral("NULL") : worker.mid(brigade ? 1 : 0),
                                 brigade ? QStringLiteral("brigade_key") : QStringLiteral("worker_key")));
        }
        // A second request without lines shows that each order gets its own status.
        TESTDB_EXEC(insertOrderSql(2, may.addDays(3), QStringLiteral("2"), 1, QStringLiteral("Петров")));
        OrderDock dock;
        dock.head->cmbOrderType->select(QStringLiteral("2"));
        QCOMPARE(dock.head->tblReference->model()->headerData(OrderListStatusOrPlan, Qt::Horizontal).toString(),
                 QStringLiteral("Статус"));
        QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListStatusOrPlan), status);
        QCOMPARE(dock.listCell(QStringLiteral("2"), OrderListStatusOrPlan), QString());
        // With no type chosen a request shows its status and a slash.
        dock.head->cmbOrderType->setCurrentIndex(-1);
        QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListStatusOrPlan), status.isEmpty() ? QString() : status + "/");
    }

    void planOfAnOrderWithoutRequest()
    {
        TESTDB_EXEC(QStringLiteral("INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) "
                                   "VALUES (3, '17', '%1', 1);\n")
                        .arg(dbDate(QDate(2019, 4, 30))));
        TESTDB_EXEC(insertOrderSql(1, may.addDays(2), QStringLiteral("1"), 1, QString(), QStringLiteral(", plan_key"),
                                   QStringLiteral(", 3")));
        OrderDock dock;
        QCOMPARE(dock.head->tblReference->model()->headerData(OrderListStatusOrPlan, Qt::Horizontal).toString(),
                 QStringLiteral("План"));
        QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListStatusOrPlan), QStringLiteral("30.04.2019, №17"));
        dock.head->cmbOrderType->setCurrentIndex(-1);
        QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListStatusOrPlan), QStringLiteral("/30.04.2019, №17"));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("sumFact");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("contextOrder");
        QTest::addColumn<QString>("keys");
        QTest::newRow("whole month") << "" << "" << "" << 5 << "" << "1,2,3,4";
        QTest::newRow("orders without request") << "1" << "" << "" << 5 << "" << "1,3";
        QTest::newRow("requests") << "2" << "" << "" << 5 << "" << "2,4";
        QTest::newRow("house") << "" << "house=2" << "" << 5 << "" << "2";
        QTest::newRow("management company") << "" << "uk=3" << "" << 5 << "" << "3";
        QTest::newRow("service organisation") << "" << "sf=4" << "" << 5 << "" << "4";
        QTest::newRow("call reason") << "" << "reason=6" << "" << 5 << "" << "2,4";
        QTest::newRow("service type") << "" << "service=2" << "" << 5 << "" << "2,4";
        QTest::newRow("expenditure item") << "" << "expenditure=2" << "" << 5 << "" << "2,3";
        QTest::newRow("several fields") << "1" << "house=1;expenditure=2" << "" << 5 << "" << "3";
        QTest::newRow("fact sum 0 does not filter") << "" << "" << "0" << 5 << "" << "1,2,3,4";
        QTest::newRow("fact sum 1500") << "" << "" << "1500" << 5 << "" << "1,3";
        QTest::newRow("month 4") << "" << "" << "" << 4 << "" << "5";
        QTest::newRow("context order always listed") << "" << "house=2" << "" << 5 << "5" << "5,2";
    }

    void filters()
    {
        QFETCH(QString, type);
        QFETCH(QString, fields);
        QFETCH(QString, sumFact);
        QFETCH(int, month);
        QFETCH(QString, contextOrder);
        QFETCH(QString, keys);
        const QString columns = QStringLiteral(", expenditure_code, call_reason, service_code, sum_fact");
        TESTDB_EXEC(insertOrderSql(1, QDate(2019, 5, 3), "1", 1, QString(), columns, ", 1, 5, 1, 1500"));
        TESTDB_EXEC(insertOrderSql(2, QDate(2019, 5, 4), "2", 2, "Иванов", columns, ", 2, 6, 2, 200.5"));
        TESTDB_EXEC(insertOrderSql(3, QDate(2019, 5, 5), "3", 1, QString(), columns, ", 2, 5, 1, 1500.0000"));
        TESTDB_EXEC(insertOrderSql(4, QDate(2019, 5, 6), "4", 1, "Петров", columns, ", 1, 6, 2, NULL"));
        TESTDB_EXEC(insertOrderSql(5, QDate(2019, 4, 20), "1", 1, QString(), columns, ", 1, 5, 1, 1500"));
        TESTDB_EXEC("UPDATE ZV_Orders SET UK_code = 3 WHERE order_key = 3;\n"
                    "UPDATE ZV_Orders SET ServiseFirm_code = 4 WHERE order_key = 4;\n");
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(type);
        setFilters(head, fields);
        head->edSumFact->setText(sumFact);
        head->pnlPeriod->setPeriod(QStringLiteral("2019"), QString::number(month));
        // The order the dock names (set last: a refresh would load it into the fields).
        head->orderKey = contextOrder;
        head->pbFilter->click();
        QCOMPARE(dock.listKeys().join(QLatin1Char(',')), keys);
    }

    // The next period chosen while an order is shown: the list keeps what "Фильтр" chose
    // and turns to that period alone, never narrowed to the house, reason or firms of the
    // order shown; the form is a new order of the period.
    void newPeriodKeepsTheListsOwnFilter_data()
    {
        QTest::addColumn<QString>("fields");  // chosen with "Фильтр" before
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("mayKeys");
        QTest::addColumn<QString>("juneKeys");
        QTest::newRow("no filter, order of house 2 shown") << "" << "2" << "1,2" << "11,12,13";
        QTest::newRow("house 1 chosen, order with reason 5 shown") << "house=1" << "1" << "1" << "11,13";
    }

    void newPeriodKeepsTheListsOwnFilter()
    {
        QFETCH(QString, fields);
        QFETCH(QString, shown);
        QFETCH(QString, mayKeys);
        QFETCH(QString, juneKeys);
        const QString reason = QStringLiteral(", call_reason");
        TESTDB_EXEC(insertOrderSql(1, QDate(2019, 5, 3), "1", 1, QString(), reason, ", 5"));
        TESTDB_EXEC(insertOrderSql(2, QDate(2019, 5, 4), "2", 2, QString(), reason, ", 6"));
        TESTDB_EXEC(insertOrderSql(11, QDate(2019, 6, 3), "1", 1, QString(), reason, ", 5"));
        TESTDB_EXEC(insertOrderSql(12, QDate(2019, 6, 4), "2", 2, QString(), reason, ", 6"));
        TESTDB_EXEC(insertOrderSql(13, QDate(2019, 6, 5), "3", 1, QString(), reason, ", 6"));
        TESTDB_EXEC("UPDATE ZV_Orders SET UK_code = 3 WHERE order_key = 13;\n");
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        setFilters(head, fields);
        head->pbFilter->click();
        QCOMPARE(dock.listKeys().join(QLatin1Char(',')), mayKeys);
        head->cmbList->select(shown);
        QCOMPARE(head->cmbList->currentCode(), shown);

        QTest::mouseClick(head->pnlPeriod->pbNext, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(head->pnlPeriod->cmbMonth->currentCode(), QStringLiteral("6"));
        QCOMPARE(dock.listKeys().join(QLatin1Char(',')), juneKeys);
        QCOMPARE(head->cmbList->currentCode(), QString());
        QCOMPARE(head->orderDateText(), QStringLiteral("30.06.2019"));
        // Reading the list anew keeps it so.
        QTest::keyClick(head->edFlat, Qt::Key_R, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(dock.listKeys().join(QLatin1Char(',')), juneKeys);
    }

    // A change of the type, the user's or the one a loaded order brings along, turns the
    // list to that type alone: the fields of the order shown (its house, call reason) never
    // narrow it, and the order shown stays chosen.
    void typeChangeKeepsTheListsOwnFilter()
    {
        const QString reason = QStringLiteral(", call_reason");
        TESTDB_EXEC(insertOrderSql(1, QDate(2019, 5, 3), "1", 1, QString(), reason, ", 5"));
        TESTDB_EXEC(insertOrderSql(2, QDate(2019, 5, 4), "2", 2, "Иванов", reason, ", 6"));
        TESTDB_EXEC(insertOrderSql(3, QDate(2019, 5, 5), "3", 2, QString(), reason, ", 6"));
        TESTDB_EXEC(insertOrderSql(4, QDate(2019, 5, 6), "4", 1, "Петров", reason, ", 5"));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        const auto listed = [&dock]() { return dock.listKeys().join(QLatin1Char(',')); };
        head->cmbOrderType->setCurrentIndex(-1);
        QCOMPARE(listed(), QStringLiteral("1,2,3,4"));
        // Loaded from the list of both kinds: the type follows the order.
        head->cmbList->select(QStringLiteral("1"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("1"));
        QCOMPARE(head->orderType(), QStringLiteral("1"));
        QCOMPARE(listed(), QStringLiteral("1,3"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        // The user turns to both kinds while order 1 (house 1, reason 5) is shown.
        head->cmbOrderType->setCurrentIndex(-1);
        QCOMPARE(listed(), QStringLiteral("1,2,3,4"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("1"));
        // A request of another house loaded while no type is chosen: the list of requests.
        head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->orderType(), QStringLiteral("2"));
        QCOMPARE(listed(), QStringLiteral("2,4"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edClient->text(), QStringLiteral("Иванов"));
        // What "Фильтр" chose stays when the type changes: house 2, then orders of both kinds.
        head->cmbHouse->select(QStringLiteral("2"));
        head->pbFilter->click();
        QCOMPARE(listed(), QStringLiteral("2"));
        head->cmbList->select(QStringLiteral("2"));
        head->cmbOrderType->setCurrentIndex(-1);
        QCOMPARE(listed(), QStringLiteral("2,3"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
    }

    // Reading the list anew never narrows it to the fields of the order shown: Alt+R,
    // "Обновить", a status saved in the status window, an Ok with nothing changed keep
    // every row of the list's period and type, its totals and the chosen order, which
    // shows what another user stored meanwhile.
    void readingAnewKeepsTheListAndTheOrder_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Alt+R") << "Alt+R";
        QTest::newRow("Обновить") << "Обновить";
        QTest::newRow("status saved") << "status saved";
        QTest::newRow("Ok") << "Ok";
    }

    void readingAnewKeepsTheListAndTheOrder()
    {
        QFETCH(QString, way);
        const QString columns = QStringLiteral(", call_reason, sum_plan, sum_fact, order_time");
        TESTDB_EXEC(insertOrderSql(1, QDate(2019, 5, 3), "1", 1, QString(), columns, ", 5, 1000.25, 900, NULL"));
        TESTDB_EXEC(insertOrderSql(2, QDate(2019, 5, 4), "2", 2, "Иванов", columns, ", 6, 200.5, 200.5, '09:00'"));
        TESTDB_EXEC(insertOrderSql(3, QDate(2019, 5, 5), "3", 3, "Петров", columns, ", 5, 31.01, 30, '10:00'"));
        TESTDB_EXEC("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start) "
                    "VALUES (2, 1, 30022, '2019-05-04', '09:00');\n");
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        head->cmbOrderType->select(QStringLiteral("2"));
        const QStringList all{"2", "3"};
        QCOMPARE(dock.listKeys(), all);
        head->cmbList->select(QStringLiteral("2"));
        QCOMPARE(head->cmbHouse->currentCode(), QStringLiteral("2"));

        QString error;
        QSqlDatabase peer = TestDb::openPeer(QStringLiteral("other user"), &error);
        QVERIFY2(peer.isOpen(), qPrintable(error));
        QSqlQuery other(peer);
        QVERIFY(other.exec("UPDATE ZV_Orders SET telefon = '+7 900 000-00-00' WHERE order_key = 2"));
        DialogAnswerer answerer;
        if (way == QLatin1String("Alt+R")) {
            QTest::keyClick(head->edFlat, Qt::Key_R, Qt::AltModifier);
        } else if (way == QLatin1String("Обновить")) {
            head->actRefresh->trigger();
        } else if (way == QLatin1String("Ok")) {
            // The order is read anew first (its save would be refused as changed by the
            // other user), then stored with nothing changed.
            head->actRefresh->trigger();
            dock.save();
        } else {
            head->pbStatus_clicked();
            DlgOrderStatus *window = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *status = qobject_cast<DlgOrderStatus *>(widget))
                    window = status->isVisible() ? status : window;
            }
            QVERIFY(window);
            typeOver(window->panel->edStatusComment, QStringLiteral("Позвонить заранее"));
            window->panel->pbOk->click();
            window->close();
        }
        QApplication::processEvents();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));
        QCOMPARE(dock.listKeys(), all);
        QCOMPARE(head->tblSumAdd->item(0, 1)->text(), QStringLiteral("231,51"));
        QCOMPARE(head->tblSumAdd->item(0, 2)->text(), QStringLiteral("230,50"));
        QCOMPARE(head->cmbList->currentCode(), QStringLiteral("2"));
        QCOMPARE(head->edPhone->text(), QStringLiteral("+7 900 000-00-00"));
    }

    // The sums of a row as the list shows them, alike on both databases: money in the
    // Russian form, rounded half away from zero to kopecks, "," and exactly two decimals,
    // the thousands grouped.
    void amountTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole roubles") << "1500" << "1 500,00";
        QTest::newRow("ten kopecks") << "1960.2" << "1 960,20";
        QTest::newRow("half a kopeck up") << "1960.205" << "1 960,21";
        QTest::newRow("below half a kopeck") << "0.0049" << "0,00";
        QTest::newRow("millions") << "1234567.891" << "1 234 567,89";
        QTest::newRow("none") << "NULL" << "";
    }

    void amountTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TESTDB_EXEC(insertOrderSql(1, may.addDays(1), "1", 1, QString(), QStringLiteral(", sum_plan, sum_fact"),
                                   QStringLiteral(", %1, %1").arg(stored)));
        OrderDock dock;
        QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListSumPlan), shown);
        QCOMPARE(dock.listCell(QStringLiteral("1"), OrderListSumFact), shown);
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("sums");
        QTest::addColumn<QString>("total");
        // Money with kopecks, the thousands grouped, the total of the stored sums.
        QTest::newRow("grouped with decimals") << QStringList{"1234.50", "1000.25"} << "2 234,75";
        QTest::newRow("small") << QStringList{"123.5"} << "123,50";
        QTest::newRow("seven digits") << QStringList{"1234567.5"} << "1 234 567,50";
        QTest::newRow("integral") << QStringList{"100", "200"} << "300,00";
        QTest::newRow("halves of a kopeck") << QStringList{"0.005", "0.005"} << "0,01";
        QTest::newRow("none") << QStringList{} << "0,00";
    }

    void totals()
    {
        QFETCH(QStringList, sums);
        QFETCH(QString, total);
        int key = 0;
        for (const QString &sum : sums) {
            ++key;
            TESTDB_EXEC(insertOrderSql(key, may.addDays(key), QString::number(key), 1, QString(),
                                       QStringLiteral(", sum_plan, sum_fact"), QStringLiteral(", %1, %1").arg(sum)));
        }
        // An order without sums adds nothing.
        TESTDB_EXEC(insertOrderSql(9, may, QStringLiteral("9"), 1));
        OrderDock dock;
        QCOMPARE(dock.listKeys().size(), sums.size() + 1);
        QCOMPARE(dock.head->tblSumAdd->item(0, 0)->text(), QStringLiteral("ИТОГО"));
        QCOMPARE(dock.head->tblSumAdd->item(0, 1)->text(), total);
        QCOMPARE(dock.head->tblSumAdd->item(0, 2)->text(), total);
    }

    void priorityNames()
    {
        const QStringList priorities{"0", "1", "2", "5", "NULL"};
        for (int i = 0; i < priorities.size(); ++i)
            TESTDB_EXEC(insertOrderSql(i + 1, may.addDays(i), QString::number(i + 1), 1, QString(),
                                       QStringLiteral(", priority"), QStringLiteral(", ") + priorities.at(i)));
        OrderDock dock;
        QCOMPARE(dock.listColumn(OrderListPriority), (QStringList{"высокий", "средний", "низкий", "", ""}));
        QCOMPARE(dock.head->cmbPriority->count(), 3);
        dock.head->cmbList->select(QStringLiteral("3"));
        QCOMPARE(dock.head->cmbPriority->currentText(), QStringLiteral("низкий"));
    }

    // The orders of a date come by their numbers' figures (3 before 10), those of an
    // earlier date first; the desired start and end show the date alone when no time is
    // stored with it, as the journal and the acts show it.
    void numbersByTheirFiguresAndDatesWithoutTimes()
    {
        const QStringList numbers = {"1", "10", "12", "20", "3", "4", "12-А", "Б-2"};
        for (int i = 0; i < numbers.size(); ++i)
            TESTDB_EXEC(insertOrderSql(i + 1, may.addDays(4), numbers.at(i), 1));
        TESTDB_EXEC(insertOrderSql(20, may.addDays(1), QStringLiteral("30"), 1, QString(),
                                   QStringLiteral(", execute_date_start, execute_time_start, execute_date_end, "
                                                  "execute_time_end"),
                                   QStringLiteral(", '%1', NULL, '%1', '17:30'").arg(dbDate(may.addDays(2)))));
        OrderDock dock;
        QCOMPARE(dock.listColumn(OrderListNumber),
                 (QStringList{"30", "1", "3", "4", "10", "12", "12-А", "20", "Б-2"}));
        QCOMPARE(dock.listCell(QStringLiteral("20"), 11), QStringLiteral("03.05.2019"));
        QCOMPARE(dock.listCell(QStringLiteral("20"), 12), QStringLiteral("03.05.2019 17:30"));
        QCOMPARE(dock.listCell(QStringLiteral("1"), 11), QString());
    }

    // A request whose date SQLite holds with a time lists with that day's others, by its
    // number, not after them.
    void dateStoredWithATimeListsWithItsDay()
    {
        const QString day = dbDate(may.addDays(4));
        TESTDB_EXEC(QStringLiteral("INSERT INTO ZV_Orders (order_key, order_date, order_number, house_code, UK_code, "
                                   "ServiseFirm_code) VALUES (1, '%1 10:00:00', '1', 1, 1, 2);\n")
                        .arg(day));
        TESTDB_EXEC(insertOrderSql(2, may.addDays(4), QStringLiteral("100"), 1));
        TESTDB_EXEC(insertOrderSql(3, may.addDays(4), QStringLiteral("09"), 1));
        OrderDock dock;
        QCOMPARE(dock.listColumn(OrderListNumber), (QStringList{"1", "09", "100"}));
    }

    // "Номер" orders the numbers by their figures (3 before 10 and 100, a number with a
    // letter after the figures it begins with, one that begins with a letter last), not by
    // their texts ("10" before "3"); a second click reverses it.
    void numberHeaderSortsByTheFigures()
    {
        const QStringList numbers = {"10", "3", "12-А", "Б-2", "100", "12"};
        for (int i = 0; i < numbers.size(); ++i)
            TESTDB_EXEC(insertOrderSql(i + 1, may.addDays(10 - i), numbers.at(i), 1));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        dock.window->resize(1900, 1000);
        QCOMPARE(dock.listColumn(OrderListNumber), (QStringList{"12", "100", "Б-2", "12-А", "3", "10"}));
        QHeaderView *header = head->tblReference->horizontalHeader();
        const auto clickHeader = [&]() {
            head->tblReference->scrollTo(head->tblReference->model()->index(0, OrderListNumber));
            const QPoint point(header->sectionViewportPosition(OrderListNumber)
                                   + header->sectionSize(OrderListNumber) / 2,
                               header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        };
        clickHeader();
        QStringList ascending{"3", "10", "12", "12-А", "100", "Б-2"};
        QCOMPARE(dock.listColumn(OrderListNumber), ascending);
        clickHeader();
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(dock.listColumn(OrderListNumber), ascending);
    }

    // "Начать" and "Закончить" order by the date and time they show, "Приоритет" by rank
    // (высокий, средний, низкий), not by their texts; none comes first.
    void headerClickSortsDatesAndRanks_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QStringList>("values");  // of orders 1 to 3
        QTest::addColumn<QString>("ascending");
        QTest::newRow("start") << int(OrderListStart) << ", execute_date_start, execute_time_start"
                               << QStringList{"'2027-01-01', NULL", "'2026-12-03', '10:00'", "'2026-12-03', NULL"}
                               << "4,3,2,1";
        QTest::newRow("end") << int(OrderListEnd) << ", execute_date_end, execute_time_end"
                             << QStringList{"'2026-12-03', '09:30'", "'2027-01-01', '08:00'", "'2026-11-30', NULL"}
                             << "4,3,1,2";
        QTest::newRow("priority") << int(OrderListPriority) << ", priority" << QStringList{"2", "0", "1"} << "4,2,3,1";
    }

    void headerClickSortsDatesAndRanks()
    {
        // A desktop wide enough for the priority's column.
        struct WideDesktop
        {
            WideDesktop() { setAvailableDesktopWidth(1920); }
            ~WideDesktop() { setAvailableDesktopWidth(0); }
        } wide;
        QFETCH(int, column);
        QFETCH(QString, columns);
        QFETCH(QStringList, values);
        QFETCH(QString, ascending);
        for (int key = 1; key <= 3; ++key)
            TESTDB_EXEC(insertOrderSql(key, may.addDays(key), QString::number(key), 1, QString(), columns,
                                       QStringLiteral(", ") + values.at(key - 1)));
        TESTDB_EXEC(insertOrderSql(4, may.addDays(4), "4", 1));
        OrderDock dock;
        PanelOrderHead *head = dock.head;
        dock.window->resize(1900, 1000);
        QHeaderView *header = head->tblReference->horizontalHeader();
        const auto clickHeader = [&]() {
            head->tblReference->scrollTo(head->tblReference->model()->index(0, column));
            const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                               header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        };
        clickHeader();
        QCOMPARE(dock.listKeys().join(QLatin1Char(',')), ascending);
        clickHeader();
        QStringList descending = ascending.split(QLatin1Char(','));
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(dock.listKeys(), descending);
    }

    void headerClickSortsByTheStoredValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("sums");  // "fact, plan" of orders 1 to 3
        QTest::addColumn<QString>("ascending");
        const QStringList lengths{"100, 9.5", "20, 100", "3, 10"};
        QTest::newRow("date") << int(OrderListDate) << lengths << "4,2,1,3";
        QTest::newRow("fact sum") << int(OrderListSumFact) << lengths << "4,3,2,1";
        QTest::newRow("plan sum") << int(OrderListSumPlan) << lengths << "4,1,3,2";
        // Texts of one length and sums whose decimals differ ("100.5" and "99.25" as SQLite
        // writes them) sort by the amount.
        const QStringList equalLengths{"100.50, 999.99", "99.25, 1000.50", "1000.5, 100.5"};
        QTest::newRow("fact sums of one length") << int(OrderListSumFact) << equalLengths << "4,2,1,3";
        QTest::newRow("plan sums of one length") << int(OrderListSumPlan) << equalLengths << "4,3,1,2";
    }

    void headerClickSortsByTheStoredValue()
    {
        QFETCH(int, column);
        QFETCH(QStringList, sums);
        QFETCH(QString, ascending);
        const QString columns = QStringLiteral(", sum_fact, sum_plan");
        const QDate dates[] = {QDate(2019, 5, 10), QDate(2019, 5, 2), QDate(2019, 5, 21)};
        for (int key = 1; key <= 3; ++key)
            TESTDB_EXEC(insertOrderSql(key, dates[key - 1], QString::number(key), 1, QString(), columns,
                                       QStringLiteral(", ") + sums.at(key - 1)));
        // Listed as the dock's order: a date whose text sorts last and the least sums.
        TESTDB_EXEC(insertOrderSql(4, QDate(2018, 12, 30), "4", 1, QString(), columns, ", 0, 0"));
        OrderDock dock({QString(), QString(), QString(), QStringLiteral("4")});
        PanelOrderHead *head = dock.head;
        head->cmbList->setCurrentIndex(-1);
        QCOMPARE(dock.listKeys().join(QLatin1Char(',')), QStringLiteral("4,2,1,3"));
        dock.window->resize(1900, 1000);
        QHeaderView *header = head->tblReference->horizontalHeader();
        const auto clickHeader = [&]() {
            head->tblReference->scrollTo(head->tblReference->model()->index(0, column));
            const QPoint point(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                               header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        };
        clickHeader();
        QCOMPARE(dock.listKeys().join(QLatin1Char(',')), ascending);
        QCOMPARE(header->sortIndicatorSection(), column);
        clickHeader();
        QStringList descending = ascending.split(QLatin1Char(','));
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(dock.listKeys(), descending);
    }
};

VELMORA_TEST_MAIN(TestOrderList)
#include "tst_db_orderlist.moc"
