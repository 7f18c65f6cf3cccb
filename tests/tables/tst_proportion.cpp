// Proportional share table: the shares of a total in exact decimal texts, the
// hand-out of the rounding remainder, key lookup and entry order.
#include "proportionmap.h"

#include <QtTest>

// Runs a proportional share table through QtTest cases and compares the resulting decimal texts.
// Most cases build a ProportionMap, change it through its own calls and read the outcome back as
// texts, so a stray trailing zero or a minus before a zero fails a comparison. The distribution
// cases are table driven: a data slot supplies weights, total and precision, and the slot of the
// same name builds a fresh map for every row. The other cases keep one map through several calls,
// so there the order of the steps is part of what is checked.
class ProportionTest : public QObject
{
    Q_OBJECT
private slots:
    void distribute_data();
    void distribute();
    void inactiveEntries();
    void emptyTable();
    void keysAgreeOnCommonPositions();
    void entriesKeepInsertionOrder();
    void totalsAndAmounts();
    void unitOfPrecision_data();
    void unitOfPrecision();
};

// The index serves as key, giving "0", "1", "2", because add() merges entries whose keys agree;
// with one shared key three weights of 1 would become a single entry of weight 3.
static ProportionMap weighted(const QStringList &weights, int precision)
{
    ProportionMap map(precision);
    for (int i = 0; i < weights.size(); ++i)
        map.add({QString::number(i)}, weights.at(i), QString());
    return map;
}

static QStringList repeated(int n, const QString &text)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << text;
    return out;
}

// Shares come back in iteration order, so a test can tell which entry took a unit of the
// remainder.
static QStringList shares(const ProportionMap &map)
{
    QStringList out;
    for (const auto &e : map)
        out << e.second.share;
    return out;
}

void ProportionTest::distribute_data()
{
    QTest::addColumn<QStringList>("weights");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QStringList>("expected");
    // 10 / 3 = 3.33 rounds to 3 for each entry, 9 in all; the missing unit goes to the first
    // entry, giving 4, 3, 3.
    QTest::newRow("1,1,1 of 10") << QStringList{"1", "1", "1"} << "10" << 0 << QStringList{"4", "3", "3"};
    // 3.67 rounds to 4 three times; the surplus unit is taken from the first entry
    QTest::newRow("1,1,1 of 11") << QStringList{"1", "1", "1"} << "11" << 0 << QStringList{"3", "4", "4"};
    // 0.67 rounds to 1 three times, which is 3 against a total of 2, so one unit is taken back
    // from the first entry and leaves it 0.
    QTest::newRow("1,1,1 of 2, negative remainder")
        << QStringList{"1", "1", "1"} << "2" << 0 << QStringList{"0", "1", "1"};
    // 0.333 and 0.667 round to 0.33 and 0.67, which already add up to 1, so no remainder is handed
    // out.
    QTest::newRow("1,2 of 1 at 2 decimals") << QStringList{"1", "2"} << "1" << 2 << QStringList{"0.33", "0.67"};
    // The weights sum to 0, so there is nothing to divide by; the shares are "0" and the total of
    // 25 stays unassigned.
    QTest::newRow("zero weights") << QStringList{"0", "0"} << "25" << 0 << QStringList{"0", "0"};
    QTest::newRow("total 0") << QStringList{"2", "1"} << "0" << 0 << QStringList{"0", "0"};
    // 36.75, 36.75 and 73.5 round to 37, 37 and 74, which is 148; the excess unit comes off the
    // first entry although the third is the largest.
    QTest::newRow("widths 100,100,200 of 147")
        << QStringList{"100", "100", "200"} << "147" << 0 << QStringList{"36", "37", "74"};
    // 29.4 rounds to 29 ten times, 290 in all; the remaining 4 units go one apiece to the first
    // four entries.
    QTest::newRow("ten widths of 294") << repeated(10, QStringLiteral("100")) << "294" << 0
                                       << QStringList{"30", "30", "30", "30", "29", "29", "29", "29", "29", "29"};
    // At two decimals the unit is 0.01: three shares of 33.33 make 99.99, and the last 0.01 goes
    // to the first.
    QTest::newRow("money at 2 decimals") << QStringList{"3", "3", "3"} << "100.00" << 2
                                         << QStringList{"33.34", "33.33", "33.33"};
    // The sign runs through the whole calculation: -3.33 rounds to -3, the remainder is -1, and
    // the first share grows to -4.
    QTest::newRow("negative total") << QStringList{"1", "1", "1"} << "-10" << 0 << QStringList{"-4", "-3", "-3"};
    // A total with more decimals than the precision can never be made of whole
    // units; the remainder is rounded to the precision before the hand-out, so it ends.
    QTest::newRow("all round to zero") << QStringList{"1", "1", "1", "1"} << "1.6" << 0
                                       << QStringList{"1", "1", "0", "0"};
    // 0.5 / 6 rounds to 0 everywhere; the remainder of 0.5 rounds up to one whole unit, so the
    // shares add up to 1, more than the total.
    QTest::newRow("all round to zero, half") << QStringList{"1", "1", "1", "1", "1", "1"} << "0.5" << 0
                                             << QStringList{"1", "0", "0", "0", "0", "0"};
    // The remainder of 0.4 rounds to 0 units, so nothing is handed out and the shares do not reach
    // the total.
    QTest::newRow("below half a unit") << QStringList{"1", "1", "1", "1", "1", "1"} << "0.4" << 0
                                       << QStringList{"0", "0", "0", "0", "0", "0"};
    // 1.65 rounds to 2 twice; 3.3 - 4 = -0.7 rounds to -1, so the first entry drops to 1.
    QTest::newRow("fractional remainder") << QStringList{"1", "1"} << "3.3" << 0 << QStringList{"1", "2"};
    QTest::newRow("negative fractional") << QStringList{"1", "1", "1", "1"} << "-1.6" << 0
                                         << QStringList{"-1", "-1", "0", "0"};
}

