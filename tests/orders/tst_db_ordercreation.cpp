// The order-creation steps as every writer of new orders runs them (the regular-works
// generator of the order journal among them): key, number of the month, head and, for a
// request, its accepted status line, in one transaction that leaves nothing behind when
// a step fails.
#include "orderharness.h"

#include "orderstore.h"

using namespace OrderTest;

// Calls OrderStore::createOrder directly, with no order window, and reads the tables back by SQL.
// The expected keys and numbers follow from the rows that init() puts in before each test.
class TestOrderCreation : public QObject
{
    Q_OBJECT

private:
    // An empty client makes an order without a request, which also leaves the order time null; any
    // other client makes a request received at 08:30.
    static OrderHeadRecord record(const QString &client)
    {
        OrderHeadRecord r;
        r.orderDate = QDate(2019, 3, 14);
        r.houseCode = QStringLiteral("2");
        r.ukCode = QStringLiteral("1");
        r.client = client;
        r.orderTime = client.isEmpty() ? QString() : QStringLiteral("08:30");
        // The quotes and the %1 have to come back unchanged: steps() compares the whole comment,
        // so text substituted or cut on its way into the SQL would show.
        r.comment = QStringLiteral("Регулярные работы: '%1'");
        r.sumPlan = QStringLiteral("1500.25");
        return r;
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        // Order 4 holds number 7 in March 2019, so a new order of 14 March gets key 5 and number
        // 8.
        TESTDB_EXEC(insertOrderSql(4, QDate(2019, 3, 2), QStringLiteral("7"), 1));
        TESTDB_EXEC("INSERT INTO ZV_Orders_log (order_key, line_key, status_key) VALUES (4, 9, 30022);\n");
    }

    void cleanupTestCase() { TestDb::closeMain(); }

    void steps_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("statusLines");
        QTest::newRow("order without request") << QString() << QStringList{};
        // Line key 10 follows the seeded 9; date and time are the record's own, and the end date,
        // end time and worker stay empty.
        QTest::newRow("request") << QStringLiteral("Иванов") << QStringList{"10|30022|2019-03-14|08:30|||"};
    }

    void steps()
    {
        QFETCH(QString, client);
        QFETCH(QStringList, statusLines);
        QString key;
        QVERIFY(OrderStore::createOrder(nullptr, record(client), &key));
        QCOMPARE(key, QStringLiteral("5"));
        QCOMPARE(rows("SELECT order_key, cast(order_date as text), order_number, house_code, client, comment "
                      "FROM ZV_Orders WHERE order_key = 5"),
                 QStringList{QStringLiteral("5|2019-03-14|8|2|") + client + QStringLiteral("|Регулярные работы: '%1'")});
        QCOMPARE(rows("SELECT line_key, status_key, cast(date_start as text), time_start, date_end, time_end, "
                      "worker_key FROM ZV_Orders_log WHERE order_key = 5"),
                 statusLines);
    }

    void failedStepLeavesNothing()
    {
        if (TestDb::isPostgres()) {
            TESTDB_EXEC("CREATE FUNCTION refuse_line() RETURNS trigger AS $$\n"
                        "BEGIN RAISE EXCEPTION 'status line refused'; END;\n"
                        "$$ LANGUAGE plpgsql;\n"
                        "CREATE TRIGGER refuse_line BEFORE INSERT ON ZV_Orders_log FOR EACH ROW "
                        "EXECUTE FUNCTION refuse_line();\n");
        } else {
            // ABORT undoes just the refused insert and keeps the transaction open, so a head
            // stored earlier goes away only if createOrder rolls back.
            TESTDB_EXEC("CREATE TRIGGER refuse_line BEFORE INSERT ON ZV_Orders_log "
                        "BEGIN SELECT RAISE(ABORT, 'status line refused'); END;\n");
        }
        DialogAnswerer answerer;
        QString key;
        // The client must not be empty here: without a request no status line is inserted and the
        // trigger would never fire.
        QVERIFY(!OrderStore::createOrder(nullptr, record(QStringLiteral("Иванов")), &key));
        QCOMPARE(key, QString());
        QTRY_VERIFY(answerer.titles.contains(QStringLiteral("database error")));
        QCOMPARE(rows("SELECT order_key FROM ZV_Orders"), QStringList{"4"});
    }
};

VELMORA_TEST_MAIN(TestOrderCreation)
#include "tst_db_ordercreation.moc"
