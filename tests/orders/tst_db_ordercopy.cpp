// Copying an order in the order dock over a real database: the calendar window, the new
// head with the next number of the chosen month, the jobs and their materials under new
// consecutive keys pointing to the copies, a request's accepted line, and a failure that
// leaves nothing behind.
#include "orderharness.h"
#include "otherwriter.h"

#include "decimaltext.h"
#include "dlgcalendarr.h"
#include "panelcalendarr.h"

using namespace OrderTest;

namespace {

const QDate march(2019, 3, 12);
const QDate april(2019, 4, 20);

// Order 5 of March with two jobs (plan and fact rows 11 to 14) and three materials on
// the fact row of the first job; other orders' rows hold the largest keys so far.
QString orderWithJobsSql(const QString &client)
{
    QString sql = insertOrderSql(5, march, QStringLiteral("3"), 2, client,
                                 QStringLiteral(", plan_key, execute_date_start, execute_date_end, execute_time_start, "
                                                "sum_plan, sum_fact, comment, order_time"),
                                 QStringLiteral(", 8, '%1', '%2', '09:00', 1500.25, 1600, 'Копируемый', '20:54'")
                                     .arg(dbDate(march), dbDate(march.addDays(2))));
    sql += insertOrderSql(6, april, QStringLiteral("1"), 1);
    sql += QStringLiteral(
        "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, norm, norm_by, price, insurance, "
        "other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES "
        "(11, 5, 101, 0, 2.5, 1.2345678, 3.0864195, 250.00, 75.0000, 12.5000, 1042.5000, 300.0000, 1342.50, 1, 3.086419);\n"
        "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, norm, norm_by, price, insurance, "
        "other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES "
        "(12, 5, 101, 1, 3, 1.2345678, 3.7037034, 250.00, 75.0000, 12.5000, 1250.0000, 350.0000, 1600.00, 1, 3.703703);\n"
        "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full) VALUES (13, 5, 102, 0, 1, 157.75);\n"
        "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan, volume, sum_full) VALUES (14, 5, 102, 1, NULL, NULL);\n"
        "INSERT INTO ZV_Order_Lines (line_key, order_key, job_key, plan) VALUES (40, 6, 103, 0);\n"
        "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, "
        "measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES "
        "(21, 12, 501, 0.5, 1.25, 1.5, 5001, 125.0000, 150.0000, 100.0000, 100.0000, 'Смета №1');\n"
        "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, sum_fact) VALUES (22, 12, 502, 2, 120.5);\n"
        "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key) VALUES (23, 12, 999);\n"
        "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key) VALUES (60, 40, 503);\n"
        "INSERT INTO ZV_Orders_log (order_key, line_key, status_key, worker_key) VALUES (5, 70, 30024, 3);\n"
        // What the lines name: a copy names only records that are there.
        "INSERT INTO zv_jobs (job_key, job_name, job_name_full) VALUES (101, 'Замена стояка', 'Замена стояка');\n"
        "INSERT INTO zv_jobs (job_key, job_name, job_name_full) VALUES (102, 'Прочистка', 'Прочистка канализации');\n"
        "INSERT INTO zv_jobs (job_key, job_name, job_name_full) VALUES (103, 'Покраска', 'Покраска');\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) VALUES (501, 'Труба', 1050);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) VALUES (502, 'Муфта', 1050);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) VALUES (503, 'Краска', 1050);\n"
        "INSERT INTO zv_job_ticket_elements (element_key, element_name, element_type) VALUES (999, 'Хомут', 1050);\n"
        "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (1, 'Средства собственников');\n");
    return sql;
}

// "AND" conditions that the rows O and N hold the same value (or both none) in each column.
QString sameColumns(const QStringList &columns)
{
    QString conditions;
    for (const QString &c : columns)
        conditions += QStringLiteral("AND (N.%1 = O.%1 OR N.%1 IS NULL AND O.%1 IS NULL) ").arg(c);
    return conditions;
}

} // namespace

