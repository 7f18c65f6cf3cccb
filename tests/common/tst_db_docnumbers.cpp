// Numbers of new documents: the pattern of numbered setting 78 with its year, month
// and counter fields, continued within the period, and the plain continuation of the
// greatest number when there is no pattern.
#include "database.h"
#include "documentnumberpattern.h"
#include "documentnumbers.h"
#include "errordialogs.h"
#include "testdb.h"

#include <QApplication>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>

namespace {

// Inserts work orders "number@yyyy-MM-dd" (several separated by "|").
bool storeOrders(const QString &orders)
{
    // Keys start at 1 in every call, so zv_orders must be empty beforehand; a second call within
    // one test would collide with the first.
    int key = 0;
    // Skipping empty parts makes an empty list insert nothing and return true. Otherwise "" would
    // give one part without a date, and parts.at(1) would be out of range.
    for (const QString &order : orders.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList parts = order.split(QLatin1Char('@'));
        if (!execSql(QStringLiteral("INSERT INTO zv_orders (order_key, order_number, order_date) VALUES (%1, %2, '%3')")
                         .arg(QString::number(++key), sqlValue(parts.at(0)), parts.at(1))))
            return false;
    }
    return true;
}

// Replaces numbered setting 78. A null pattern removes the setting altogether, while an empty one
// stores a row whose value is NULL, since sqlValue() writes empty texts that way.
bool setPattern(const QString &pattern)
{
    // The old row goes first, so at most one row with key 78 exists afterwards.
    if (!execSql(QStringLiteral("DELETE FROM Adjustment WHERE Adjustment_Key = 78")))
        return false;
    if (pattern.isNull())
        return true;
    return execSql(QStringLiteral("INSERT INTO Adjustment (Adjustment_Key, Adjustment_Value) VALUES (78, %1)")
                       .arg(sqlValue(pattern)));
}

} // namespace

