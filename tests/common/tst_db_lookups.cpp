// Business lookups against a real database: price indexes and element prices of
// documents, the house list in street order, jobs-directory codes, single values by
// filter and the current period.
#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "decimaltext.h"
#include "errordialogs.h"
#include "testdb.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Numeric columns come back as the database writes them (2.00 or 2): compare values.
#define COMPARE_NUMBER(actual, expected)                                                          \
    do {                                                                                          \
        const QString a_ = (actual), e_ = (expected);                                             \
        QVERIFY2(!a_.isEmpty() && compareNumbers(a_, QStringLiteral("="), e_),                      \
                 qPrintable(QStringLiteral("got \"%1\", expected %2").arg(a_, e_)));                \
    } while (0)

} // namespace

// The rows are laid once, in initTestCase(), and shared by all the tests. Expected results depend
// on the whole set, so a row added for one test can change another's: a longer house number, for
// example, widens the gaps in the sort keys of all houses.
class TestLookups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TESTDB_OPEN();
        // House 2 has an additions row with NULL walls, while house 5 has no such row at all; the
        // price index tells the two apart. Only house 3 is not of type 310. Index type 20001 has
        // three start dates around 2019-04-05, the day of the work plans, to show which one is
        // picked.
        TESTDB_EXEC(
            "INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES "
            "(1, 'ул. Ленина д. 10', '10', NULL, NULL, 310);\n"
            "INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES "
            "(2, 'ул. Ленина д. 2', '2', NULL, NULL, 310);\n"
            "INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES "
            "(3, 'ул. Мира д. 5а', '5а', NULL, NULL, 100);\n"
            "INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES "
            "(4, 'ул. Ленина д. 2а', '2а', '1', NULL, 310);\n"
            "INSERT INTO houses (house_code, house_name, house, building, structure, house_type) VALUES "
            "(5, 'пер. O''Брайена д. 1', '1', NULL, NULL, 310);\n"
            "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (1, 1, 271);\n"
            "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (2, 2, NULL);\n"
            "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (3, 3, 270);\n"
            "INSERT INTO house_additions (addition_code, house_code, walls_material) VALUES (4, 4, 275);\n"
            "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) VALUES (1, '1', '2019-04-05', 1);\n"
            "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) VALUES (2, '2', '2019-04-05', 2);\n"
            "INSERT INTO zv_work_plans (plan_key, plan_number, plan_date, house_code) VALUES (3, '3', '2019-04-05', 5);\n"
            "INSERT INTO zv_orders (order_key, order_number, order_date, house_code) VALUES (1, '1', '2019-04-05', 3);\n"
            "INSERT INTO zv_orders (order_key, order_number, order_date, house_code) VALUES (2, '2', '2019-06-30', 4);\n"
            "INSERT INTO zv_smeta (smeta_key, smeta_number, smeta_date, house_code) VALUES (1, '1', '2018-01-01', 1);\n"
            "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (1, 20001, '2019-01-01', 1.5);\n"
            "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (2, 20001, '2019-04-05', 1.0024998);\n"
            "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (3, 20001, '2019-05-01', 9);\n"
            "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (4, 20003, '2019-01-01', 2.25);\n"
            "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (5, 20004, '2020-01-01', 3);\n"
            "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (6, 20002, '2019-06-01', 1.1);\n"
            "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (1, 7, '2000-01-01', 2);\n"
            "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (2, 8, '2000-01-02', 2);\n"
            "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (3, 9, '2000-01-01', 2);\n"
            "INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES (4, 9, '2019-03-01', 5.5);\n"
            "INSERT INTO zv_jobs (job_key, hierarchy_code) VALUES (1, '0001');\n"
            "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, reason_name) VALUES (1, 1, 1, 'Износ');\n"
            "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, reason_name) VALUES (2, 1, 2, 'Авария');\n"
            "INSERT INTO zv_job_lines (job_line_key, job_key, element_key, reason_name) VALUES (3, 1, 3, 'Износ');\n"
            "INSERT INTO Period (Current_Year, Current_Month) VALUES (2019, 4);\n");
    }

    void priceIndex_data()
    {
        QTest::addColumn<QString>("docType");
        QTest::addColumn<QString>("docKey");
        QTest::addColumn<QString>("coefficient");
        // Plan 1 is dated 2019-04-05. Of the 20001 indexes, 1.5 is older, 1.0024998 starts on that
        // very day and counts, and 9 starts only in May.
        QTest::newRow("type 310, walls 271: latest index on the date") << "plan" << "1" << "1.0024998";
        // House 2 is of type 310 with no walls material recorded, so the 20003 index applies.
        QTest::newRow("type 310, other walls") << "plan" << "2" << "2.25";
        // Order 2 is dated 2019-06-30 and house 4 has walls 275; the 20002 index, in force since
        // 2019-06-01, applies.
        QTest::newRow("type 310, walls 275") << "order" << "2" << "1.1";
        QTest::newRow("other house type ignores walls") << "order" << "3" << "1";
        // House 3 is of type 100. Indexes 20001 and 20003 are in force by the order's day but are
        // not taken, and 20004 starts only in 2020, which leaves the neutral 1.
        QTest::newRow("other house type, no index yet") << "order" << "1" << "1";
        // House 1 again, as for plan 1, but the estimate is dated 2018-01-01, a year before the
        // first index.
        QTest::newRow("document before every index") << "smeta" << "1" << "1";
        // House 5 is of type 310 like house 2, yet without an additions row the result is 1 and
        // not 2.25.
        QTest::newRow("house without additions") << "plan" << "3" << "1";
        QTest::newRow("no such document") << "plan" << "99" << "1";
        QTest::newRow("unknown kind") << "bill" << "1" << "1";
        // The kind is matched by case: the same key as "plan" gives 1.0024998.
        QTest::newRow("kind in capitals") << "PLAN" << "1" << "1";
    }

    void priceIndex()
    {
        QFETCH(QString, docType);
        QFETCH(QString, docKey);
        QFETCH(QString, coefficient);
        const QString actual = priceIndexCoefficient(docType, docKey);
        COMPARE_NUMBER(actual, coefficient);
        // The fallback to 1 is an ordinary answer: neither a missing document nor an unknown kind
        // may raise an error dialog.
        QCOMPARE(newErrorDialogs(), 0);
    }

    void elementPrice_data()
    {
        // The index multiplies only a price dated 2000-01-01, the base date. Rounding in two steps
        // matters: 2.0049996 taken straight to two places would be 2.00, not 2.01.
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("price");
        // 2 x 1.0024998 = 2.0049996 -> 2.005000 at six places -> 2.01
        QTest::newRow("base price indexed, rounded twice") << "7" << "2019-04-05" << "2.01";
        // The same day as in the row above, so both ways of writing a date must give the same
        // price.
        QTest::newRow("date typed day first") << "7" << "05.04.2019" << "2.01";
        // Element 8's price is dated one day after the base date, so it is returned as stored.
        QTest::newRow("other date not indexed") << "8" << "2019-04-05" << "2";
        // 5.5 from 2019-03-01 replaces the base price of 2 and is not multiplied by the index.
        QTest::newRow("latest price wins") << "9" << "2019-04-05" << "5.5";
        // The index is taken for the plan's date, not for the date of the price: the one in force
        // on 2019-02-01 is 1.5 and would give 3.
        QTest::newRow("earlier date takes base price") << "9" << "2019-02-01" << "2.01";
        QTest::newRow("price dated on the day") << "9" << "2019-03-01" << "5.5";
        // The day before the element's first price.
        QTest::newRow("no price yet") << "7" << "1999-12-31" << "";
        QTest::newRow("no such element") << "10" << "2019-04-05" << "";
    }

    void elementPrice()
    {
        QFETCH(QString, element);
        QFETCH(QString, date);
        QFETCH(QString, price);
        // Every row is priced for plan 1, whose coefficient is 1.0024998.
        const QString actual = elementPriceAtDate(element, date, QStringLiteral("plan"), QStringLiteral("1"));
        // COMPARE_NUMBER fails on an empty text, so the rows that expect no price are compared
        // apart.
        if (price.isEmpty())
            QCOMPARE(actual, QString());
        else
            COMPARE_NUMBER(actual, price);
        if (price == QLatin1String("2.01"))
            QCOMPARE(actual, price);  // computed here, so exactly two places
    }

    void houseListInStreetOrder()
    {
        QSqlQuery query(mainDatabase);
        // Columns of the result as used here and in the next test: 0 the house's name, 1 its code,
        // 2 its street, 3 the sort key.
        QVERIFY2(query.exec(houseNameQuery()), qPrintable(query.lastError().text()));
        QStringList names;
        QStringList streets;
        while (query.next()) {
            names << query.value(0).toString();
            streets << query.value(2).toString();
        }
        // By street first; house numbers compare as texts: 10 before 2; a suffix only
        // after the bare number.
        QCOMPARE(names, QStringList({"пер. O'Брайена д. 1", "ул. Ленина д. 10", "ул. Ленина д. 2",
                                     "ул. Ленина д. 2а", "ул. Мира д. 5а"}));
        // The street is the name up to the "д.", with the space before it kept.
        QCOMPARE(streets.at(1), QStringLiteral("ул. Ленина "));
    }

    void houseSortKeyParts()
    {
        QSqlQuery query(mainDatabase);
        QVERIFY(query.exec(houseNameQuery()));
        // The first row is the lane's house; the second call moves on to "ул. Ленина д. 10", whose
        // code is 1.
        QVERIFY(query.next());
        QVERIFY(query.next());
        QCOMPARE(query.value(1).toString(), QStringLiteral("1"));
        // Street part up to the "д", a gap of the greatest house length (2), the leading
        // digits, another gap, the suffix, then the building gap (length 1).
        QCOMPARE(query.value(3).toString(), QStringLiteral("ул. Ленина д") + "  10" + "  " + " ");
    }

    void hierarchyCode_data()
    {
        // Job 1 has the hierarchy code 0001, which starts the result in modes 1, 2 and 3. In modes
        // 2 and 3 each segment after it is filled with zeros on the left to 50 characters.
        QTest::addColumn<QString>("jobKey");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("result");
        // Fills a segment of two characters up to 50.
        const QString z48(48, '0');
        QTest::newRow("mode 0") << "1" << "01-02" << 0 << "01-02";
        QTest::newRow("mode 1") << "1" << "05" << 1 << "000105";
        // A norm table's number: its part (01-02) and the table of the part (003), so that
        // two tables of one part have codes of their own.
        QTest::newRow("mode 2") << "1" << "01-02-003" << 2
                                << QString("0001" + z48 + "01" + z48 + "02" + QString(47, '0') + "003");
        QTest::newRow("mode 2, two tables of one part")
            << "1" << "01-02-004" << 2 << QString("0001" + z48 + "01" + z48 + "02" + QString(47, '0') + "004");
        // With a single dash there is no third segment, so the result is 50 characters shorter
        // than a table's.
        QTest::newRow("mode 2 without a second dash") << "1" << "01-02" << 2 << QString("0001" + z48 + "01" + z48 + "02");
        // A second dash with nothing after it still makes a third segment, of zeros alone.
        QTest::newRow("mode 2 ending in the second dash")
            << "1" << "01-02-" << 2 << QString("0001" + z48 + "01" + z48 + "02" + QString(50, '0'));
        // Mode 3 takes only what follows the second dash, as one segment straight after the
        // parent's code.
        QTest::newRow("mode 3") << "1" << "01-02-003" << 3 << QString("0001" + QString(47, '0') + "003");
        // Without a second dash the whole text, its dash included, becomes the segment.
        QTest::newRow("mode 3 without two dashes") << "1" << "7-8" << 3 << QString("0001" + QString(47, '0') + "7-8");
        // A dash in first place does not end the first segment: the whole "-5" goes there, and the
        // second takes the "5" after the dash.
        QTest::newRow("mode 2 leading dash") << "1" << "-5" << 2
                                             << QString("0001" + QString(48, '0') + "-5" + QString(49, '0') + "5");
        QTest::newRow("mode 2 empty code") << "1" << "" << 2 << QString("0001" + QString(100, '0'));
        // With no dash the whole code fills both segments.
        QTest::newRow("mode 2 without dash repeats") << "1" << "4" << 2
                                                     << QString("0001" + QString(49, '0') + "4" + QString(49, '0') + "4");
        QTest::newRow("mode 2 trailing dash") << "1" << "01-" << 2 << QString("0001" + z48 + "01" + QString(50, '0'));
        // The width of 50 is a minimum: a segment of 60 characters is neither cut nor filled.
        QTest::newRow("long segment kept whole") << "1" << QString(60, '9') << 3 << QString("0001" + QString(60, '9'));
        // A parent that is not found adds nothing, and the code stands alone.
        QTest::newRow("unknown parent") << "99" << "05" << 1 << "05";
        QTest::newRow("other mode") << "1" << "05" << 5 << "";
    }

    void hierarchyCode()
    {
        QFETCH(QString, jobKey);
        QFETCH(QString, code);
        QFETCH(int, mode);
        QFETCH(QString, result);
        QCOMPARE(jobHierarchyCode(jobKey, code, mode), result);
    }

    void reasonNames()
    {
        // Job 1 has three lines with two different reasons, so a repeated reason must appear once.
        // The names are sorted here so that the test does not depend on their order in the list.
        QStringList names = jobReasonNames(QStringLiteral("1")).split(QLatin1Char(','));
        names.sort();
        QCOMPARE(names, QStringList({"Авария", "Износ"}));
        // A job without lines gives an empty text.
        QCOMPARE(jobReasonNames(QStringLiteral("2")), QString());
        QCOMPARE(jobReasonNames(QString()), QString());  // failing statement: silent
        QCOMPARE(newErrorDialogs(), 0);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("filterColumn");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("result");
        // An exact value goes into the statement as an SQL literal, so the caller quotes texts
        // with sqlValue; a number, as in the next row, can go as it is.
        QTest::newRow("exact literal") << "house_name" << sqlValue("ул. Мира д. 5а") << true << "" << "3";
        QTest::newRow("exact number") << "house_code" << "4" << true << "" << "4";
        // SQLite's own LIKE ignores case only for ASCII letters, so a Cyrillic search shows that
        // both databases fold case alike.
        QTest::newRow("contains, any case") << "house_name" << "МИРА" << false << "" << "3";
        // "ленина" alone matches houses 1, 2 and 4; the extra condition, which brings its own AND,
        // leaves house 4.
        QTest::newRow("contains with extra") << "house_name" << "ленина" << false << "AND house = '2а'" << "4";
        // For a "contains" search the text is passed as typed, and its quote must not end the SQL
        // literal.
        QTest::newRow("quote in typed text") << "house_name" << "O'Брайена" << false << "" << "5";
        // Filled in one pass: "%6" stays text and matches no name (were it replaced by the
        // empty table prefix the pattern would match every row).
        QTest::newRow("placeholder-like text") << "house_name" << "%6" << false << "" << "";
        QTest::newRow("nothing found") << "house_name" << "Садовая" << false << "" << "";
        // Typed "%", "_" and "\" match only themselves.
        QTest::newRow("percent sign") << "house_name" << "Ленина%10" << false << "" << "";
        // As a wildcard "_" would stand for the digit and match "д. 2а" and "д. 5а".
        QTest::newRow("underscore") << "house_name" << "д. _а" << false << "" << "";
        // Read as LIKE's escape sign, the backslash would vanish and the text would match the
        // houses of that street.
        QTest::newRow("backslash") << "house_name" << "Ленина\\ д" << false << "" << "";
    }

    void filter()
    {
        QFETCH(QString, filterColumn);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(QString, extra);
        QFETCH(QString, result);
        QCOMPARE(selectByFilter(QStringLiteral("houses"), QStringLiteral("house_code"), filterColumn, value, exact,
                                extra),
                 result);
    }

    void filterFailureIsSilent()
    {
        // A failed statement gives the same empty text as a search that finds nothing, so a caller
        // cannot tell the two apart by the result.
        QCOMPARE(selectByFilter(QStringLiteral("no_such_table"), QStringLiteral("x"), QStringLiteral("y"),
                                QStringLiteral("z"), false, QString()),
                 QString());
        QCOMPARE(newErrorDialogs(), 0);
    }

    void currentPeriod()
    {
        // Starting from "old" shows that both texts are really overwritten.
        QString year = QStringLiteral("old");
        QString month = QStringLiteral("old");
        readCurrentPeriod(&year, &month);
        QCOMPARE(year, QStringLiteral("2019"));
        QCOMPARE(month, QStringLiteral("4"));

        QString untouched = QStringLiteral("kept");
        // Both pointers are needed: with either one null, the other text is left as it was.
        readCurrentPeriod(nullptr, &untouched);
        readCurrentPeriod(&untouched, nullptr);
        QCOMPARE(untouched, QStringLiteral("kept"));
        QCOMPARE(newErrorDialogs(), 0);
    }

    void currentPeriodFailure()
    {
        // The prefix goes before table names, so the read now names a schema that does not exist
        // and fails.
        tablePrefix = QStringLiteral("no_such_schema.");
        QString year = QStringLiteral("old");
        QString month = QStringLiteral("old");
        readCurrentPeriod(&year, &month);
        // Restored before the checks, because a failing QVERIFY leaves the function at once and
        // would keep the prefix for whatever runs next.
        tablePrefix.clear();
        // After a failed read the old values must not pass for the current period: both texts
        // become null.
        QVERIFY(year.isNull());
        QVERIFY(month.isNull());
        // Unlike selectByFilter and jobReasonNames, this lookup reports its failure, and once
        // only.
        QCOMPARE(newErrorDialogs(), 1);
    }

    void cleanupTestCase() { TestDb::closeMain(); }
};

// currentPeriodFailure raises a real error dialog, so this test does not use the guiless main.
VELMORA_TEST_MAIN(TestLookups)
#include "tst_db_lookups.moc"
