// The decimal texts of binary reals, and the exact sum() and total() that every
// SQLite connection gets: results, their SQL types, window use and the limits.
#include "database.h"
#include "dbconnection.h"
#include "decimaltext.h"
#include "realtext.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Checks the conversion of doubles and typed numbers to plain decimal text, then the sums that SQL
// statements return. The text tests call the helpers directly; the SQL tests share one in-memory
// connection, opened in initTestCase(), and go through row(), which flattens a result row into one
// string. No tables are created: each statement brings its values in an inline SELECT, so the SQL
// tests do not depend on one another.
class TestExactSums : public QObject
{
    Q_OBJECT

    QSqlDatabase db;

    // The first row of the statement, its columns as texts joined by "|".
    QString row(const QString &statement, QString *error = nullptr)
    {
        QSqlQuery query(db);
        // A failed statement and one without rows give the same mark. The error text is written
        // only here, so the caller's string stays as it was on success.
        if (!query.exec(statement) || !query.next()) {
            if (error)
                *error = query.lastError().text();
            return QStringLiteral("<failed>");
        }
        QStringList texts;
        // There is no column count: value() past the last column is an invalid QVariant and ends
        // the loop. An SQL NULL is valid though null, so it stays in as an empty text, as in the
        // expected "|null|0|real".
        for (int i = 0; query.value(i).isValid(); ++i)
            texts << variantText(query.value(i));
        return texts.join(QLatin1Char('|'));
    }

private slots:
    void initTestCase()
    {
        ConnectionSettings settings;
        settings.driver = QStringLiteral("QSQLITE");
        settings.database = QStringLiteral(":memory:");
        QString error;
        // An in-memory database lives only as long as its connection, so it stays open for all
        // tests. If opening fails, QtTest runs none of them.
        QVERIFY2(openConnection(QStringLiteral("sums"), settings, &error), qPrintable(error));
        db = QSqlDatabase::database(QStringLiteral("sums"));
    }