void ProportionTest::distribute()
{
    QFETCH(QStringList, weights);
    QFETCH(QString, total);
    QFETCH(int, precision);
    QFETCH(QStringList, expected);
    ProportionMap map = weighted(weights, precision);
    map.distribute(total);
    QCOMPARE(shares(map), expected);
}

void ProportionTest::inactiveEntries()
{
    // 1000 entries of weight 1 sharing 147 whole units: every share rounds to 0, so the
    // first 147 entries take one unit each.
    ProportionMap many = weighted(repeated(1000, QStringLiteral("1")), 0);
    // 147 / 1000 = 0.147 rounds to 0, which leaves the whole total as remainder.
    many.distribute(QStringLiteral("147"));
    const QStringList s = shares(many);
    QCOMPARE(s.mid(0, 147), repeated(147, QStringLiteral("1")));
    QCOMPARE(s.mid(147), repeated(853, QStringLiteral("0")));
    QCOMPARE(many.total(ProportionMap::TotalOfShares), QStringLiteral("147"));

    // Inactive entries neither count nor take a share; with keepInactive their old
    // share stays.
    ProportionMap map = weighted({"1", "1", "1"}, 0);
    map.distribute(QStringLiteral("9"));
    map.begin()->second.active = false;
    map.distribute(QStringLiteral("10"));
    // The first share was "3" after the total of 9. Distributing while the entry is inactive
    // empties it, and 10 is split between the other two.
    QCOMPARE(shares(map), (QStringList{"", "5", "5"}));
    map.distribute(QStringLiteral("9"));
    // 4.5 rounds to 5 twice, one unit too many; it is taken from the first active entry, not from
    // the inactive one ahead of it.
    QCOMPARE(shares(map), (QStringList{"", "4", "5"}));
    map.keepInactive = true;
    map.begin()->second.share = QStringLiteral("7");
    map.distribute(QStringLiteral("4"));
    // The kept 7 is not deducted from the total: the two active entries still share the full 4.
    QCOMPARE(shares(map), (QStringList{"7", "2", "2"}));
    map.deactivateAll();
    QCOMPARE(map.total(ProportionMap::TotalOfWeights), QString());
    map.add({QStringLiteral("2")}, QStringLiteral("1"), QString());  // reactivates
    // The entry with key "2" still had its weight of 1, so adding 1 gives 2; the other two stay
    // inactive and are left out of the total.
    QCOMPARE(map.total(ProportionMap::TotalOfWeights), QStringLiteral("2"));
}

void ProportionTest::emptyTable()
{
    ProportionMap map(-3);
    // A negative precision is taken as 0, by the constructor here and by reset() below.
    QCOMPARE(map.precision(), 0);
    map.distribute(QStringLiteral("10"));
    QVERIFY(map.isEmpty());
    QCOMPARE(map.total(ProportionMap::TotalOfWeights), QString());
    QCOMPARE(map.total(ProportionMap::TotalOfShares), QString());
    map.add({QStringLiteral("1")}, QStringLiteral("5"), QString());
    map.reset(-1);
    QVERIFY(map.isEmpty());
    QCOMPARE(map.precision(), 0);
}

