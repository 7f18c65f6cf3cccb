// "Ok" of the regular works: one work order per month of the period with the planned sum
// shared out, the plan and fact lines of the job costed at each order date, and the
// refusals that leave the database as it was.
#include "regularworkharness.h"
#include "journalfixtures.h"

#include "cutsession.h"

#include "panelactssummarity.h"
#include "panelorderlog.h"

using namespace RegularWorkTest;

namespace {

// The generated heads: date, number, plan and fact sums, execution dates, then the
// attributes of the series and the client (none).
const char *const headsSql =
    "SELECT cast(order_date as text), order_number, sum_plan, sum_fact, cast(execute_date_start as text), "
    "cast(execute_date_end as text), house_code, UK_code, ServiseFirm_code, call_reason, service_code, "
    "expenditure_code, client FROM ZV_Orders WHERE order_key <> 50 ORDER BY order_date";

// The rows come in order of date and then of line_key, so the expected lists hold a month's plan
// line (0) ahead of its fact line (1) because the plan line gets the smaller key. The last column,
// cost_materials, is empty for the generated lines, which is why the expected strings end in a
// bare "|".
const char *const linesSql =
    "SELECT substr(cast(O.order_date as text), 1, 7), L.plan, L.job_key, L.volume, L.norm, L.norm_by, L.price, "
    "L.insurance, L.other, L.sum_by_volume, L.sum_full, L.temp_by, L.cost_materials FROM ZV_Order_Lines L "
    "JOIN ZV_Orders O ON O.order_key = L.order_key ORDER BY O.order_date, L.line_key";

// The last seven columns of headsSql: house 1, UK 1, firm 2, call reason 5, service 1, expenditure
// 1 and an empty client. They have to match what the form holds after fill(), and their order has
// to follow the SELECT.
const QString seriesTail = QStringLiteral("|1|1|2|5|1|1|");

// Builds the full expected rows of headsSql from "date|number|sum". The sum stands for both the
// plan and the fact sum, and the date for the order date and both execution dates:
// "2013-03-01|51|100" becomes "2013-03-01|51|100|100|2013-03-01|2013-03-01" plus seriesTail. The
// result goes through amounts(), as the database rows do, so that figures written differently
// compare equal.
QStringList heads(const QStringList &dateNumberSum)
{
    QStringList rows;
    for (const QString &row : dateNumberSum) {
        const QStringList parts = row.split(QLatin1Char('|'));
        rows << QStringList{parts.at(0), parts.at(1), parts.at(2), parts.at(2), parts.at(0), parts.at(0)}.join(
                    QLatin1Char('|'))
                    + seriesTail;
    }
    return amounts(rows);
}

} // namespace

// Each test fills a fresh form, presses "Ok" and compares the stored rows, the list of the dock
// and the messages with what is expected. The tests share the form, the main database and the
// current accounting period, which init() and cleanup() set up and take down around each data row.
class TestRegularWorkGeneration : public QObject
{
    Q_OBJECT

private:
    // Null between tests: a test creates it after init() has set the period, and cleanup() deletes
    // it.
    std::unique_ptr<RegularWorkForm> form;

