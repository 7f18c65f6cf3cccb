// The amounts of an estimate as typed, stored and multiplied, and a line's direct
// expenses, overhead and profit taken for its volume.
#include "smetaamounts.h"
#include "smetatotals.h"

#include "decimaltext.h"

#include <QtTest>

namespace {

// Turns the form name in a data row into the SmetaAmounts form. A name that matches none of the
// three compared here gives quantity, so a further form needs its own branch before rows can name
// it.
const SmetaAmounts::Form &formNamed(const QString &name)
{
    if (name == QLatin1String("money"))
        return SmetaAmounts::money;
    if (name == QLatin1String("volume"))
        return SmetaAmounts::volume;
    return name == QLatin1String("share") ? SmetaAmounts::share : SmetaAmounts::quantity;
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot of the same name. The slots share no
// members: those that total lines build their own SmetaTotals, because its turn for ties carries
// over from line to line and would change the expected kopecks.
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
        // The flag starts as the opposite of what is expected, so a call that leaves it untouched
        // fails the check.
        bool ok = !valid;
        QCOMPARE(SmetaAmounts::literal(typed, &ok), literal);
        QCOMPARE(ok, valid);
        ok = !valid;
        const QString stored = SmetaAmounts::stored(typed, &ok);
        QCOMPARE(ok, valid);
        // The expected stored text is derived from the literal: '12.5' loses its quotes and gives
        // 12.5, NULL gives an empty string, and a rejected text such as 1e3 comes back as typed.
        QCOMPARE(stored, valid ? (literal == QLatin1String("NULL") ? QString() : literal.mid(1).chopped(1)) : typed);
    }

    void productRoundsTwice()
    {
        QCOMPARE(SmetaAmounts::product(QStringLiteral("1"), QStringLiteral("1.234951")), QStringLiteral("1.24"));
        QCOMPARE(SmetaAmounts::product(QStringLiteral("0,099"), QStringLiteral("0,05")), QStringLiteral("0.01"));
    }

