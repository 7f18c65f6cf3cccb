// The amounts of an estimate as typed, stored and multiplied, and a line's direct
// expenses, overhead and profit taken for its volume.
#include "smetaamounts.h"
#include "smetatotals.h"

#include "decimaltext.h"

#include <QtTest>

class TestSmetaAmounts : public QObject
{
    Q_OBJECT

private slots:
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("literal");
        QTest::newRow("comma") << "12,5" << true << "'12.5'";
        QTest::newRow("point and blanks") << " 1 234.50 " << true << "'1234.50'";
        QTest::newRow("no-break space") << QString::fromUtf8("1\u00A0000") << true << "'1000'";
        QTest::newRow("no integer digits") << ",5" << true << "'0.5'";
        QTest::newRow("negative without integer digits") << "-.5" << true << "'-0.5'";
        QTest::newRow("plus sign") << "+3" << true << "'3'";
        QTest::newRow("empty") << "" << true << "NULL";
        QTest::newRow("blanks only") << "  " << true << "NULL";
        QTest::newRow("exponent") << "1e3" << false << "";
        QTest::newRow("two separators") << "1,2.3" << false << "";
        QTest::newRow("sign alone") << "-" << false << "";
        QTest::newRow("point alone") << "." << false << "";
        QTest::newRow("sign after digits") << "5-" << false << "";
        QTest::newRow("quote") << "5'" << false << "";
        QTest::newRow("unit") << "12,5 м" << false << "";
    }

    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, literal);
        bool ok = !valid;
        QCOMPARE(SmetaAmounts::literal(typed, &ok), literal);
        QCOMPARE(ok, valid);
        ok = !valid;
        const QString stored = SmetaAmounts::stored(typed, &ok);
        QCOMPARE(ok, valid);
        QCOMPARE(stored, valid ? (literal == QLatin1String("NULL") ? QString() : literal.mid(1).chopped(1)) : typed);
    }

    void productRoundsTwice()
    {
        QCOMPARE(SmetaAmounts::product(QStringLiteral("1"), QStringLiteral("1.234951")), QStringLiteral("1.24"));
        QCOMPARE(SmetaAmounts::product(QStringLiteral("0,099"), QStringLiteral("0,05")), QStringLiteral("0.01"));
        QCOMPARE(SmetaAmounts::shown(QStringLiteral("1234.50")), QStringLiteral("1234,50"));
    }

    // Each figure times the volume, rounded as the full cost (to four places, then two);
    // the kopecks by which the three miss the line's full cost go to the figures rounded
    // furthest the other way, on a tie to the larger one.
    void partsForVolume_data()
    {
        QTest::addColumn<QString>("line"); // volume|unit|direct|overhead|profit|full
        QTest::addColumn<QString>("parts");
        QTest::newRow("products that add up keep their rounding")
            << "0.35|191468.13|126801.20|42213.13|22453.80|67013.85" << "44380.42|14774.60|7858.83";
        QTest::newRow("a kopeck over from three halves: the larger figure gives it back")
            << "2.5|39373.09|16968.33|14625.33|7779.43|98432.73" << "42420.82|36563.33|19448.58";
        QTest::newRow("a kopeck missing: the figure rounded down furthest takes it")
            << "3.2|64203.39|33519.42|20029.81|10654.16|205450.85" << "107262.15|64095.39|34093.31";
        QTest::newRow("a kopeck over: of the two rounded up furthest, the larger")
            << "4.6|64203.39|33519.42|20029.81|10654.16|295335.59" << "154189.33|92137.12|49009.14";
        QTest::newRow("two kopecks over, rounded to four places first")
            << "0.495|0.03|0.01|0.01|0.01|0.01" << "0.00|0.00|0.01";
        QTest::newRow("an empty profit counts as none") << "1.5|10|6|4||15" << "9.00|6.00|0.00";
        QTest::newRow("a full cost that is not the volume times the cost per unit: kept as rounded")
            << "2|252.50|140.00|67.50|45.00|505.01" << "280.00|135.00|90.00";
        QTest::newRow("a cost per unit that is not the sum of the three: kept as rounded")
            << "2.5|39373.10|16968.33|14625.33|7779.43|98432.75" << "42420.83|36563.33|19448.58";
    }

    void partsForVolume()
    {
        QFETCH(QString, line);
        QFETCH(QString, parts);
        const QStringList a = line.split(QLatin1Char('|'));
        const SmetaTotals::Line amounts{a.at(0), a.at(1), a.at(2), a.at(3), a.at(4), a.at(5)};
        QCOMPARE(SmetaTotals::partsForVolume(amounts).join(QLatin1Char('|')), parts);
        SmetaTotals totals;
        QCOMPARE(totals.direct(), QString());
        totals.add(amounts);
        totals.add(amounts);
        const QStringList once = parts.split(QLatin1Char('|'));
        QCOMPARE(totals.direct(), addNumbers(once.at(0), once.at(0)));
        QCOMPARE(totals.overhead(), addNumbers(once.at(1), once.at(1)));
        QCOMPARE(totals.profit(), addNumbers(once.at(2), once.at(2)));
    }
};

QTEST_MAIN(TestSmetaAmounts)
#include "tst_smetaamounts.moc"