    // Leaves out order 50, the other house's order that init() inserts, so 0 means that the run
    // under test wrote no order.
    int orderCount() { return TestDb::rows("SELECT order_key FROM ZV_Orders WHERE order_key <> 50").size(); }

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so counts such as
    // "3 orders after the run" start from the fixture with order 50 alone.
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        // Another house's order of March 2013: the series' March order continues its number.
        TESTDB_EXEC(insertOrderSql(50, QDate(2013, 3, 4), 2));
        // The form takes its default period from these globals, so they must be set before it is
        // constructed. February 2013 gives March to December 2013; a test that needs another month
        // changes it first, as generation() does.
        currentYear = QStringLiteral("2013");
        currentMonth = QStringLiteral("2");
    }

    // Runs after failed tests too: a QCOMPARE that fails returns from the test function at once,
    // so the form cannot be left for the test's own last lines to delete. It also goes before
    // cleanupTestCase() closes the database.
    void cleanup() { form.reset(); }

    void cleanupTestCase() { TestDb::closeMain(); }

    // Each row is either a run that makes orders (refusal empty) or a refused one (orders empty).
    // The expected dates are the first weekday of the month: 1 December 2013 is a Sunday, so the
    // order is dated the 2nd; 1 February 2014 is a Saturday, so the 3rd. Public holidays are not
    // skipped, as 1 January 2014 shows. Numbers start at 1 in each month, and March 2013 goes on
    // from order 50 with 51.
    void generation_data()
    {
        // The columns must be filled in this order and with these types in each row below, and
        // generation() fetches them by these names.
        QTest::addColumn<QString>("accountingMonth");
        QTest::addColumn<QStringList>("period");  // start year, month, end year, month; empty: the default
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("refusal");     // the message text; empty: orders are made
        QTest::addColumn<QString>("focused");     // the field that has the focus after a refusal
        QTest::addColumn<QStringList>("orders");  // date|number|month sum

        QTest::newRow("March to May")
            << "2" << QStringList{"2013", "3", "2013", "5"} << "300" << QString() << QString()
            << QStringList{"2013-03-01|51|100", "2013-04-01|1|100", "2013-05-01|1|100"};
        // The period is counted in months over the year end: November to February is 4 months, and
        // 300 / 4 = 75 each.
        QTest::newRow("across the year end")
            << "2" << QStringList{"2013", "11", "2014", "2"} << "300" << QString() << QString()
            << QStringList{"2013-11-01|1|75", "2013-12-02|1|75", "2014-01-01|1|75", "2014-02-03|1|75"};
        // The months' sums are kopecks that add up to the sum typed: the kopecks left over
        // by the even shares go to the first months.
        QTest::newRow("sum not dividing evenly: the first months take the kopecks left over")
            << "2" << QStringList{"2013", "3", "2013", "5"} << "200" << QString() << QString()
            << QStringList{"2013-03-01|51|66.67", "2013-04-01|1|66.67", "2013-05-01|1|66.66"};
        // In kopecks: 1 000 001 = 3 × 333 333 + 2, so the first two months get 3333.34 and the
        // third 3333.33.
        QTest::newRow("two kopecks left over")
            << "2" << QStringList{"2013", "3", "2013", "5"} << "10000.01" << QString() << QString()
            << QStringList{"2013-03-01|51|3333.34", "2013-04-01|1|3333.34", "2013-05-01|1|3333.33"};
        // 100 000 kopecks = 3 × 33 333 + 1, so the first month alone takes one more.
        QTest::newRow("a thousand over three months")
            << "2" << QStringList{"2013", "3", "2013", "5"} << "1000" << QString() << QString()
            << QStringList{"2013-03-01|51|333.34", "2013-04-01|1|333.33", "2013-05-01|1|333.33"};
        // The empty period leaves the form's own default in place: the month after the accounting
        // month up to December, ten months here, so 1000 gives 100 each.
        QTest::newRow("default after February: March to December")
            << "2" << QStringList{} << "1000" << QString() << QString()
            << QStringList{"2013-03-01|51|100", "2013-04-01|1|100", "2013-05-01|1|100", "2013-06-03|1|100",
                           "2013-07-01|1|100", "2013-08-01|1|100", "2013-09-02|1|100", "2013-10-01|1|100",
                           "2013-11-01|1|100", "2013-12-02|1|100"};
        // After December there is no month left in the year, so the default moves on to January to
        // December of the next one: twelve months of 300 / 12 = 25. With no order of 2014 in the
        // fixture, each month is numbered from 1.
        QTest::newRow("default after December: the next year")
            << "12" << QStringList{} << "300" << QString() << QString()
            << QStringList{"2014-01-01|1|25", "2014-02-03|1|25", "2014-03-03|1|25", "2014-04-01|1|25",
                           "2014-05-01|1|25", "2014-06-02|1|25", "2014-07-01|1|25", "2014-08-01|1|25",
                           "2014-09-01|1|25", "2014-10-01|1|25", "2014-11-03|1|25", "2014-12-01|1|25"};
        // In this and the next rows one part of the period is bad while the sum is good, so the
        // message and the focused field can come from that part alone.
        QTest::newRow("no start month")
            << "2" << QStringList{"2013", "", "2013", "5"} << "300" << "Выберите месяц" << "startMonth" << QStringList{};
        QTest::newRow("no end month")
            << "2" << QStringList{"2013", "3", "2013", ""} << "300" << "Выберите месяц" << "endMonth" << QStringList{};
        QTest::newRow("two-digit year")
            << "2" << QStringList{"20", "3", "2013", "5"} << "300" << "Введите год" << "startYear" << QStringList{};
        QTest::newRow("empty end year")
            << "2" << QStringList{"2013", "3", "", "5"} << "300" << "Введите год" << "endYear" << QStringList{};
        // Both ends are valid by themselves, and the comparison of the two fails: November 2013 is
        // after February 2013. The focus then goes to the year of the end period, not to its
        // month.
        QTest::newRow("end before start")
            << "2" << QStringList{"2013", "11", "2013", "2"} << "300"
            << "Начальный период должен быть раньше конечного!" << "endYear" << QStringList{};
    }

    void generation()
    {
        QFETCH(QString, accountingMonth);
        QFETCH(QStringList, period);
        QFETCH(QString, sum);
        QFETCH(QString, refusal);
        QFETCH(QString, focused);
        QFETCH(QStringList, orders);
        // Has to come before the form is constructed, or the default period would still follow the
        // February set by init().
        currentMonth = accountingMonth;
        form.reset(new RegularWorkForm);
        // Calling setPeriod() for an empty list would overwrite the default that the two "default"
        // rows check, and at(0) on an empty list is out of range.
        if (!period.isEmpty())
            form->setPeriod(period.at(0), period.at(1), period.at(2), period.at(3));
        // The job is left empty on purpose: this test is about the heads, so no lines are to be
        // written, which the count of ZV_Order_Lines checks below.
        form->fill(QStringLiteral("1"), QString(), QStringLiteral("1"), sum);

        // Has to be alive before "Ok" is pressed, as it collects the titles and texts of the
        // messages shown during the run. An empty list afterwards means that the run had nothing
        // to tell.
        DialogAnswerer answerer;
        form->ok();
        if (refusal.isEmpty()) {
            QCOMPARE(answerer.titles, QStringList());
            QCOMPARE(TestDb::rows("SELECT count(*) FROM ZV_Order_Lines"), QStringList{"0"});
            QCOMPARE(amounts(TestDb::rows(headsSql)), heads(orders));
            // The list shows the series just made.
            QCOMPARE(form->listKeys().size(), orders.size());
            return;
        }
        // QTRY_COMPARE polls until the value fits or the time runs out, so the message may also
        // come after ok() has returned. Once it is there, the text and the order count can be
        // compared directly.
        QTRY_COMPARE(answerer.titles, QStringList{"Ошибка выбора периода"});
        QCOMPARE(answerer.texts, QStringList{refusal});
        QCOMPARE(orderCount(), 0);
        // The data rows name the field by a string because generation_data() runs before any form
        // exists; here the name is turned into the widget of the present form.
        const QMap<QString, QWidget *> fields = {
            {QStringLiteral("startYear"), form->panel->pnlPeriodStart->edYear},
            {QStringLiteral("startMonth"), form->panel->pnlPeriodStart->cmbMonth},
            {QStringLiteral("endYear"), form->panel->pnlPeriodEnd->edYear},
            {QStringLiteral("endMonth"), form->panel->pnlPeriodEnd->cmbMonth},
        };
        QTRY_VERIFY(RegularWorkForm::holdsFocus(fields.value(focused)));
    }

    // The price is the month's sum divided by the labour time and by 1 plus the surcharge rates.
    // For job 101 the labour time is 0.5 × 10 = 5; with plan rates 0.30 and 0.15 the price is 100
    // / (5 × 1.45) = 13.7931, insurance 0.30 of it = 4.1379 and other 0.15 = 2.069. The fact line
    // has rates of its own, 0.31 and 0.20: 100 / (5 × 1.51) = 13.245.
    void lines_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("executionTime");
        // "4" adds April, whose order is dated 01.04.2013, the very day on which the plan's old
        // insurance rate ends. The end date is therefore not part of the old rate: April is costed
        // at 0.302, 100 / (5 × 1.452) = 13.7741, and the fact line, whose rates do not change,
        // repeats March.
        QTest::addColumn<QString>("endMonth");   // from March 2013, 100 a month
        // "sums" stands for two columns, sum_by_volume and sum_full, both 100 here. The strings
        // must follow the column order of linesSql.
        QTest::addColumn<QStringList>("lines");  // month|plan|job|volume|norm|norm_by|price|insurance|other|sums|temp_by

        QTest::newRow("without a job: heads only") << "" << "" << "3" << QStringList{};
        // No execution coefficient named: the norm stays 0.5, though "стесн" 1.15 is valid.
        QTest::newRow("labour time is norm times volume")
            << "101" << "" << "3"
            << QStringList{"2013-03|0|101|10|0.5|5|13.7931|4.1379|2.069|100|100|5|",
                           "2013-03|1|101|10|0.5|5|13.245|4.106|2.649|100|100|5|"};
        // The typed time replaces norm times volume in norm_by and temp_by, while the norm stays
        // 0.5. The price follows the typed time: 100 / (7.5 × 1.45) = 9.1954 for the plan and 100
        // / (7.5 × 1.51) = 8.83 for the fact.
        QTest::newRow("typed execution time")
            << "101" << "7.5" << "3"
            << QStringList{"2013-03|0|101|10|0.5|7.5|9.1954|2.7586|1.3793|100|100|7.5|",
                           "2013-03|1|101|10|0.5|7.5|8.83|2.7373|1.766|100|100|7.5|"};
        // A norm of 0 gives a labour time of 0, which cannot be divided by. It is left out of the
        // formula, so the price is 100 / 1.45 = 68.9655 for the plan and 100 / 1.51 = 66.2252 for
        // the fact, and the time is stored as 0.
        QTest::newRow("labour time 0: the sum over the surcharges")
            << "103" << "" << "3"
            << QStringList{"2013-03|0|103|10|0|0|68.9655|20.6897|10.3448|100|100|0|",
                           "2013-03|1|103|10|0|0|66.2252|20.5298|13.245|100|100|0|"};
        // The stored norm, 2.3, already includes the coefficient, and the labour time is worked
        // out from it: 2.3 × 10 = 23. The plan price is then 100 / (23 × 1.45) = 2.9985.
        QTest::newRow("execution coefficient of the job")
            << "102" << "" << "3"
            << QStringList{"2013-03|0|102|10|2.3|23|2.9985|0.8996|0.4498|100|100|23|",
                           "2013-03|1|102|10|2.3|23|2.8794|0.8926|0.5759|100|100|23|"};
        // The plan's insurance of March ends on 01.04.2013; April takes the next one.
        QTest::newRow("coefficients valid at the order date")
            << "101" << "" << "4"
            << QStringList{"2013-03|0|101|10|0.5|5|13.7931|4.1379|2.069|100|100|5|",
                           "2013-03|1|101|10|0.5|5|13.245|4.106|2.649|100|100|5|",
                           "2013-04|0|101|10|0.5|5|13.7741|4.1598|2.0661|100|100|5|",
                           "2013-04|1|101|10|0.5|5|13.245|4.106|2.649|100|100|5|"};
    }

    void lines()
    {
        QFETCH(QString, job);
        QFETCH(QString, executionTime);
        QFETCH(QString, endMonth);
        QFETCH(QStringList, lines);
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), endMonth);
        // The period starts in March, so end month 3 is one month and 4 is two.
        const int months = endMonth.toInt() - 2;
        // The sum grows with the number of months so that each gets exactly 100, the figure on
        // which the expected prices rest.
        form->fill(QStringLiteral("1"), job, QStringLiteral("10"), QString::number(100 * months));
        // Typed after fill(), so that the row tests the user's figure against the one worked out
        // from norm and volume, 7.5 against 5. In the other rows the field is not touched.
        if (!executionTime.isEmpty())
            RegularWorkForm::type(form->panel->edExecutionTime, executionTime);
        DialogAnswerer answerer;
        form->ok();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderCount(), months);
        // Six decimals are compared although the expected figures have at most four: this shows
        // that prices are stored rounded. 100 / 7.25 is 13.793103..., and a value kept unrounded
        // would differ from 13.793100.
        QCOMPARE(amounts(TestDb::rows(linesSql), 6), amounts(lines, 6));
    }

    // Key 100 is a group in the tree of jobs. House, volume, sum and period are good, so the
    // refusal can come from the job alone, and no heads may be written before it is found.
    void jobGroupIsRefused()
    {
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        form->fill(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("300"));
        DialogAnswerer answerer;
        form->ok();
        QTRY_COMPARE(answerer.titles, QStringList{"Ошибка выбора работы"});
        QCOMPARE(answerer.texts, QStringList{"Выбрана группа работ. Выберите работу внутри группы"});
        QCOMPARE(orderCount(), 0);
    }

    // The first column is a name that requiredInputs() turns into a field; a new name needs a
    // branch there, or it falls into the last one, the planned sum.
    void requiredInputs_data()
    {
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("message");
        QTest::newRow("house") << "house" << "Выберите дом";
        QTest::newRow("management company") << "uk" << "Выберите управляющую компанию";
        QTest::newRow("call reason") << "reason" << "Выберите причину вызова";
        QTest::newRow("volume") << "volume" << "Введите объем работ";
        QTest::newRow("planned sum") << "sum" << "Введите сумму";
    }

    // Fills a form that would be accepted, empties one field and expects the message for that
    // field, the focus in it and no orders. Starting from a good form ensures that no other
    // missing input is reported first.
    void requiredInputs()
    {
        QFETCH(QString, empty);
        QFETCH(QString, message);
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("300"));
        PanelRegularWork *panel = form->panel;
        QWidget *field = nullptr;
        // The comma operator keeps the emptying and the choice of the field in one statement, so
        // that each branch remembers the widget whose focus is checked below.
        if (empty == QLatin1String("house"))
            panel->cmbHouse->select(QString()), field = panel->cmbHouse;
        else if (empty == QLatin1String("uk"))
            panel->cmbUK->select(QString()), field = panel->cmbUK;
        else if (empty == QLatin1String("reason"))
            panel->cmbCallReason->select(QString()), field = panel->cmbCallReason;
        else if (empty == QLatin1String("volume"))
            RegularWorkForm::type(panel->edVolume, QString()), field = panel->edVolume;
        else
            RegularWorkForm::type(panel->edSumPlan, QString()), field = panel->edSumPlan;
        DialogAnswerer answerer;
        form->ok();
        QTRY_COMPARE(answerer.titles, QStringList{"Не введено обязательное поле"});
        QCOMPARE(answerer.texts, QStringList{message});
        QTRY_VERIFY(RegularWorkForm::holdsFocus(field));
        QCOMPARE(orderCount(), 0);
    }

    // A second "Ok" on a series issued whole writes nothing and says so.
    void secondOkSaysTheSeriesIsIssued()
    {
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("300"));
        DialogAnswerer answerer;
        form->ok();
        // The keys are kept, not just the number of lines: a second run that deleted the series
        // and wrote it anew would have the same count but could not pass unnoticed if it gave out
        // new keys.
        const QStringList first = TestDb::rows("SELECT order_key, line_key FROM ZV_Order_Lines ORDER BY line_key");
        QCOMPARE(first.size(), 6);
        QCOMPARE(form->listKeys().size(), 3);
        QCOMPARE(answerer.titles, QStringList());
        // The form is not touched between the two runs, and the same answerer goes on collecting:
        // it was empty after the first "Ok", so the one title found below belongs to the second.
        form->ok();
        QCOMPARE(TestDb::rows("SELECT order_key, line_key FROM ZV_Order_Lines ORDER BY line_key"), first);
        QCOMPARE(orderCount(), 3);
        QCOMPARE(answerer.titles, QStringList{"Наряды для регулярных работ"});
        QCOMPARE(answerer.texts, QStringList{"Все месяцы периода уже выписаны: новых наряд-заказов нет.\n"
                                             "Уже выписаны: март 2013 (№ 51 от 01.03.2013), апрель 2013 (№ 1 от "
                                             "01.04.2013), май 2013 (№ 1 от 01.05.2013)."});
    }

    // A run over many months issued before names how many and the first of them: the
    // message stays a few lines high whatever the period (every month is in its details).
    void manyMonthsIssuedBeforeAreCounted()
    {
        form.reset(new RegularWorkForm);
        // January 2013 to December 2014 is 24 months, and 2400 gives 100 each.
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("1"), QStringLiteral("2014"), QStringLiteral("12"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("2400"));
        DialogAnswerer answerer;
        form->ok();
        QCOMPARE(orderCount(), 24);
        QCOMPARE(answerer.titles, QStringList());
        form->ok();
        QCOMPARE(orderCount(), 24);
        QCOMPARE(answerer.texts.size(), 1);
        const QString text = answerer.texts.first();
        QVERIFY2(text.startsWith(QStringLiteral("Все месяцы периода уже выписаны: новых наряд-заказов нет.\n"
                                                "Уже выписаны: январь 2013 (№ ")),
                 qPrintable(text));
        // Six months are named, January to June 2013, and the rest are counted: 24 - 6 = 18. July
        // must therefore be absent, and the text ends with "18" and the total of 24.
        QVERIFY2(text.contains(QStringLiteral("июнь 2013 (№ ")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("июль 2013")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" и ещё 18 (всего 24; полный список — в подробностях).")),
                 qPrintable(text));
    }

    // A series is its house, its attributes and its job: a run of another job, or with an
    // attribute left empty where the first run had one (or the other way round), issues
    // every month of its own; only the same series finds its months issued.
    void seriesIsHouseAttributesAndJob_data()
    {
        QTest::addColumn<QString>("firstJob");
        QTest::addColumn<QString>("firstExpenditure");
        QTest::addColumn<QString>("secondJob");
        QTest::addColumn<QString>("secondExpenditure");
        // The orders that the second run adds to the first run's 3: none if it is the same series,
        // a full set of 3 if it is another.
        QTest::addColumn<int>("added");
        QTest::newRow("the same series") << "101" << "1" << "101" << "1" << 0;
        QTest::newRow("another job, the same attributes") << "101" << "1" << "102" << "1" << 3;
        QTest::newRow("an empty attribute against a filled one") << "101" << "1" << "101" << "" << 3;
        QTest::newRow("a filled attribute against an empty one") << "101" << "" << "101" << "1" << 3;
        QTest::newRow("no job against a job") << "101" << "1" << "" << "1" << 3;
        QTest::newRow("a job against no job") << "" << "1" << "101" << "1" << 3;
    }

    // Runs the form twice with the period, house, volume and sum left alone and the expenditure
    // item and job changed in between. A repeated series must be reported as issued; a different
    // one must be issued without any message.
    void seriesIsHouseAttributesAndJob()
    {
        QFETCH(QString, firstJob);
        QFETCH(QString, firstExpenditure);
        QFETCH(QString, secondJob);
        QFETCH(QString, secondExpenditure);
        QFETCH(int, added);
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        form->fill(QStringLiteral("1"), firstJob, QStringLiteral("10"), QStringLiteral("300"));
        // fill() leaves the expenditure item at 1, so the choice of the data row has to come after
        // it.
        form->panel->cmbExpenditure->select(firstExpenditure);
        DialogAnswerer answerer;
        form->ok();
        QCOMPARE(orderCount(), 3);
        form->panel->cmbExpenditure->select(secondExpenditure);
        form->panel->pnlJob->setKey(secondJob);
        form->ok();
        // The query below then looks for months with two orders of one series. An empty
        // expenditure item or a missing job counts as 0, so "no job" and job 101 are separate
        // groups; the job is read from the lines, where plan and fact carry the same one.
        QCOMPARE(orderCount(), 3 + added);
        // Each series has one order a month.
        QCOMPARE(TestDb::rows("SELECT count(*) FROM ZV_Orders WHERE order_key <> 50 GROUP BY substr(cast(order_date "
                              "as text), 1, 7), coalesce(expenditure_code, 0), coalesce((SELECT max(job_key) FROM "
                              "ZV_Order_Lines L WHERE L.order_key = ZV_Orders.order_key), 0) HAVING count(*) > 1"),
                 QStringList());
        if (added == 0) {
            QCOMPARE(answerer.texts.size(), 1);
            QVERIFY2(answerer.texts.first().startsWith(QStringLiteral("Все месяцы периода уже выписаны")),
                     qPrintable(answerer.texts.first()));
        } else {
            QCOMPARE(answerer.texts, QStringList());
        }
    }

    // Bad figures are refused on "Ok" naming the field and its range; nothing is written.
    void badFiguresAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The edit itself takes negative numbers (its range begins at -999 999,9999), so the rule
        // "greater than 0" is applied on "Ok" and has a message of its own.
        QTest::newRow("negative volume") << "volume" << "-5" << "Объем работ: введите число больше 0 и не больше 999 999,9999.";
        QTest::newRow("zero volume") << "volume" << "0" << "Объем работ: введите число больше 0 и не больше 999 999,9999.";
        QTest::newRow("negative sum") << "sum" << "-300" << "Сумма по плану, руб: введите число больше 0 и не больше 99 999 999,99.";
        // A typed time of 0 is refused, although job 103 in lines_data() is issued with a labour
        // time of 0: there the zero comes from the job's norm and not from the user.
        QTest::newRow("zero time") << "time" << "0" << "Время выполнения, ч: введите число больше 0 и не больше 999 999,9999.";
    }

    void badFiguresAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("300"));
        PanelRegularWork *panel = form->panel;
        // Any name other than "volume" and "sum" means the execution time, so a new data row for
        // another field needs a branch here.
        QDoubleEdit *edit = field == QLatin1String("volume") ? panel->edVolume
                            : field == QLatin1String("sum")  ? panel->edSumPlan
                                                              : panel->edExecutionTime;
        RegularWorkForm::type(edit, typed);
        DialogAnswerer answerer;
        form->ok();
        QTRY_COMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(orderCount(), 0);
        QTRY_VERIFY(RegularWorkForm::holdsFocus(edit));
    }

    // The largest figures the fields name in their ranges, typed with a full stop or with
    // the thousands grouped, are stored whole: no separator takes the room of a digit.
    void largestFiguresAreStoredWhole()
    {
        form.reset(new RegularWorkForm);
        // One month, so the largest sum is not shared out and has to arrive in the order as it was
        // typed.
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("3"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("999999.9999"),
                   QStringLiteral("99 999 999,99"));
        RegularWorkForm::type(form->panel->edExecutionTime, QStringLiteral("999 999,9999"));
        DialogAnswerer answerer;
        // The sum is then compared with two decimals and the volume and time with four, the
        // precision of each field's range. DISTINCT giving one row shows that the plan and the
        // fact line hold the same volume and time.
        form->ok();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(amounts(TestDb::rows("SELECT sum_plan FROM ZV_Orders WHERE order_key <> 50"), 2),
                 QStringList{"99999999.99"});
        QCOMPARE(amounts(TestDb::rows("SELECT DISTINCT volume, temp_by FROM ZV_Order_Lines")),
                 QStringList{"999999.9999|999999.9999"});
    }

    // A figure beyond a field's range stays as typed and is refused when the field is left,
    // naming the figure and the range; "Ok" issues nothing.
    void figureBeyondTheRangeIsRefusedAsTyped()
    {
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("3"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("100"));
        // Created before the typing, unlike in badFiguresAreRefused(): here the message appears
        // when the field is left, before "Ok" is pressed.
        DialogAnswerer answerer;
        RegularWorkForm::type(form->panel->edVolume, QStringLiteral("1 000 000"));
        QTRY_COMPARE(answerer.texts, QStringList{"«1 000 000» не помещается в поле. Введите число в диапазоне "
                                                 "от -999 999,9999 до 999 999,9999"});
        QTRY_VERIFY(RegularWorkForm::holdsFocus(form->panel->edVolume));
        QCOMPARE(form->panel->edVolume->text(), QStringLiteral("1 000 000"));
        // "Ok" clicked from the field: leaving it is refused again, and nothing is issued.
        QApplication::setActiveWindow(form->window.get());
        // A widget has the application's focus only while its window is active, so the window is
        // activated and the focus awaited before the click. Without this the click would not take
        // the focus from the edit, and the check on leaving would not be tested.
        QTRY_COMPARE(QApplication::focusWidget(), form->panel->edVolume);
        // A real mouse click rather than form->ok(): it moves the focus from the edit to the
        // button, and that is what sets off the second refusal.
        QTest::mouseClick(form->panel->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        QTRY_COMPARE(answerer.texts.size(), 2);
        QCOMPARE(answerer.texts.last(), answerer.texts.first());
        QCOMPARE(orderCount(), 0);
        QCOMPARE(form->panel->edVolume->text(), QStringLiteral("1 000 000"));
        // Corrected, the next click is an "Ok" as any other.
        QApplication::setActiveWindow(form->window.get());
        QTRY_COMPARE(QApplication::focusWidget(), form->panel->edVolume);
        // The refused text is still in the field, so it is selected for the new figure to replace
        // it instead of being added to it.
        form->panel->edVolume->selectAll();
        typeText(form->panel->edVolume, QStringLiteral("999 999"));
        QTest::mouseClick(form->panel->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        // Still the two messages from before: leaving the corrected field and issuing the order
        // added none.
        QCOMPARE(answerer.texts.size(), 2);
        QCOMPARE(orderCount(), 1);
        QCOMPARE(amounts(TestDb::rows("SELECT DISTINCT volume FROM ZV_Order_Lines")), QStringList{"999999.0000"});
    }

    // An hour price the run works out beyond what SQLite keeps (99 999 999,99 over 0,0001
    // hour and the surcharges 1,45: 689 655 172 344,8276, sixteen digits): PostgreSQL stores it
    // whole; SQLite, which would round it, issues no order, naming the figure, and a time that
    // gives a price of fifteen digits then issues the month with it.
    void hourPriceOfSixteenDigits()
    {
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("3"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("99999999.99"));
        // The labour time becomes 0.0001, and the plan price 99 999 999.99 / (0.0001 × 1.45) = 689
        // 655 172 344.8276.
        RegularWorkForm::type(form->panel->edExecutionTime, QStringLiteral("0.0001"));
        // Only the plan line is read: the fact line has other surcharges, 1.51 in all, and so
        // another price.
        const QString planPrice = QStringLiteral("SELECT price FROM ZV_Order_Lines WHERE plan = 0");
        {
            // Lives in a block of its own, so that the second "Ok" below starts with an empty list
            // of messages.
            DialogAnswerer answerer;
            form->ok();
            if (TestDb::isPostgres()) {
                // The price is compared as the database returns it, without amounts(), so that a
                // rounding on the way to the text would show as well.
                QCOMPARE(answerer.titles, QStringList());
                QCOMPARE(TestDb::rows(planPrice), QStringList{"689655172344.8276"});
                return;
            }
            QTRY_COMPARE(answerer.titles, QStringList{"Наряды для регулярных работ"});
            QVERIFY2(answerer.texts.last().contains(
                         "«Стоимость единицы» (план) 689 655 172 344,8276 нельзя записать без округления: база "
                         "данных SQLite хранит не больше 15 значащих цифр числа (наибольшее число — "
                         "9 999 999 999 999,99)."),
                     qPrintable(answerer.texts.last()));
        }
        // The refusal concerns a figure of a line, but the month's head must not remain either.
        QCOMPARE(orderCount(), 0);
        QCOMPARE(TestDb::rows("SELECT line_key FROM ZV_Order_Lines"), QStringList());
        // A hundred times the time makes the price a hundred times smaller: 99 999 999.99 / (0.01
        // × 1.45) = 6 896 551 723.4483, fourteen digits, which SQLite keeps whole.
        RegularWorkForm::type(form->panel->edExecutionTime, QStringLiteral("0.01"));
        DialogAnswerer answerer;
        form->ok();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderCount(), 1);
        QCOMPARE(TestDb::rows(planPrice), QStringList{"6896551723.4483"});
    }

    // The execution time is hours: a time of day typed is refused with a message, the
    // figure typed before the colon is selected so that the next one replaces it, and
    // "Ok" never stores the digits of "09:00" as 900 hours.
    void clockTimeIsRefused()
    {
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("3"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("100"));
        QDoubleEdit *time = form->panel->edExecutionTime;
        QVERIFY(form->panel->lblExecutionTime->text().endsWith(QStringLiteral(", ч")));
        DialogAnswerer answerer;
        // Called by its qualified name, this is QWidget's own setFocus with a reason, whatever the
        // edit's class declares under that name. The keys that follow need the edit to hold the
        // focus.
        time->QWidget::setFocus(Qt::OtherFocusReason);
        // Sent key by key, as the refusal has to come in the middle of the typing: "09" is in the
        // field when the colon is refused and the figure selected, the next "0" replaces it, and
        // the last one makes "00".
        QTest::keyClicks(time, QStringLiteral("09:00"));
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QCOMPARE(answerer.texts,
                 QStringList{"Время выполнения вводится числом часов (например, 1,5), а не временем суток."});
        QCOMPARE(time->text(), QStringLiteral("00"));
        answerer.titles.clear();
        // "00" is the number 0, which is refused like the zero time in badFiguresAreRefused(), so
        // nothing is issued.
        form->ok();
        QCOMPARE(answerer.titles, QStringList{"Ошибка ввода"});
        QCOMPARE(orderCount(), 0);
    }

    // A run cut after its third month (the database refuses every later order: an error of
    // its own, or its disk full) keeps the three months and tells the user once, in
    // Russian, which months were issued, which not and why (the driver's text only behind
    // the details); "Ok" again issues the three missing ones, each once, and names them.
    void cutRunIsCompletedByTheNextOk_data()
    {
        QTest::addColumn<QString>("fault");
        // The part of the message that depends on the fault; the rest of the text is the same for
        // both rows and is written out in the test.
        QTest::addColumn<QString>("reason");
        QTest::newRow("database error") << "error"
                                        << "Ошибка базы данных: сообщите о ней администратору (её текст — в "
                                           "подробностях сообщения).";
        QTest::newRow("full disk") << "full"
                                   << "На диске базы данных не хватает места: изменения не сохранены. Освободите "
                                      "место на диске (для сервера базы данных — попросите администратора) и "
                                      "повторите.";
    }

    // Makes the database refuse orders from April on, runs January to June, then takes the fault
    // away and presses "Ok" again on the same form. The fault sits in a trigger, so the program's
    // own statements run unchanged up to the refusal.
    void cutRunIsCompletedByTheNextOk()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const bool full = fault == QLatin1String("full");
        if (TestDb::isPostgres()) {
            // The %1 is the rest of the RAISE statement: either a bare message, which counts as a
            // general database error, or the disk_full error code with a server-like text. The
            // reason told to the user differs between the two, although both come from the same
            // trigger.
            TESTDB_EXEC(QStringLiteral("CREATE FUNCTION cut_after_march() RETURNS trigger AS $$\n"
                                       "BEGIN\n"
                                       "  IF extract(month from NEW.order_date) >= 4 THEN\n"
                                       "    RAISE EXCEPTION %1;\n"
                                       "  END IF;\n"
                                       "  RETURN NEW;\n"
                                       "END;\n"
                                       "$$ LANGUAGE plpgsql;\n"
                                       "CREATE TRIGGER cut_after_march BEFORE INSERT ON ZV_Orders FOR EACH ROW "
                                       "EXECUTE FUNCTION cut_after_march();\n")
                            .arg(full ? "USING ERRCODE = 'disk_full', MESSAGE = 'could not extend file "
                                        "\"base/16384/16385\": No space left on device'"
                                      : "'connection lost'"));
        } else if (full) {
            // From April every order makes the database grow past the pages it may have.
            TESTDB_EXEC("CREATE TABLE filler (b BLOB);\n"
                        "CREATE TRIGGER cut_after_march AFTER INSERT ON ZV_Orders "
                        "WHEN substr(NEW.order_date, 6, 2) >= '04' "
                        "BEGIN INSERT INTO filler VALUES (randomblob(200000)); END;\n");
            QSqlQuery pages(mainDatabase);
            QVERIFY(pages.exec("PRAGMA page_count") && pages.next());
            // Eight pages of room must do for three months of orders, while one 200 000-byte blob
            // must not fit: with pages of 4096 bytes it needs about 49.
            QVERIFY(pages.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages.value(0).toInt() + 8)));
        } else {
            // Characters 6 and 7 of a date such as 2013-04-01 are the month, and two-digit months
            // compare correctly as text.
            TESTDB_EXEC("CREATE TRIGGER cut_after_march BEFORE INSERT ON ZV_Orders "
                        "WHEN substr(NEW.order_date, 6, 2) >= '04' "
                        "BEGIN SELECT RAISE(ABORT, 'connection lost'); END;\n");
        }
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("1"), QStringLiteral("2013"), QStringLiteral("6"));
        // 600 over six months is 100 each. The second run still shares the sum over the whole
        // period and not over the months it issues, so April to June get 100 and not 600 / 3 =
        // 200. The check at the end rests on this: 6 months × 2 lines × 100 = 1200.
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("600"));
        DialogAnswerer answerer;
        form->ok();
        QTRY_COMPARE(answerer.titles, QStringList{"Наряды для регулярных работ"});
        QCOMPARE(answerer.texts.last(),
                 "Выписаны наряд-заказы за месяцы: январь 2013, февраль 2013, март 2013.\n"
                 "Не выписаны наряд-заказы за месяцы: апрель 2013, май 2013, июнь 2013. "
                     + reason
                     + "\nКогда причина будет устранена, нажмите «Ok» ещё раз: будут выписаны только недостающие "
                       "месяцы.");
        // Counts the orders of each month, so it shows both a month that is missing and one issued
        // twice. It is used after the cut run and again after the completed one.
        const QString monthsSql = QStringLiteral(
            "SELECT substr(cast(order_date as text), 1, 7), count(*) FROM ZV_Orders WHERE order_key <> 50 "
            "GROUP BY substr(cast(order_date as text), 1, 7) ORDER BY 1");
        QCOMPARE(TestDb::rows(monthsSql), (QStringList{"2013-01|1", "2013-02|1", "2013-03|1"}));

        // PostgreSQL requires the table in DROP TRIGGER, and SQLite does not accept it there.
        TESTDB_EXEC(TestDb::isPostgres() ? "DROP TRIGGER cut_after_march ON ZV_Orders;\n"
                                         : "DROP TRIGGER cut_after_march;\n");
        // Dropping the trigger does not lift the limit, which stays with the connection; the three
        // missing months could still run out of pages.
        if (full && !TestDb::isPostgres())
            TESTDB_EXEC("PRAGMA max_page_count = 1073741823;\n");
        // Emptied so that the comparisons below see the messages of the second run alone.
        answerer.titles.clear();
        answerer.texts.clear();
        form->ok();
        QCOMPARE(answerer.titles, QStringList{"Наряды для регулярных работ"});
        QCOMPARE(answerer.texts,
                 QStringList{"Выписаны наряд-заказы за месяцы: апрель 2013, май 2013, июнь 2013.\nУже выписаны: "
                             "январь 2013 (№ 1 от 01.01.2013), февраль 2013 (№ 1 от 01.02.2013), март 2013 (№ 51 от "
                             "01.03.2013)."});
        QCOMPARE(TestDb::rows(monthsSql), (QStringList{"2013-01|1", "2013-02|1", "2013-03|1", "2013-04|1",
                                                        "2013-05|1", "2013-06|1"}));
        // Each month has its plan and fact line, the sum of the period shared by six.
        QCOMPARE(amounts(TestDb::rows("SELECT count(*), sum(sum_full) FROM ZV_Order_Lines")), amounts({"12|1200"}));
        // The list shows the months of both runs as one series, not just the three issued last.
        QCOMPARE(form->listKeys().size(), 6);
    }

    // The server restarted inside a run: the month it cut is told in the run's one
    // message, in words naming the server, and the months after it are issued on the
    // connection opened again.
    void restartInsideTheRunIsToldInItsMessage()
    {
        // QSKIP returns from the test, so the trigger below is created on PostgreSQL alone.
        if (!TestDb::isPostgres())
            QSKIP("a SQLite file has no server connection to lose");
        // The cut comes with the first order inserted, January's, so that the run still has
        // February and March to issue on the reopened connection.
        TESTDB_EXEC(CutSession::triggerSql(QStringLiteral("ZV_Orders"), QStringLiteral("BEFORE INSERT")));
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("1"), QStringLiteral("2013"), QStringLiteral("3"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("300"));
        DialogAnswerer answerer;
        form->ok();
        QTRY_VERIFY(!answerer.titles.isEmpty());
        // QTRY_VERIFY returns at the first message; the extra wait gives a second one the time to
        // appear, so that the next comparison really shows there was just one.
        QTest::qWait(100);
        QCOMPARE(answerer.titles, QStringList{"Наряды для регулярных работ"});
        // The message names the server by host and port, which differ between test setups and are
        // therefore taken from the environment.
        QCOMPARE(answerer.texts.last(),
                 QStringLiteral("Выписаны наряд-заказы за месяцы: февраль 2013, март 2013.\n"
                                "Не выписаны наряд-заказы за месяцы: январь 2013. Связь с сервером базы данных "
                                "«%1:%2» была прервана и восстановлена. Действие не выполнено: повторите его.\n"
                                "Когда причина будет устранена, нажмите «Ok» ещё раз: будут выписаны только "
                                "недостающие месяцы.")
                     .arg(qEnvironmentVariable("VELMORA_PG_HOST"), qEnvironmentVariable("VELMORA_PG_PORT")));
        // January is not tried again within the run: it stays missing until the user presses "Ok"
        // once more, as the message says.
        QCOMPARE(TestDb::rows(QStringLiteral("SELECT substr(cast(order_date as text), 1, 7), count(*) FROM ZV_Orders "
                                             "WHERE order_key <> 50 GROUP BY substr(cast(order_date as text), 1, 7) "
                                             "ORDER BY 1")),
                 (QStringList{"2013-02|1", "2013-03|1"}));
    }

    // The series is work orders, not requests: it has no status line, so the order
    // journal (which lists only orders with a current status) leaves it out, while the
    // acts summary lists its fact lines under the house with their sums. Another house's
    // request of March, given a status, shows that the journal lists the same months.
    void seriesIsInTheActsNotInTheJournal()
    {
        // The status line is what brings order 50 into the journal. Copying job_name to
        // job_name_full gives the acts the same job name whichever of the two columns they read.
        TESTDB_EXEC("INSERT INTO ZV_Orders_log (order_key, line_key, status_key, date_start, time_start) "
                    "VALUES (50, 1, 30024, '" + dbDate(QDate(2013, 3, 4)) + "', '09:00');\n"
                    "UPDATE zv_jobs SET job_name_full = job_name;\n");
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("300"));
        DialogAnswerer answerer;
        form->ok();
        QCOMPARE(orderCount(), 3);

        // Both reports get the same months as the series, so an order missing from one of them is
        // not missing because of its period.
        JournalFixture::ShownReport<PanelOrderLog> journal;
        journal.setPeriods(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        journal.load();
        // Order 50 alone: the series' orders, numbered 51, 1 and 1, lie in the same months but
        // have no status.
        QCOMPARE(journal.column(1), QStringList{"50"});
        QCOMPARE(journal.column(2), QStringList{"ул. Ленина д. 14"});

        JournalFixture::ShownReport<PanelActsSummarity> acts;
        acts.setPeriods(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        acts.load();
        // Number, date, house, reason, job, volume, sum and working time of each row.
        QStringList rows;
        for (int row = 0; row < acts.panel.table->rowCount(); ++row) {
            QStringList cells;
            // The reports show numbers with a decimal comma; it becomes a point so that amounts()
            // can compare them. The date in column 2 uses points already and is not changed.
            for (int c : {1, 2, 4, 5, 7, 9, 10, 12})
                cells << QString(acts.column(c).at(row)).replace(QLatin1Char(','), QLatin1Char('.'));
            rows << cells.join(QLatin1Char('|'));
        }
        // The house total comes first and adds up the three months: volume 3 × 10 = 30, sum 3 ×
        // 100 = 300, working time 3 × 5 = 15. House 14 has no rows, as order 50 has no lines.
        QCOMPARE(amounts(rows),
                 amounts(QStringList{
                     "||Итого по дому ул. Ленина д. 12|||30|300|15",
                     "51|01.03.2013|ул. Ленина д. 12|Плановые работы|Уборка лестничных клеток|10|100|5",
                     "1|01.04.2013|ул. Ленина д. 12|Плановые работы|Уборка лестничных клеток|10|100|5",
                     "1|01.05.2013|ул. Ленина д. 12|Плановые работы|Уборка лестничных клеток|10|100|5"}));
        QCOMPARE(acts.totals(4), QStringList{"ИТОГО"});
        // value(0) gives an empty string when there is no totals row, so the check fails instead
        // of reading past the end of the list.
        QVERIFY(JournalFixture::sameAmount(acts.totals(10).value(0).replace(QLatin1Char(','), QLatin1Char('.')),
                                           QStringLiteral("300")));
        // Checked last because the answerer also covers the loading of both reports.
        QCOMPARE(answerer.titles, QStringList());
    }

    // A month whose fact line the database refuses is missing whole; the other months are
    // made, and the user is told once.
    void refusedLineLosesItsMonthOnly()
    {
        // The trigger strikes at the last step of the month, when April's head and plan line are
        // already written: it finds the month through the order head, which must exist by then.
        // This is what makes the test show that they are taken back together.
        if (TestDb::isPostgres()) {
            TESTDB_EXEC("CREATE FUNCTION refuse_april_fact() RETURNS trigger AS $$\n"
                        "BEGIN\n"
                        "  IF NEW.plan = 1 AND EXISTS (SELECT 1 FROM ZV_Orders WHERE order_key = NEW.order_key "
                        "AND extract(month from order_date) = 4) THEN\n"
                        "    RAISE EXCEPTION 'fact line of April refused';\n"
                        "  END IF;\n"
                        "  RETURN NEW;\n"
                        "END;\n"
                        "$$ LANGUAGE plpgsql;\n"
                        "CREATE TRIGGER refuse_april_fact BEFORE INSERT ON ZV_Order_Lines FOR EACH ROW "
                        "EXECUTE FUNCTION refuse_april_fact();\n");
        } else {
            TESTDB_EXEC("CREATE TRIGGER refuse_april_fact BEFORE INSERT ON ZV_Order_Lines "
                        "WHEN NEW.plan = 1 AND (SELECT substr(order_date, 6, 2) FROM ZV_Orders "
                        "WHERE order_key = NEW.order_key) = '04' "
                        "BEGIN SELECT RAISE(ABORT, 'fact line of April refused'); END;\n");
        }
        form.reset(new RegularWorkForm);
        form->setPeriod(QStringLiteral("2013"), QStringLiteral("3"), QStringLiteral("2013"), QStringLiteral("5"));
        form->fill(QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("10"), QStringLiteral("300"));
        DialogAnswerer answerer;
        form->ok();
        QTRY_COMPARE(answerer.titles, QStringList{"Наряды для регулярных работ"});
        // May is named as issued after April failed, so an error in one month does not end the
        // run.
        QCOMPARE(answerer.texts.last(),
                 QStringLiteral("Выписаны наряд-заказы за месяцы: март 2013, май 2013.\n"
                                "Не выписаны наряд-заказы за месяцы: апрель 2013. Ошибка базы данных: сообщите о ней "
                                "администратору (её текст — в подробностях сообщения).\n"
                                "Когда причина будет устранена, нажмите «Ok» ещё раз: будут выписаны только "
                                "недостающие месяцы."));
        QCOMPARE(TestDb::rows("SELECT cast(order_date as text) FROM ZV_Orders WHERE order_key <> 50 ORDER BY 1"),
                 (QStringList{"2013-03-01", "2013-05-01"}));
        // The LEFT JOIN keeps a line whose order is gone: a plan line left over from April would
        // appear with an empty month, where an inner join would hide it.
        QCOMPARE(TestDb::rows("SELECT substr(cast(O.order_date as text), 1, 7), L.plan FROM ZV_Order_Lines L "
                              "LEFT JOIN ZV_Orders O ON O.order_key = L.order_key ORDER BY L.line_key"),
                 (QStringList{"2013-03|0", "2013-03|1", "2013-05|0", "2013-05|1"}));
        QCOMPARE(form->listKeys().size(), 2);
    }
};

// Q_OBJECT stands in a .cpp file here, so the moc output is included below, after the full
// definition of the class that it needs.
VELMORA_TEST_MAIN(TestRegularWorkGeneration)
#include "tst_db_regularworkgeneration.moc"