class TestOrderCopy : public QObject
{
    Q_OBJECT

private:
    // The dock on March with order 5 chosen; the copy is made through the calendar.
    static void copyTo(OrderDock &dock, const QDate &date)
    {
        dock.head->cmbList->select(QStringLiteral("5"));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("5"));
        const QWidgetList before = QApplication::topLevelWidgets();
        dock.head->actCopy->trigger();
        DlgCalendarr *calendar = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!before.contains(widget) && widget->isVisible())
                calendar = qobject_cast<DlgCalendarr *>(widget);
        }
        QVERIFY(calendar);
        QCOMPARE(calendar->windowTitle(), QStringLiteral("Дата нового наряда"));
        calendar->panel->DateChange(date);
        QApplication::processEvents();
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        userOkCode.clear();
        setCurrentPeriod(march);
        setAvailableDesktopWidth(1920);
    }

    void cleanup()
    {
        setAvailableDesktopWidth(0);
        TestDb::closeMain();
    }

    void copyWithJobsAndMaterials_data()
    {
        QTest::addColumn<QString>("client");
        QTest::newRow("order without request") << QString();
        QTest::newRow("request") << QStringLiteral("Иванов И. И.");
    }

    void copyWithJobsAndMaterials()
    {
        QFETCH(QString, client);
        const bool request = !client.isEmpty();
        TESTDB_EXEC(orderWithJobsSql(client));
        OrderDock dock;
        dock.head->cmbOrderType->select(request ? QStringLiteral("2") : QStringLiteral("1"));
        DialogAnswerer answerer;
        const QTime copiedFrom = QTime::currentTime();
        copyTo(dock, april);
        const QTime copiedTill = QTime::currentTime();
        QVERIFY2(answerer.titles.isEmpty(), qPrintable(answerer.texts.join(QLatin1Char('\n'))));

        // The new head: the next key, April's next number, no plan (the dock was opened
        // from the menu), its own date as the desired dates, no desired times, and the
        // time it was made (of either kind of order), not the copied order's 20:54.
        QCOMPARE(rows("SELECT order_key, cast(order_date as text), order_number, house_code, client, plan_key, "
                      "cast(execute_date_start as text), cast(execute_date_end as text), execute_time_start, "
                      "comment FROM ZV_Orders WHERE order_key = 7"),
                 QStringList{QStringLiteral("7|2019-04-20|2|2|%1||2019-04-20|2019-04-20||Копируемый").arg(client)});
        const QString madeAt = value("SELECT order_time FROM ZV_Orders WHERE order_key = 7").left(5);
        const QTime made = QTime::fromString(madeAt, QStringLiteral("HH:mm"));
        QVERIFY2(made.isValid() && made >= QTime(copiedFrom.hour(), copiedFrom.minute()) && made <= copiedTill,
                 qPrintable(madeAt));
        QVERIFY(compareNumbers(value("SELECT sum_plan FROM ZV_Orders WHERE order_key = 7"), QStringLiteral("="),
                               QStringLiteral("1500.25")));

        // Four lines under consecutive keys after the largest, in the order of the old keys.
        QCOMPARE(rows("SELECT line_key, order_key, job_key, plan FROM ZV_Order_Lines WHERE order_key = 7 ORDER BY 1"),
                 (QStringList{"41|7|101|0", "42|7|101|1", "43|7|102|0", "44|7|102|1"}));
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM ZV_Order_Lines O JOIN ZV_Order_Lines N "
                                     "ON N.line_key = O.line_key + 30 WHERE O.order_key = 5 AND N.order_key = 7 %1")
                          .arg(sameColumns({"job_key", "plan", "volume", "norm", "norm_by", "price", "insurance", "other",
                                            "sum_by_volume", "cost_materials", "sum_full", "source_key", "temp_by"}))),
                 QStringList{"4"});
        // Three materials of the first job's fact row, now on its copy.
        QCOMPARE(rows("SELECT order_job_line_key, line_key, element_key, substantiation FROM ZV_Order_Job_Lines "
                      "WHERE order_job_line_key > 60 ORDER BY 1"),
                 (QStringList{"61|42|501|Смета №1", "62|42|502|", "63|42|999|"}));
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM ZV_Order_Job_Lines O JOIN ZV_Order_Job_Lines N "
                                     "ON N.order_job_line_key = O.order_job_line_key + 40 WHERE O.line_key = 12 %1")
                          .arg(sameColumns({"element_key", "norm", "norm_by_plan", "norm_by_fact", "measure_key",
                                            "sum_plan", "sum_fact", "price_plan", "price_fact", "substantiation"}))),
                 QStringList{"3"});

        // The status log is not copied; a request gets its accepted line.
        QCOMPARE(rows("SELECT status_key, cast(date_start as text), time_start FROM ZV_Orders_log WHERE order_key = 7"),
                 request ? QStringList{QStringLiteral("30022|2019-04-20|") + madeAt} : QStringList{});

        // The list moved to April with the copy chosen and on the form.
        QCOMPARE(dock.head->pnlPeriod->periodText(), QStringLiteral("201904"));
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("7"));
        QCOMPARE(dock.head->edOrderNumber->text(), QStringLiteral("2"));
        QVERIFY(dock.dock->tabs->isTabEnabled(1));
        QCOMPARE(dock.dock->tabs->currentIndex(), 0);
    }

    void failedCopyLeavesNoTrace()
    {
        TESTDB_EXEC(orderWithJobsSql(QString()));
        // One job line of the order is refused by the database.
        if (TestDb::isPostgres()) {
            TESTDB_EXEC("CREATE FUNCTION refuse_element() RETURNS trigger AS $$\n"
                        "BEGIN IF NEW.element_key = 999 THEN RAISE EXCEPTION 'element refused'; END IF; RETURN NEW; END;\n"
                        "$$ LANGUAGE plpgsql;\n"
                        "CREATE TRIGGER refuse_element BEFORE INSERT ON ZV_Order_Job_Lines FOR EACH ROW "
                        "EXECUTE FUNCTION refuse_element();\n");
        } else {
            TESTDB_EXEC("CREATE TRIGGER refuse_element BEFORE INSERT ON ZV_Order_Job_Lines WHEN NEW.element_key = 999 "
                        "BEGIN SELECT RAISE(ABORT, 'element refused'); END;\n");
        }
        const QStringList orders = rows("SELECT order_key FROM ZV_Orders ORDER BY 1");
        const QStringList lines = rows("SELECT line_key FROM ZV_Order_Lines ORDER BY 1");
        const QStringList jobLines = rows("SELECT order_job_line_key FROM ZV_Order_Job_Lines ORDER BY 1");
        OrderDock dock;
        DialogAnswerer answerer;
        copyTo(dock, april);
        QTRY_VERIFY(answerer.titles.contains(QStringLiteral("database error")));
        QVERIFY(answerer.texts.join(QLatin1Char('\n')).contains(QStringLiteral("element refused")));
        QCOMPARE(rows("SELECT order_key FROM ZV_Orders ORDER BY 1"), orders);
        QCOMPARE(rows("SELECT line_key FROM ZV_Order_Lines ORDER BY 1"), lines);
        QCOMPARE(rows("SELECT order_job_line_key FROM ZV_Order_Job_Lines ORDER BY 1"), jobLines);
        // The copied order is on the form again, as stored.
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("5"));
        QCOMPARE(dock.head->orderDateText(), QStringLiteral("12.03.2019"));
        QCOMPARE(dock.head->edOrderNumber->text(), QStringLiteral("3"));
        QCOMPARE(dock.head->pnlPeriod->periodText(), QStringLiteral("201903"));
    }

    // A job, a payment source or a material that the copied lines name, deleted by the
    // other user before the copy or at the same moment (committed while the copy waits):
    // the copy is refused naming it, and nothing of it is stored.
    void copyNamingADeletedRecordIsRefused_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("sameMoment");
        QTest::addColumn<QString>("named");
        QTest::newRow("job, at the same moment") << "DELETE FROM zv_jobs WHERE job_key = 102" << true
                                                 << "работу с кодом 102";
        QTest::newRow("payment source, before") << "DELETE FROM zv_payment_sources WHERE source_key = 1" << false
                                                << "источник средств оплаты с кодом 1";
        QTest::newRow("material, at the same moment")
            << "DELETE FROM zv_job_ticket_elements WHERE element_key = 502" << true << "ресурс с кодом 502";
    }

    void copyNamingADeletedRecordIsRefused()
    {
        QFETCH(QString, deletion);
        QFETCH(bool, sameMoment);
        QFETCH(QString, named);
        TESTDB_EXEC(orderWithJobsSql(QString()));
        const QString stored = QStringLiteral(
            "SELECT 'O', order_key FROM ZV_Orders UNION ALL SELECT 'L', line_key FROM ZV_Order_Lines UNION ALL "
            "SELECT 'J', order_job_line_key FROM ZV_Order_Job_Lines ORDER BY 1, 2");
        const QStringList before = rows(stored);
        OrderDock dock;
        QString error;
        DialogAnswerer answerer;
        QVERIFY2(actWhileOtherWrites(deletion, sameMoment, [&] { copyTo(dock, april); }, &error), qPrintable(error));
        QTRY_COMPARE(answerer.texts,
                     QStringList{QStringLiteral("Запись не сохранена: другой пользователь удалил %1. Обновите список "
                                                "и выберите другое значение.")
                                     .arg(named)});
        QCOMPARE(rows(stored), before);
        QCOMPARE(dock.head->cmbList->currentCode(), QStringLiteral("5"));
    }

    void copyWithoutAnOrderRefused()
    {
        TESTDB_EXEC(orderWithJobsSql(QString()));
        OrderDock dock;
        QCOMPARE(dock.head->cmbList->currentCode(), QString());
        DialogAnswerer answerer;
        const QWidgetList before = QApplication::topLevelWidgets();
        dock.head->actCopy->trigger();
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Ошибка")});
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Не выбран наряд-заказ")});
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(before.contains(widget) || !qobject_cast<DlgCalendarr *>(widget));
        QCOMPARE(value("SELECT count(*) FROM ZV_Orders"), QStringLiteral("2"));
    }
};

VELMORA_TEST_MAIN(TestOrderCopy)
#include "tst_db_ordercopy.moc"