    void realTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The sum is stored as 0.30000000000000004; fifteen significant digits leave 0.3.
        QTest::newRow("binary tail dropped") << 0.1 + 0.2 << "0.3";
        QTest::newRow("whole millions") << 2000000.0 << "2000000";
        QTest::newRow("small coefficient") << 0.00005 << "0.00005";
        QTest::newRow("fifteen digits") << 1234567890123.45 << "1234567890123.45";
        QTest::newRow("negative") << -0.125 << "-0.125";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        // Sixteen digits: rounding at the fifteenth carries through all the nines and adds an
        // integer digit.
        QTest::newRow("rounds up to a power of ten") << 9.999999999999999 << "10";
        // Rounded to 123456789012346 and then filled with zeros to its full length, not written
        // with an exponent.
        QTest::newRow("beyond fifteen digits") << 123456789012345678.0 << "123456789012346000";
        QTest::newRow("below the fast range") << 1.5e-7 << "0.00000015";
        QTest::newRow("from the fast range") << 1e15 << "1000000000000000";
        // A double that is exactly half way at the 16th digit: away from zero.
        QTest::newRow("half way") << -73408538306908.25 << "-73408538306908.3";
        // The digits are 2.38418579101562 and then exactly 5. Rounding half to even would keep the
        // 2 and end in 562; away from zero gives 563.
        QTest::newRow("half way below the fast range") << 0.0000002384185791015625 << "0.000000238418579101563";
        QTest::newRow("half way above the fast range") << 1234567890123445.0 << "1234567890123450";
    }

    void realTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(realText(value), text);
        QCOMPARE(variantText(QVariant(value)), text);
    }

    // Against the exact rounding: 40 exact digits from the C library, rounded half away
    // from zero at the 15th significant digit by the decimal texts. Random doubles of
    // every magnitude where amounts live, most of them with 17 significant digits.
    void realTextAgreesWithExactRounding()
    {
        // A fixed seed gives the same doubles on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        for (int i = 0; i < 200000; ++i) {
            // The first factor lies between -0.3 and 0.7, so both signs occur; the power runs from
            // -3 to 15, as bounded() leaves out its upper end.
            const double value = (random.generateDouble() - 0.3) * std::pow(10.0, random.bounded(-3, 16));
            char exact[80];
            // One digit before the point and 40 after it, far more than the 15 that count, so this
            // text's own rounding does not disturb the comparison.
            std::snprintf(exact, sizeof exact, "%.40e", value);
            const int exponent = std::atoi(std::strchr(exact, 'e') + 1);
            if (exponent < -4 || exponent > 14)
                continue;
            // With decimal exponent e there are e + 1 integer digits, so 14 - e decimals make 15
            // significant ones: 123.456 has exponent 2 and gets 12 decimals. The range check above
            // keeps this count between 0 and 18.
            const QString expected = roundNumber(plainNumberText(QString::fromLatin1(exact)), 14 - exponent);
            const QString text = realText(value);
            QVERIFY2(compareNumbers(text, QStringLiteral("="), expected), qPrintable(text + " != " + expected));
            // A fraction must not end in a zero, but a whole number such as 2000000 may, hence the
            // look for a point first.
            QVERIFY2(!(text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))), qPrintable(text));
        }
    }

    void plainNumberTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");  // "-" for no number
        // The point is shifted within the text and the written digits are kept: 5.0 moved by five
        // places ends in 50, not in a bare 5.
        QTest::newRow("exponent") << "5.0e-05" << "0.000050";
        QTest::newRow("comma, large exponent") << "-1,5E3" << "-1500";
        QTest::newRow("plus sign") << "+12.50" << "12.50";
        QTest::newRow("no integer digits") << ".5" << "0.5";
        // Both the plain space and the no-break space between digit groups are dropped, and the
        // comma becomes a point.
        QTest::newRow("grouped") << QString::fromUtf8("1 234\u00a0567,5") << "1234567.5";
        QTest::newRow("leading zeros") << "0012" << "12";
        QTest::newRow("lone minus") << "-" << "-";
        QTest::newRow("exponent without digits") << "1e" << "-";
        QTest::newRow("two points") << "12.3.4" << "-";
        QTest::newRow("letters") << "abc" << "-";
        QTest::newRow("empty") << "" << "-";
    }

    void plainNumberTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        bool ok = false;
        const QString result = plainNumberText(text, &ok);
        // "-" in the plain column stands for a refusal: ok must then be false and the result
        // empty.
        QCOMPARE(ok, plain != QLatin1String("-"));
        QCOMPARE(result, ok ? plain : QString());
    }

    // Result and its SQL type; the values come from a small inline table.
    void aggregates_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("result");
        // The third value is NULL, which the sums have to skip; filtering on it gives the "no
        // value" row an input without any number.
        const QString tenths = QStringLiteral("(SELECT 0.1 AS x UNION ALL SELECT 0.2 UNION ALL SELECT NULL)");
        QTest::newRow("reals") << "SELECT sum(x), typeof(sum(x)) FROM " + tenths << "0.3|real";
        QTest::newRow("total of reals") << "SELECT total(x) FROM " + tenths << "0.3";
        // Adding in binary would give 0.30000000000000004, and the equality would be 0.
        QTest::newRow("exact equality in SQL") << "SELECT sum(x) = 0.3, sum(x) > 0.29 FROM " + tenths << "1|1";
        QTest::newRow("no value") << "SELECT sum(x), typeof(sum(x)), total(x), typeof(total(x)) FROM " + tenths
                                         + " WHERE x IS NULL"
                                  << "|null|0|real";
        QTest::newRow("integers stay integers")
            << "SELECT sum(x), typeof(sum(x)), typeof(total(x)) FROM (SELECT 90071992547409 AS x UNION ALL SELECT 2)"
            << "90071992547411|integer|real";
        // Beyond 2^53, that is 9007199254740992, a double cannot hold odd integers, so the exact
        // total comes back as text.
        QTest::newRow("total beyond the digits of a real")
            << "SELECT total(x), typeof(total(x)) FROM (SELECT 9007199254740993 AS x UNION ALL SELECT 2)"
            << "9007199254740995|text";
        // The sum is 3 but must stay real: as an integer, 3 / 2 in SQL would give 1, not 1.5.
        QTest::newRow("whole sum of reals stays real")
            << "SELECT sum(x) / 2, typeof(sum(x)) FROM (SELECT 1.5 AS x UNION ALL SELECT 1.5)" << "1.5|real";
        // The first value is the largest 64-bit integer, so the exact sum fits no SQL integer and
        // is returned as text.
        QTest::newRow("beyond 64-bit integers")
            << "SELECT sum(x), typeof(sum(x)) FROM (SELECT 9223372036854775807 AS x UNION ALL SELECT 2)"
            << "9223372036854775809|text";
        QTest::newRow("more digits than a real holds")
            << "SELECT sum(x), typeof(sum(x)) FROM (SELECT '123456789012345678.25' AS x UNION ALL SELECT 2)"
            << "123456789012345680.25|text";
        QTest::newRow("long number texts")
            << "SELECT sum(x) FROM (SELECT '0.1234567890123456789012345678901234567890' AS x UNION ALL SELECT '-1')"
            << "-0.876543210987654321098765432109876543211";
        // SQLite takes the leading number of a text: 'abc' counts as 0 and '12abc' as 12.
        QTest::newRow("texts that are no numbers count as SQLite reads them")
            << "SELECT sum(x), typeof(sum(x)) FROM (SELECT 'abc' AS x UNION ALL SELECT '12abc')" << "12|real";
        QTest::newRow("distinct") << "SELECT sum(DISTINCT x) FROM (SELECT 0.1 AS x UNION ALL SELECT 0.1 UNION ALL "
                                     "SELECT 0.2)"
                                  << "0.3";
        // Each frame holds the current row and the one before it: 0.1, then 0.1 + 0.2, then 0.2 +
        // 0.7. For the last one 0.1 has to leave the sum without a trace.
        QTest::newRow("running sum over a window")
            << "SELECT group_concat(s, ';') FROM (SELECT sum(x) OVER (ORDER BY x ROWS BETWEEN 1 PRECEDING AND "
               "CURRENT ROW) AS s FROM (SELECT 0.1 AS x UNION ALL SELECT 0.2 UNION ALL SELECT 0.7))"
            << "0.1;0.3;0.9";
    }

    void aggregates()
    {
        QFETCH(QString, statement);
        QFETCH(QString, result);
        QString error;
        QCOMPARE(row(statement, &error), result);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // A sum the decimal texts cannot hold is an error, not a wrong number.
    void sumBeyondTheLimitsFails()
    {
        QString error;
        // The exact result would have 301 digits. The statement has to fail with the message
        // checked below, not return a rounded 1e300.
        QCOMPARE(row(QStringLiteral("SELECT sum(x) FROM (SELECT 1e300 AS x UNION ALL SELECT 1)"), &error),
                 QStringLiteral("<failed>"));
        QVERIFY2(error.contains(QStringLiteral("точной десятичной арифметики")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestExactSums)
#include "tst_exactsums.moc"
