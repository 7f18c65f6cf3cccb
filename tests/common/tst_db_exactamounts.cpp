// Stored amounts, their texts and their sums in SQL, on both databases: what SQLite
// keeps as binary reals must read back and add up exactly as PostgreSQL's numerics.
#include "amounttexts.h"
#include "businesslookups.h"
#include "database.h"
#include "decimaltext.h"
#include "sqltextbuilders.h"
#include "testdb.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The text is the number and is written plainly (no exponent).
bool sameNumber(const QString &text, const QString &expected)
{
    // The scale does not matter: "3000.00" passes for "3000", since PostgreSQL writes a sum out to
    // its column's scale. "3e+03" is refused although it is the same number.
    return !text.contains(QLatin1Char('e'), Qt::CaseInsensitive) && compareNumbers(text, QStringLiteral("="), expected);
}

// One statement fills the rows k = 1 to count; valueOfI is an SQL expression and may use i. Both
// values go into a single arg() call, so a "%1" inside valueOfI would stay as text. count must be
// at least 1, because the recursive form starts from row 1 whatever the limit is.
QString generatedRows(int count, const QString &valueOfI)
{
    return TestDb::isPostgres()
        ? QStringLiteral("INSERT INTO t_amounts (k, amount) SELECT i, %2 FROM generate_series(1, %1) AS g(i)")
              .arg(QString::number(count), valueOfI)
        : QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                         "INSERT INTO t_amounts (k, amount) SELECT i, %2 FROM g")
              .arg(QString::number(count), valueOfI);
}

} // namespace