// Tests how the next document number is found. The database is opened once for the whole class, so
// init() gives each data row its clean start by emptying zv_orders and removing setting 78. A test
// then sets a pattern, or leaves it out to reach the plain continuation, stores orders and
// compares the number proposed. Most tests finish by checking that no error dialog appeared.
class TestDocumentNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TESTDB_OPEN(); }
    void init()
    {
        QVERIFY(execSql(QStringLiteral("DELETE FROM zv_orders")));
        QVERIFY(setPattern(QString()));
    }
    void cleanupTestCase() { TestDb::closeMain(); }

    void composedPieces_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("width");
        // On 5 April 2019 the pattern becomes a counter of four digits followed by "/04/19". The
        // two texts are what surrounds the counter, and the width is the length of its run of
        // letters.
        QTest::newRow("counter first") << "nnnn/MM/yy" << "" << "/04/19" << 4;
        QTest::newRow("counter last") << "yyyy-MM-nnn" << "2019-04-" << "" << 3;
        // Just two letters give a two-digit year; one, three or four give 2019. Months follow the
        // same idea: MM gives 04, while M and MMM give 4.
        QTest::newRow("one-letter year") << "NN/y" << "" << "/2019" << 2;
        QTest::newRow("one-letter month") << "M.nnnnn" << "4." << "" << 5;
        // A run ends where the letter changes, so yyMM is read as two fields, 19 and 04, without a
        // separator between them.
        QTest::newRow("fields side by side") << "A-yyMM-nnn" << "A-1904-" << "" << 3;
        // Year, month and counter have all been written by then, so the last M stays a letter and
        // is not replaced by 4.
        QTest::newRow("tail copied literally") << "yy/MM/nnn/M" << "19/04/" << "/M" << 3;
        QTest::newRow("three-letter year") << "yyy-n" << "2019-" << "" << 1;
        QTest::newRow("three-letter month") << "MMM-n" << "4-" << "" << 1;
        QTest::newRow("literal after the last field") << "nnn/" << "" << "/" << 3;
        // Y and y differ in case and form two runs of one letter each. Each run gives a four-digit
        // year, hence 2019 twice.
        QTest::newRow("mixed case letters are two runs") << "Yyn" << "20192019" << "" << 1;
        // Without a counter field, numbers could not differ within a period, so a counter of width
        // 1 is added at the end.
        QTest::newRow("no counter: counter at the end") << "yy/MM/" << "19/04/" << "" << 1;
        QTest::newRow("second counter copied") << "nn-NN" << "" << "-NN" << 2;
    }

    void composedPieces()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, width);
        const DocumentNumberPattern::Composed pieces = DocumentNumberPattern(pattern).compose(QDate(2019, 4, 5));
        QCOMPARE(pieces.beforeCounter, before);
        QCOMPARE(pieces.afterCounter, after);
        QCOMPARE(pieces.counterWidth, width);
    }

    void patternNumbers_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("result");
        const QDate april5(2019, 4, 5);
        // Of the four orders two count: "12" lacks the "/04/19" ending and 0099/03/19 is dated in
        // March. The greatest counter is 5, so the next is 6, padded to four digits.
        QTest::newRow("nnnn/MM/yy") << "nnnn/MM/yy" << "month" << april5
                                    << "0004/04/19@2019-04-01|0005/04/19@2019-04-03|12@2019-04-04|0099/03/19@2019-03-31"
                                    << "0006/04/19";
        QTest::newRow("yyyy-MM-nnn") << "yyyy-MM-nnn" << "month" << april5
                                     << "2019-04-004@2019-04-02|2019-04-005@2019-04-02" << "2019-04-006";
        QTest::newRow("NN/y") << "NN/y" << "month" << april5 << "04/2019@2019-04-02|05/2019@2019-04-05" << "06/2019";
        QTest::newRow("M.nnnnn") << "M.nnnnn" << "month" << april5 << "4.00005@2019-04-02" << "4.00006";
        // The stored order is dated 30 April, after the date asked for. It still counts, because
        // the period is the whole month and not the days up to the date.
        QTest::newRow("A-yyMM-nnn") << "A-yyMM-nnn" << "month" << april5 << "A-1904-005@2019-04-30" << "A-1904-006";
        QTest::newRow("yy/MM/nnn/M") << "yy/MM/nnn/M" << "month" << april5 << "19/04/005/M@2019-04-02"
                                     << "19/04/006/M";
        // The field width is a minimum, not a limit: 123 is read whole from a two-digit field. The
        // greatest counter decides, not the latest date, so 123 leads to 124.
        QTest::newRow("counter wider than the run") << "nn" << "month" << april5 << "123@2019-04-02|122@2019-04-03"
                                                    << "124";
        QTest::newRow("no number in the month") << "nnnn" << "month" << april5 << "0007@2019-05-01" << "0001";
        QTest::newRow("past the field width") << "nnnn" << "month" << april5 << "9999@2019-04-02" << "10000";
        QTest::newRow("one-letter counter never padded") << "n" << "month" << april5 << "" << "1";
        // Compared as texts "9" would beat "10" and the result would be a second 10; by value the
        // greatest is 10 and the next is 11.
        QTest::newRow("counters compare as numbers") << "n" << "month" << april5 << "9@2019-04-02|10@2019-04-03"
                                                     << "11";
        QTest::newRow("counter that is no whole number is not counted")
            << "nnnn/MM/yy" << "month" << april5 << "0004/04/19@2019-04-01|00x5/04/19@2019-04-02" << "0005/04/19";
        // The new number begins with "4/". In 2019, 3/7 has a month part of the same length and
        // its counter 7 is read; 12/9 has a longer one and is passed over. 4/2 belongs to 2018, so
        // the result is 7 + 1.
        QTest::newRow("year, month field of another width")
            << "M/n" << "year" << april5 << "3/7@2019-03-10|12/9@2019-12-01|4/2@2018-04-01" << "4/8";
        // The orders of December 2019 and October 2020 carry greater counters but lie outside
        // January 2020, so 004 is the one continued.
        QTest::newRow("January counts only its own month")
            << "nnn" << "month" << QDate(2020, 1, 1) << "004@2020-01-15|050@2019-12-31|070@2020-10-01" << "005";
        QTest::newRow("single day") << "nn" << "day" << april5 << "03@2019-04-05|08@2019-04-06" << "04";
    }

    void patternNumbers()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, period);
        QFETCH(QDate, date);
        QFETCH(QString, stored);
        QFETCH(QString, result);
        QVERIFY(setPattern(pattern));
        QVERIFY(storeOrders(stored));
        QCOMPARE(nextDocumentNumber(QStringLiteral("zv_orders"), QStringLiteral("order_number"),
                                    QStringLiteral("order_date"), period, date),
                 result);
        QCOMPARE(newErrorDialogs(), 0);
    }

    void patternReadOnEveryCall()
    {
        // The same stored order serves both calls; only the setting changes in between. A pattern
        // kept from the first call would give 0002 again. The second call also shows that 0001
        // counts as 1 under a six-digit field.
        QVERIFY(storeOrders(QStringLiteral("0001@2019-04-02")));
        QVERIFY(setPattern(QStringLiteral("nnnn")));
        QCOMPARE(nextDocumentNumber("zv_orders", "order_number", "order_date", "month", QDate(2019, 4, 5)),
                 QStringLiteral("0002"));
        QVERIFY(setPattern(QStringLiteral("nnnnnn")));
        QCOMPARE(nextDocumentNumber("zv_orders", "order_number", "order_date", "month", QDate(2019, 4, 5)),
                 QStringLiteral("000002"));
    }

    void plainNumbers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("result");
        QTest::newRow("next") << "15@2019-04-02|3@2019-04-03" << "16";
        // The leading figures decide which number is greatest, and what follows them is carried
        // over: 15 beats 7, so the suffix of 15-A comes back behind 16.
        QTest::newRow("suffix kept") << "15-A@2019-04-02|7@2019-04-03" << "16-A";
        QTest::newRow("leading zeros dropped") << "0015@2019-04-02" << "16";
        QTest::newRow("numeric maximum") << "9@2019-04-02|10@2019-04-03" << "11";
        QTest::newRow("numeric maximum with suffix") << "9-Б@2019-04-02|10-A@2019-04-03" << "11-A";
        // Both begin with 15, so the texts are compared and 15-B, the greater, passes on its
        // suffix.
        QTest::newRow("equal numbers: greater text") << "15-A@2019-04-02|15-B@2019-04-03" << "16-B";
        QTest::newRow("other months ignored") << "4@2019-04-02|40@2019-05-01" << "5";
        QTest::newRow("no number in the month") << "" << "1";
        // A-5 has no figure at its start and cannot be continued, so counting begins at 1 as in an
        // empty month.
        QTest::newRow("only numbers without a leading number") << "A-5@2019-04-02" << "1";
    }

    void plainNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(QString, result);
        QVERIFY(storeOrders(stored));
        // init() has removed setting 78, so this call finds no pattern and takes the plain way.
        QCOMPARE(nextDocumentNumber(QStringLiteral("zv_orders"), QStringLiteral("order_number"),
                                    QStringLiteral("order_date"), QStringLiteral("month"), QDate(2019, 4, 5)),
                 result);
        QCOMPARE(newErrorDialogs(), 0);
    }

    void plainNumberOfAnotherDocumentTable()
    {
        QVERIFY(execSql(QStringLiteral("INSERT INTO zv_smeta (smeta_key, smeta_number, smeta_date) VALUES (1, '7', '2019-12-31')")));
        // The order is dated 31 December and the date asked for is 1 January, so the year period
        // must reach from its first day to its last. The names also differ in case from the
        // INSERT, which unquoted SQL identifiers allow.
        QCOMPARE(nextPlainDocumentNumber(QStringLiteral("zv_Smeta"), QStringLiteral("Smeta_number"),
                                         QStringLiteral("Smeta_date"), QStringLiteral("year"), QDate(2019, 1, 1)),
                 QStringLiteral("8"));
    }

    // Numbers ordered by the key in SQL, the same on both databases: figures by their
    // value, a letter after its figure, the fields of a dated pattern one by one, numbers
    // that begin with no figure after all those (in the order of their characters, Latin
    // before Cyrillic), an empty or missing number last; the order never fails on a text.
    void numbersOrderedByTheirFigures()
    {
        // 0015 stands between 12-А and 20 because its value is 15, and 2026-12-9 comes before
        // 2026-12-10, which a comparison of texts would reverse.
        const QStringList ordered = {"0",  "1",     "3",     "4",         "10",         "12", "12-А",
                                     "0015", "20", "2026-12-9", "2026-12-10", "2027-1-1", "R-2", "R-10",
                                     "Б-2",  "НЗ-5", ""};
        // Reversing and rotating gives the rows keys in an order unlike the expected one. As
        // order_key breaks ties in the query, a sort key without effect would then show up as a
        // wrong order.
        QStringList shuffled = ordered;
        std::reverse(shuffled.begin(), shuffled.end());
        std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
        int key = 0;
        for (const QString &number : shuffled)
            QVERIFY(execSql(QStringLiteral("INSERT INTO zv_orders (order_key, order_number) VALUES (%1, %2)")
                                .arg(++key)
                                .arg(sqlValue(number))));
        // sqlValue() has stored the empty number as NULL too, so two rows now share the last place
        // and both read back as empty texts.
        QVERIFY(execSql(QStringLiteral("INSERT INTO zv_orders (order_key, order_number) VALUES (%1, NULL)").arg(++key)));
        QSqlQuery query(mainDatabase);
        QVERIFY(query.exec(QStringLiteral("SELECT order_number FROM zv_orders ORDER BY %1, order_key")
                               .arg(sqlDocumentNumberSortKey(QStringLiteral("order_number")))));
        QStringList read;
        while (query.next())
            read << query.value(0).toString();
        QCOMPARE(read, ordered + QStringList{QString()});
        QCOMPARE(newErrorDialogs(), 0);
        // The key the connection's SQL gives is the program's own.
        QVERIFY(query.exec(QStringLiteral("SELECT %1").arg(sqlDocumentNumberSortKey(QStringLiteral("'2026-12-9'")))));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), documentNumberSortKey(QStringLiteral("2026-12-9")));
    }

    // Numbers of a dated pattern whose counter comes first ("N/M/Y") by year, month and
    // counter, in SQL on both databases as in the program's own key; numbers of another
    // shape by their figures; a pattern of the same fields in another order ("Y-M-N")
    // orders its own numbers alike.
    void datedPatternOrderedByYearMonthAndCounter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("ordered");
        // By plain figures 2/12/2026 would come before 10/11/2026; here November comes before
        // December, and the counters 2 and 10 decide within December. "3" does not fit the pattern
        // and goes by its figure, ahead of the dated numbers.
        QTest::newRow("counter first")
            << "N/M/Y" << QStringList{"3", "10/11/2026", "2/12/2026", "10/12/2026", "1/1/2027", "НЗ-5"};
        QTest::newRow("counter with its width, year in two digits")
            << "№nnn.MM.yy" << QStringList{"№009.11.26", "№010.11.26", "№001.12.26", "№002.01.27"};
        QTest::newRow("counter last") << "Y-M-N" << QStringList{"2026-11-10", "2026-12-2", "2026-12-10", "2027-1-1"};
    }

    void datedPatternOrderedByYearMonthAndCounter()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, ordered);
        // The pattern must be stored before the query is built: sqlDocumentNumberSortKey() is
        // given just the column, so it has to learn the pattern from the setting.
        // documentNumberSortKey() below receives it as an argument.
        QVERIFY(setPattern(pattern));
        QStringList shuffled = ordered;
        // The reversed list gives the first number expected the highest order_key, so the expected
        // order cannot come from the keys.
        std::reverse(shuffled.begin(), shuffled.end());
        int key = 0;
        for (const QString &number : shuffled)
            QVERIFY(execSql(QStringLiteral("INSERT INTO zv_orders (order_key, order_number) VALUES (%1, %2)")
                                .arg(++key)
                                .arg(sqlValue(number))));
        QSqlQuery query(mainDatabase);
        QVERIFY(query.exec(QStringLiteral("SELECT order_number FROM zv_orders ORDER BY %1, order_key")
                               .arg(sqlDocumentNumberSortKey(QStringLiteral("order_number")))));
        QStringList read;
        while (query.next())
            read << query.value(0).toString();
        QCOMPARE(read, ordered);
        QCOMPARE(newErrorDialogs(), 0);
        // The program's own key orders them alike.
        std::sort(shuffled.begin(), shuffled.end(), [&pattern](const QString &a, const QString &b) {
            return documentNumberSortKey(a, pattern) < documentNumberSortKey(b, pattern);
        });
        QCOMPARE(shuffled, ordered);
    }

    void failedStatements()
    {
        QVERIFY(setPattern(QStringLiteral("nn")));
        // With a pattern, a failed search for stored counters is reported and then treated like a
        // period without numbers, so the first number, 01, is still proposed.
        QCOMPARE(nextDocumentNumber("no_such_table", "n", "d", "month", QDate(2019, 4, 5)), QStringLiteral("01"));
        QCOMPARE(newErrorDialogs(), 1);
        // The plain continuation has no pattern to build a number from and returns an empty text
        // after the failure.
        QCOMPARE(nextPlainDocumentNumber("no_such_table", "n", "d", "month", QDate(2019, 4, 5)), QString());
        // The count is 1 again and not 2, so newErrorDialogs() counts the dialogs opened since it
        // was last called.
        QCOMPARE(newErrorDialogs(), 1);
    }
};

VELMORA_TEST_MAIN(TestDocumentNumbers)
#include "tst_db_docnumbers.moc"