void ProportionTest::keysAgreeOnCommonPositions()
{
    ProportionMap map(0);
    map.add({QStringLiteral("3")}, QStringLiteral("10"), QString());
    map.add({QStringLiteral("4")}, QStringLiteral("1"), QString());
    map.add({QStringLiteral("3")}, QStringLiteral("5"), QString());
    QCOMPARE(map.count(), 2);
    QCOMPARE(map.at(0).first, QStringList{QStringLiteral("3")});
    QCOMPARE(map.at(0).second.weight, QStringLiteral("15"));
    map.add({QStringLiteral("3"), QStringLiteral("x")}, QStringLiteral("1"), QStringLiteral("2"));
    QCOMPARE(map.count(), 2);
    // The keys {"3"} and {"3", "x"} are compared on their first text alone, so the weight joins
    // the existing entry: 15 + 1 = 16.
    QCOMPARE(map.at(0).second.weight, QStringLiteral("16"));
    QCOMPARE(map.at(0).second.share, QStringLiteral("2"));
    // an empty key agrees with the first entry
    QCOMPARE(map.find(QStringList())->first, QStringList{QStringLiteral("3")});
    QVERIFY(map.find({QStringLiteral("5")}) == map.end());
    // a later two-text key differing in its first text is a new entry
    map.add({QStringLiteral("5"), QStringLiteral("y")}, QStringLiteral("1"), QString());
    QCOMPARE(map.count(), 3);
}

void ProportionTest::entriesKeepInsertionOrder()
{
    ProportionMap map(0);
    for (const char *k : {"2", "10", "1"})
        map.add({QLatin1String(k)}, QStringLiteral("1"), QString());
    QStringList order;
    for (const auto &e : map)
        order << e.first.first();
    QCOMPARE(order, (QStringList{"2", "10", "1"}));
}

void ProportionTest::totalsAndAmounts()
{
    ProportionMap map(2);
    map.add({QStringLiteral("a")}, QStringLiteral("1.10"), QStringLiteral("2"));
    map.add({QStringLiteral("b")}, QStringLiteral("2.20"), QStringLiteral("3.5"));
    // Sums drop trailing zeros even at precision 2: 1.10 + 2.20 gives "3.3", not "3.30".
    QCOMPARE(map.total(ProportionMap::TotalOfWeights), QStringLiteral("3.3"));
    // A selector of 7 yields the sum of the shares, 2 + 3.5.
    QCOMPARE(map.total(7), QStringLiteral("5.5"));
    map.addExtra({QStringLiteral("b")}, QStringLiteral("1.5"));
    map.addExtra({QStringLiteral("b")}, QStringLiteral("1"));
    map.addExtra({QStringLiteral("z")}, QStringLiteral("1"));
    QCOMPARE(map.at(1).second.extra, QStringLiteral("2.5"));
    map.setExtra({QStringLiteral("a")}, QStringLiteral("note"));
    QCOMPARE(map.at(0).second.extra, QStringLiteral("note"));
    map.clearAmounts({QStringLiteral("a")});
    QCOMPARE(map.at(0).second.weight, QString());
    QCOMPARE(map.at(0).second.share, QString());
    // Entry "a" remains in the table with empty amounts, which add nothing to the sum.
    QCOMPARE(map.total(ProportionMap::TotalOfWeights), QStringLiteral("2.2"));
    map.clearAllAmounts();
    QCOMPARE(map.at(1).second.weight, QString());

    ProportionEntry e(QStringLiteral("1"), QStringLiteral("2"), true);
    e.extra = QStringLiteral("x");
    e.addWeight(QStringLiteral("0.5"));
    QCOMPARE(e.weight, QStringLiteral("1.5"));
    e.set(QStringLiteral("4"), QStringLiteral("5"), false);
    // set() replaces the whole entry, so the extra text set before it is gone as well.
    QCOMPARE(e.extra, QString());
    QVERIFY(!e.active);
    QVERIFY(!ProportionEntry().active);
}

void ProportionTest::unitOfPrecision_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("unit");
    QTest::newRow("0") << 0 << "1";
    QTest::newRow("1") << 1 << "0.1";
    QTest::newRow("3") << 3 << "0.001";
}

void ProportionTest::unitOfPrecision()
{
    QFETCH(int, precision);
    QFETCH(QString, unit);
    QCOMPARE(ProportionMap(precision).unit(), unit);
}

// The class with Q_OBJECT is declared in this .cpp file, so the generated .moc has to be included
// after it; without that include the program does not link.
QTEST_MAIN(ProportionTest)
#include "tst_proportion.moc"