    // Figures in the Russian form of their columns, as computed, loaded or typed.
    void figureForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // shownTyped of the number
        QTest::newRow("a recomputed sum") << "money" << "137805.82" << "137 805,82" << "137 805,82";
        QTest::newRow("money without kopecks") << "money" << "507795.2" << "507 795,20" << "507 795,20";
        QTest::newRow("money of whole roubles") << "money" << "103320" << "103 320,00" << "103 320,00";
        QTest::newRow("money as PostgreSQL gives it") << "money" << "2196.0000" << "2 196,00" << "2 196,00";
        QTest::newRow("money typed grouped with a comma") << "money" << "1 234,5" << "1 234,50" << "1 234,50";
        QTest::newRow("negative money") << "money" << "-1033.2" << "-1 033,20" << "-1 033,20";
        // shown rounds to the two decimals of money, while shownTyped hands back a number with
        // more decimals untouched, its point included. The volume of five decimals below follows
        // the same rule.
        QTest::newRow("a third kopeck typed: rounded when shown, kept when typed")
            << "money" << "100.555" << "100,56" << "100.555";
        QTest::newRow("a volume with a point") << "volume" << "2.5" << "2,5" << "2,5";
        QTest::newRow("a whole volume") << "volume" << "1000" << "1000" << "1000";
        QTest::newRow("a volume of five decimals") << "volume" << "1,23456" << "1,2346" << "1,23456";
        // A share keeps at least two decimals, so 0.900000 loses four zeros but not the fifth. The
        // norm below has no such minimum beyond its last nonzero digit: 1.4640000 gives 1,464.
        QTest::newRow("a share as PostgreSQL gives it") << "share" << "0.900000" << "0,90" << "0,90";
        QTest::newRow("a share of six decimals") << "share" << "1.234951" << "1,234951" << "1,234951";
        QTest::newRow("a norm as PostgreSQL gives it") << "quantity" << "1.4640000" << "1,464" << "1,464";
        QTest::newRow("empty") << "money" << "" << "" << "";
        QTest::newRow("no number") << "volume" << "12,5 м" << "12,5 м" << "12,5 м";
    }

    void figureForms()
    {
        QFETCH(QString, form);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QCOMPARE(SmetaAmounts::shown(number, formNamed(form)), shown);
        QCOMPARE(SmetaAmounts::shownTyped(number, formNamed(form)), typed);
    }

    // What a column refuses to store: no number, more decimals than it shows, a figure out
    // of its range (a volume of no work or a negative one, one too long to stay exact).
    void refusals_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const QString volumeRange = QStringLiteral("введите число от 0,0001 до 99 999 999,9999, не более 4 знаков после "
                                                   "запятой.");
        const QString moneyRange = QStringLiteral("введите число от -999 999 999 999,99 до 999 999 999 999,99, не более "
                                                  "2 знаков после запятой.");
        QTest::newRow("a volume") << "volume" << "2,5" << "";
        QTest::newRow("an empty volume") << "volume" << "" << "";
        QTest::newRow("the smallest volume") << "volume" << "0,0001" << "";
        // Decimals count by value, not by length: the zeros after 2,5 add nothing, so six typed
        // places pass here although 1,23456 is refused.
        QTest::newRow("zeros after four decimals") << "volume" << "2,500000" << "";
        QTest::newRow("no number") << "volume" << "12,5 м" << "«12,5 м» — не число.";
        QTest::newRow("a zero volume") << "volume" << "0" << "«0» — " + volumeRange;
        QTest::newRow("a negative volume") << "volume" << "-2" << "«-2» — " + volumeRange;
        QTest::newRow("five decimals") << "volume" << "1,23456" << "«1,23456» — " + volumeRange;
        QTest::newRow("a huge volume") << "volume" << "100000000" << "«100000000» — " + volumeRange;
        QTest::newRow("grouped money") << "money" << "999 999 999 999,99" << "";
        QTest::newRow("negative money") << "money" << "-1033,2" << "";
        QTest::newRow("a third kopeck") << "money" << "100,555" << "«100,555» — " + moneyRange;
        QTest::newRow("money past the range") << "money" << "1000000000000" << "«1000000000000» — " + moneyRange;
        QTest::newRow("a negative share")
            << "share" << "-0,5" << "«-0,5» — введите число от 0 до 9 999,999999, не более 6 знаков после запятой.";
    }

    void refusals()
    {
        QFETCH(QString, form);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QCOMPARE(SmetaAmounts::refusal(text, formNamed(form)), refusal);
    }

    // Each figure times the volume, rounded as the full cost (to four places, then two);
    // the kopecks by which the three miss the line's full cost go to the figures rounded
    // furthest the other way, the first tie of an estimate to the direct expenses.
    void partsForVolume_data()
    {
        QTest::addColumn<QString>("line"); // volume|unit|direct|overhead|profit|full
        QTest::addColumn<QString>("parts");
        QTest::newRow("products that add up keep their rounding")
            << "0.35|191468.13|126801.20|42213.13|22453.80|67013.85" << "44380.42|14774.60|7858.83";
        // The products 42420.825, 36563.325 and 19448.575 round up and total 98432.74, one kopeck
        // over 98432.73. All three rose by 0.005, so the turn decides, and a new SmetaTotals
        // starts at the direct expenses.
        QTest::newRow("a kopeck over from three halves: the first in turn gives it back")
            << "2.5|39373.09|16968.33|14625.33|7779.43|98432.73" << "42420.82|36563.33|19448.58";
        // The products 107262.144, 64095.392 and 34093.312 lose 0.004, 0.002 and 0.002 and total
        // 205450.84. The missing kopeck goes to the direct expenses, which lost the most.
        QTest::newRow("a kopeck missing: the figure rounded down furthest takes it")
            << "3.2|64203.39|33519.42|20029.81|10654.16|205450.85" << "107262.15|64095.39|34093.31";
        QTest::newRow("a kopeck over: of the two rounded up furthest, the first in turn")
            << "4.6|64203.39|33519.42|20029.81|10654.16|295335.59" << "154189.33|92137.12|49009.14";
        QTest::newRow("a kopeck missing from three alike: the first in turn takes it")
            << "0.4|0.03|0.01|0.01|0.01|0.01" << "0.01|0.00|0.00";
        // 0.01 times 0.495 is 0.00495, then 0.0050, then 0.01 for each of the three, 0.03
        // together. The full cost 0.01485 goes to 0.0149 and then 0.01, so the direct expenses and
        // the overhead give back a kopeck each.
        QTest::newRow("two kopecks over, rounded to four places first")
            << "0.495|0.03|0.01|0.01|0.01|0.01" << "0.00|0.00|0.01";
        QTest::newRow("an empty profit counts as none") << "1.5|10|6|4||15" << "9.00|6.00|0.00";
        QTest::newRow("no volume, no figures") << "|10|6|4||" << "||";
        // 2 times 252.50 is 505.00, not the given 505.01, so the gap does not come from rounding
        // the three figures and none of them is moved. The next row breaks the other condition:
        // its figures make 39373.09 per unit against 39373.10.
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
        SmetaTotals totals;
        // Before a line is added the total is an empty string, not a zero.
        QCOMPARE(totals.direct(), QString());
        const QStringList once = totals.add(amounts);
        QCOMPARE(once.join(QLatin1Char('|')), parts);
        // The totals are the sums of the figures given for the lines.
        const QStringList again = totals.add(amounts);
        // The second add of a tied line can give other figures, because the turn has moved on. For
        // the three halves the direct expenses are 42420.82 and then 42420.83, so the total is
        // 84841.65 and not twice the first figure.
        QCOMPARE(totals.direct(), addNumbers(once.at(0), again.at(0)));
        QCOMPARE(totals.overhead(), addNumbers(once.at(1), again.at(1)));
        QCOMPARE(totals.profit(), addNumbers(once.at(2), again.at(2)));
        QCOMPARE(totals.full(), addNumbers(a.at(5), a.at(5)));
    }

    // The kopecks of ties go to the figures in turn over the lines of an estimate, to
    // those among the tied that come next; no column takes them all.
    void tiesInTurn()
    {
        const SmetaTotals::Line halves{"2.5", "39373.09", "16968.33", "14625.33", "7779.43", "98432.73"};
        // Overhead and profit rounded up alike by 0.004; the direct expenses by less.
        const SmetaTotals::Line overheadAndProfit{"4.6", "64203.39", "33519.42", "20029.81", "10654.16", "295335.59"};
        // One SmetaTotals takes all seven lines, so the order of the add calls is part of the
        // expected results. The first three give the kopeck back from the direct expenses, the
        // overhead and the profit, and the fourth starts the round again.
        SmetaTotals totals;
        QCOMPARE(totals.add(halves), (QStringList{"42420.82", "36563.33", "19448.58"}));
        QCOMPARE(totals.add(halves), (QStringList{"42420.83", "36563.32", "19448.58"}));
        QCOMPARE(totals.add(halves), (QStringList{"42420.83", "36563.33", "19448.57"}));
        QCOMPARE(totals.add(halves), (QStringList{"42420.82", "36563.33", "19448.58"}));
        // The turn is at the overhead, which is among the tied.
        QCOMPARE(totals.add(overheadAndProfit), (QStringList{"154189.33", "92137.12", "49009.14"}));
        // The profit next, and the turn then passes over the direct expenses, not tied.
        QCOMPARE(totals.add(overheadAndProfit), (QStringList{"154189.33", "92137.13", "49009.13"}));
        QCOMPARE(totals.add(overheadAndProfit), (QStringList{"154189.33", "92137.12", "49009.14"}));
        // Moving kopecks keeps the columns in step with the full cost: 632251.29 + 422664.68 +
        // 224821.72 = 1279737.69, which is also four times 98432.73 plus three times 295335.59.
        QCOMPARE(totals.direct(), QStringLiteral("632251.29"));
        QCOMPARE(totals.overhead(), QStringLiteral("422664.68"));
        QCOMPARE(totals.profit(), QStringLiteral("224821.72"));
        QCOMPARE(totals.full(), QStringLiteral("1279737.69"));
    }
};

// The class with Q_OBJECT is declared in this source and not in a header, so the moc output has to
// be included after it.
QTEST_MAIN(TestSmetaAmounts)
#include "tst_smetaamounts.moc"