// QtTest calls init() before each test function and again before each row of its data, so every
// run starts with an empty t_amounts and can number its keys as it likes.
class TestExactAmounts : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TESTDB_OPEN();
        // Without IF NOT EXISTS this needs a database that has no t_amounts yet. PostgreSQL pads
        // its texts to the scales given here; SQLite takes only a numeric affinity from such types
        // and keeps fractions as binary reals.
        TESTDB_EXEC("CREATE TABLE t_amounts (k INTEGER PRIMARY KEY, amount NUMERIC(15,2), "
                    "quantity NUMERIC(15,4), koef NUMERIC(15,7))");
    }

    // Each amount reads back as the number stored, and sum() is exact; an empty text
    // stands for NULL.
    void sumsOfStoredAmounts_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("sum");
        // Added as binary reals these two give 0.30000000000000004.
        QTest::newRow("tenth and fifth") << QStringList{"0.10", "0.20"} << "0.3";
        // A general format of six digits would write this sum as 2e+06, which sameNumber refuses.
        QTest::newRow("half and near two million") << QStringList{"0.50", "1999999.50"} << "2000000";
        // In SQL sum() over no rows is NULL, not 0, hence the empty expected text.
        QTest::newRow("no row") << QStringList{} << "";
        QTest::newRow("nulls among the rows") << QStringList{"", "12.34", "", "0.66"} << "13";
        QTest::newRow("only nulls") << QStringList{"", ""} << "";
        QTest::newRow("negative amounts") << QStringList{"-0.10", "0.30", "-1234567.89"} << "-1234567.69";
        // 1234.56 + 0.07 is 1234.63 exactly; binary rounding could leave a tiny remainder in place
        // of 0.
        QTest::newRow("cancelling out") << QStringList{"1234.56", "0.07", "-1234.63"} << "0";
        // The first two are the greatest value NUMERIC(15,2) takes. Together they make
        // 19999999999999.98, and the last 0.02 carries through all the digits to a sum with
        // fourteen digits before the point, one more than the column itself has room for.
        QTest::newRow("largest amounts") << QStringList{"9999999999999.99", "9999999999999.99", "0.02"}
                                         << "20000000000000";
    }

    void sumsOfStoredAmounts()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, sum);
        for (int i = 0; i < amounts.size(); ++i) {
            // The amount goes into the statement as an unquoted literal, so NULL is the keyword
            // and the digits reach the database as written.
            const QString value = amounts.at(i).isEmpty() ? QStringLiteral("NULL") : amounts.at(i);
            TESTDB_EXEC(QStringLiteral("INSERT INTO t_amounts (k, amount) VALUES (%1, %2)").arg(i + 1).arg(value));
        }
        for (int i = 0; i < amounts.size(); ++i) {
            const QString stored = selectText(QStringLiteral("SELECT amount FROM t_amounts WHERE k = %1").arg(i + 1));
            // A stored NULL must read back as an empty text and not as 0; QCOMPARE takes a null
            // and an empty QString as equal.
            if (amounts.at(i).isEmpty())
                QCOMPARE(stored, QString());
            else
                QVERIFY2(sameNumber(stored, amounts.at(i)), qPrintable(stored));
        }
        const QString total = selectText(QStringLiteral("SELECT sum(amount) FROM t_amounts"));
        if (sum.isEmpty())
            QCOMPARE(total, QString());
        else
            QVERIFY2(sameNumber(total, sum), qPrintable(total));
    }

    void manyKopecksMakeWholeRoubles()
    {
        // 0.01 has no exact binary form, so adding it 300,000 times as a real gathers an error;
        // the exact sum is 3000.
        TESTDB_EXEC(generatedRows(300000, QStringLiteral("0.01")));
        const QString total = selectText(QStringLiteral("SELECT sum(amount) FROM t_amounts"));
        QVERIFY2(sameNumber(total, QStringLiteral("3000")), qPrintable(total));
    }

    // 200,000 random amounts with kopecks: the grand sum and the sums of seven groups
    // equal the sums the test keeps in integer kopecks.
    void randomAmountsAddUpToTheKopeck()
    {
        // The fixed seed gives the same amounts on each run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        // 200,000 amounts of up to 999,999,999 kopecks can reach about 2 x 10^14, far beyond a
        // 32-bit int.
        qint64 grand = 0;
        QVector<qint64> groups(7, 0);
        // One transaction around the 200 inserts spares a commit for each of them.
        QVERIFY(mainDatabase.transaction());
        for (int batch = 0; batch < 200; ++batch) {
            QStringList rows;
            for (int i = 0; i < 1000; ++i) {
                // Keys run from 0 to 199,999 without gaps. Batch 3, row 5 gives k = 3005, and 3005
                // % 7 = 2 puts its kopecks into groups[2], as the SQL grouping below does.
                const int k = batch * 1000 + i;
                const qint64 kopecks = qint64(random.bounded(1100000000)) - 100000000;  // -1 000 000.00 .. 9 999 999.99
                grand += kopecks;
                groups[k % 7] += kopecks;
                rows << QStringLiteral("(%1, %2)").arg(k).arg(kopecksText(kopecks));
            }
            TESTDB_EXEC(QStringLiteral("INSERT INTO t_amounts (k, amount) VALUES ") + rows.join(QLatin1Char(',')));
        }
        QVERIFY(mainDatabase.commit());

        const QString total = selectText(QStringLiteral("SELECT sum(amount) FROM t_amounts"));
        QVERIFY2(sameNumber(total, kopecksText(grand)), qPrintable(total + " != " + kopecksText(grand)));
        QSqlQuery query(mainDatabase);
        // The counter below stands for k % 7 only because the groups come in ascending order, 0 to
        // 6; without the ORDER BY a sum could be held against another group's.
        QVERIFY(query.exec(QStringLiteral("SELECT k % 7, sum(amount) FROM t_amounts GROUP BY k % 7 ORDER BY 1")));
        int group = 0;
        while (query.next()) {
            const QString text = variantText(query.value(1));
            QVERIFY2(sameNumber(text, kopecksText(groups.at(group))), qPrintable(text));
            ++group;
        }
        // The loop alone would also pass with no rows or with too few groups.
        QCOMPARE(group, 7);
    }

    // Prices times quantities multiplied in SQL and summed: each product has few digits,
    // so the sum is that of the exact products.
    void sumOfProductsIsExact()
    {
        TESTDB_EXEC("INSERT INTO t_amounts (k, amount, quantity) VALUES (1, 1.15, 3)");
        TESTDB_EXEC("INSERT INTO t_amounts (k, amount, quantity) VALUES (2, 0.10, 3)");
        TESTDB_EXEC("INSERT INTO t_amounts (k, amount, quantity) VALUES (3, 19.99, 0.5)");
        TESTDB_EXEC("INSERT INTO t_amounts (k, amount, quantity) VALUES (4, 4.35, 1.0003)");
        // 3.45 + 0.30 + 9.995 + 4.351305 = 18.096305. The products have up to six decimals, more
        // than either column's scale, so rounding each one to kopecks first would give another
        // sum.
        const QString total = selectText(QStringLiteral("SELECT sum(amount * quantity) FROM t_amounts"));
        QVERIFY2(sameNumber(total, QStringLiteral("18.096305")), qPrintable(total));
        // As binary reals 1.15 * 3 is 3.4499999999999997.
        const QString one = selectText(QStringLiteral("SELECT amount * quantity FROM t_amounts WHERE k = 1"));
        QVERIFY2(sameNumber(one, QStringLiteral("3.45")), qPrintable(one));
    }

    void smallCoefficientReadsBackAndMultiplies()
    {
        TESTDB_EXEC("INSERT INTO t_amounts (k, koef) VALUES (1, 0.0000500)");
        const QString koef = selectText(QStringLiteral("SELECT koef FROM t_amounts WHERE k = 1"));
        QVERIFY2(sameNumber(koef, QStringLiteral("0.00005")), qPrintable(koef));
        // The text just read goes on into decimal arithmetic: 1000 x 0.00005 = 0.05, written to
        // the six places asked for.
        QCOMPARE(multiplyNumbers(QStringLiteral("1000"), koef, 6), QStringLiteral("0.050000"));
        const QString sum = selectText(QStringLiteral("SELECT sum(koef) FROM t_amounts"));
        // With one row the sum is the coefficient itself. Both texts pass through addNumbers, so
        // the results are compared and not the way each database spells the value.
        QCOMPARE(addNumbers(sum, QStringLiteral("0.01")), addNumbers(koef, QStringLiteral("0.01")));
    }

    // A number column turned into text in SQL (sqlNumberText, sqlNumberCommaText) or read
    // as a number column's text (columnText) reads the same on both databases: plain
    // digits, no exponent, and none of the zeros PostgreSQL writes out to the column's
    // scale. Read through variantText and through selectByFilter it gives the same plain
    // digits, those zeros aside.
    void numberTextsWithoutExponent_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("small coefficient") << "0.00005" << "0.00005";
        QTest::newRow("least of seven decimals") << "0.0000001" << "0.0000001";
        // Fifteen significant digits, about as many as a binary real keeps reliably in decimal.
        QTest::newRow("eleven digits before the point") << "12345678901.2345" << "12345678901.2345";
        QTest::newRow("negative half") << "-0.5" << "-0.5";
        QTest::newRow("whole") << "2000000" << "2000000";
        QTest::newRow("whole, with a zero fraction") << "2000.00" << "2000";
        QTest::newRow("coefficient") << "1.302000" << "1.302";
        QTest::newRow("zero") << "0.000" << "0";
        QTest::newRow("null") << "NULL" << "";
    }

    void numberTextsWithoutExponent()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        TESTDB_EXEC("CREATE TABLE t_numbers (k INTEGER PRIMARY KEY, n NUMERIC(20,7))");
        TESTDB_EXEC(QStringLiteral("INSERT INTO t_numbers (k, n) VALUES (1, %1)").arg(stored));
        // Zeros are cut only after a point or comma: "2000.0000000" becomes "2000." and then
        // "2000", while "2000000" keeps its zeros.
        const auto trimmed = [](QString text) {
            if (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','))) {
                while (text.endsWith(QLatin1Char('0')))
                    text.chop(1);
                if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(',')))
                    text.chop(1);
            }
            return text;
        };
        // Compared without trimmed(): the SQL expression itself has to drop the scale's zeros.
        QCOMPARE(selectText(QStringLiteral("SELECT %1 FROM t_numbers").arg(sqlNumberText("n"))), plain);
        QCOMPARE(selectText(QStringLiteral("SELECT %1 FROM t_numbers").arg(sqlNumberCommaText("n"))),
                 QString(plain).replace(QLatin1Char('.'), QLatin1Char(',')));
        // In a concatenation, as the coefficient lists write "value (name)".
        const QString item = selectText(QStringLiteral("SELECT %1 || ' (к)' FROM t_numbers").arg(sqlNumberText("n")));
        // For the null row the item is either empty or starts with the space, and its first
        // section is empty both ways.
        QCOMPARE(item.section(QLatin1Char(' '), 0, 0), plain);
        QCOMPARE(trimmed(selectText(QStringLiteral("SELECT n FROM t_numbers"))), plain);
        QSqlQuery query(mainDatabase);
        // Three kinds of result column: a number column, an integer key, and a sum from a
        // subquery, for which SQLite reports no declared type.
        QVERIFY(query.exec(QStringLiteral("SELECT n, k, (SELECT sum(n) FROM t_numbers) FROM t_numbers")) && query.next());
        QCOMPARE(columnText(query, 0), plain);
        QCOMPARE(columnText(query, 1), QStringLiteral("1"));
        QCOMPARE(columnText(query, 2), plain);
        QCOMPARE(trimmed(selectByFilter(QStringLiteral("t_numbers"), QStringLiteral("n"), QStringLiteral("k"),
                                        QStringLiteral("1"), true)),
                 plain);
        // Sums of such values come out plain as well.
        QCOMPARE(selectText(QStringLiteral("SELECT %1 FROM t_numbers").arg(sqlNumberText("sum(n)"))), plain);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestExactAmounts)
#include "tst_db_exactamounts.moc"
