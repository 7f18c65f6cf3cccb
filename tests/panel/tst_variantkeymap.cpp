// The list-keyed map: key order, look-ups, overwriting and summing rows.
#include "variantkeymap.h"

#include <QDate>
#include <QtTest>

namespace {

// A key is a list of values compared position by position, so one map can hold keys of different
// types and lengths.
typedef QList<QVariant> Key;

// QMap returns its keys in ascending order, so this list shows the order the map really keeps,
// whatever the order of insertion.
QList<Key> keysInOrder(const VariantKeyMap &map)
{
    return map.rows.keys();
}

} // namespace

Q_DECLARE_METATYPE(QList<QVariant>)

class TestVariantKeyMap : public QObject
{
    Q_OBJECT

private slots:
    void ordering_data();
    void ordering();
    void orderingIsStrictWeak();
    void findMatchesOnCommonLength();
    void findEmptyKey();
    void insertAddsInKeyOrder();
    void insertOverwritesMatchingRow();
    void insertSumsSumColumns();
    void wideAndDecimalKeysStaySeparate_data();
    void wideAndDecimalKeysStaySeparate();
    void findGreaterAndLess();
    void emptyKeyRowIsTheOnlyRow();
    void plainQMapUsesTheSameOrder();
};

// "less" is the expected a < b and "greater" the expected b < a. Both false means the map takes
// the two keys for the same one.
void TestVariantKeyMap::ordering_data()
{
    QTest::addColumn<Key>("a");
    QTest::addColumn<Key>("b");
    QTest::addColumn<bool>("less");
    QTest::addColumn<bool>("greater");

    QTest::newRow("int") << Key{1} << Key{2} << true << false;
    // The first values tie, so the second decides: 5 against 3 makes a the greater.
    QTest::newRow("int equal, next decides") << Key{1, 5} << Key{1, 3} << false << true;
    // Only the positions both keys have are compared, so a key equals each of its extensions. An
    // empty key shares no position with another and so equals every key, as the next row shows.
    QTest::newRow("common length equal") << Key{1} << Key{1, 5} << false << false;
    QTest::newRow("empty key") << Key{} << Key{3} << false << false;
    // Texts go by character code, not by the alphabet: capitals come before small letters, and Ё
    // (U+0401) even before А (U+0410).
    QTest::newRow("capital Be before small a") << Key{QStringLiteral("Б")} << Key{QStringLiteral("а")} << true
                                               << false;
    QTest::newRow("capital Io before capital A") << Key{QStringLiteral("Ё")} << Key{QStringLiteral("А")} << true
                                                 << false;
    QTest::newRow("dates") << Key{QDate(2013, 1, 31)} << Key{QDate(2013, 2, 1)} << true << false;
    QTest::newRow("null date first") << Key{QDate()} << Key{QDate(1900, 1, 1)} << true << false;
    QTest::newRow("false before true") << Key{false} << Key{true} << true << false;
    QTest::newRow("long long") << Key{qint64(5000000000LL)} << Key{qint64(5000000001LL)} << true << false;
    // Numbers of different types compare by value, so 7 is the same key in either width.
    QTest::newRow("long long and int") << Key{qint64(7)} << Key{7} << false << false;
    QTest::newRow("double") << Key{1.25} << Key{1.5} << true << false;
    QTest::newRow("double and int") << Key{2.0} << Key{2} << false << false;
    // Were -1 turned into an unsigned number, it would become the largest one and land after 1.
    QTest::newRow("negative and unsigned") << Key{-1} << Key{quint64(1)} << true << false;
    QTest::newRow("null first") << Key{QVariant()} << Key{0} << true << false;
    // The two nulls tie and the comparison moves on to 1 against 2, hence true.
    QTest::newRow("nulls equal") << Key{QVariant(), 1} << Key{QVariant(), 2} << true << false;
    QTest::newRow("date time") << Key{QDateTime(QDate(2019, 4, 9), QTime(13, 45))}
                               << Key{QDateTime(QDate(2019, 4, 9), QTime(13, 46))} << true << false;
}

void TestVariantKeyMap::ordering()
{
    QFETCH(Key, a);
    QFETCH(Key, b);
    QFETCH(bool, less);
    QFETCH(bool, greater);
    QCOMPARE(a < b, less);
    QCOMPARE(b < a, greater);
}

// The keys have one element each for a reason: across different lengths equivalence is not
// transitive. {1, 5} equals {1} and {1} equals {1, 6}, yet {1, 5} is less than {1, 6}.
void TestVariantKeyMap::orderingIsStrictWeak()
{
    // Every pair and triple of a mixed set of single-element keys obeys the rules a
    // sorted container relies on.
    const QList<Key> keys = {Key{QVariant()}, Key{false}, Key{true}, Key{0}, Key{1}, Key{-3},
                             Key{qint64(1) << 40}, Key{(qint64(1) << 40) + 1}, Key{0.5}, Key{1.0},
                             Key{quint64(18446744073709551615ULL)}, Key{QStringLiteral("1")},
                             Key{QStringLiteral("10")}, Key{QStringLiteral("9")}, Key{QString()},
                             Key{QDate(2020, 1, 1)}, Key{QDate()}, Key{QTime(10, 0)},
                             Key{QDateTime(QDate(2020, 1, 1), QTime(0, 0))}, Key{QByteArray("x")}};
    for (const Key &a : keys) {
        QVERIFY(!(a < a));
        for (const Key &b : keys) {
            QVERIFY2(!(a < b && b < a), "asymmetry");
            // Neither is less, which is how a sorted map recognises equal keys; the set has such
            // pairs, for example 1 and 1.0.
            const bool abEquivalent = !(a < b) && !(b < a);
            for (const Key &c : keys) {
                if (a < b && b < c)
                    QVERIFY2(a < c, "transitivity");
                const bool bcEquivalent = !(b < c) && !(c < b);
                if (abEquivalent && bcEquivalent)
                    QVERIFY2(!(a < c) && !(c < a), "transitivity of equivalence");
            }
        }
    }
}

void TestVariantKeyMap::findMatchesOnCommonLength()
{
    VariantKeyMap map;
    map.insertRow(Key{1, 5}, {"a", "b", "c"});
    // The shorter {1} and the longer {1, 5, 9} both find the row {1, 5}; {1, 6} differs within the
    // common length and finds nothing.
    QVERIFY(map.find(Key{1}) != map.rows.end());
    QCOMPARE(map.find(Key{1, 5, 9}).key(), (Key{1, 5}));
    QVERIFY(map.find(Key{1, 6}) == map.rows.end());

    // {1} matches the stored {1, 5}, so the row's texts are replaced and no row is added. The
    // stored key keeps its full length.
    map.insertRow(Key{1}, {"x", "y", "z"});
    QCOMPARE(map.rows.size(), 1);
    QCOMPARE(map.rows.firstKey(), (Key{1, 5}));
    QCOMPARE(map.rows.first(), (QStringList{"x", "y", "z"}));
}

void TestVariantKeyMap::findEmptyKey()
{
    VariantKeyMap map;
    // An empty key equals every row, but in an empty map there is none to find.
    QVERIFY(map.find(Key{}) == map.rows.end());
    map.insertRow(Key{2}, {"two"});
    map.insertRow(Key{1}, {"one"});
    // Of all the rows it equals, the first in key order is found: 1, although 2 was inserted
    // earlier. The insertion below rewrites that same row.
    QCOMPARE(map.find(Key{}).key(), (Key{1}));
    map.insertRow(Key{}, {"first"});
    QCOMPARE(map.rows.size(), 2);
    QCOMPARE(map.rows.value(Key{1}), QStringList{"first"});
}

void TestVariantKeyMap::insertAddsInKeyOrder()
{
    VariantKeyMap map;
    map.insertRow(Key{2}, {"2"});
    map.insertRow(Key{1}, {"1"});
    QCOMPARE(map.find(Key{2}).value(), QStringList{"2"});
    QVERIFY(map.find(Key{3}) == map.rows.end());
    map.insertRow(Key{3}, {"3"});
    // With false as the last argument the row still has to land in its place, here before all the
    // others.
    map.insertRow(Key{0}, {"0"}, false);
    QCOMPARE(keysInOrder(map), (QList<Key>{Key{0}, Key{1}, Key{2}, Key{3}}));
}

void TestVariantKeyMap::insertOverwritesMatchingRow()
{
    VariantKeyMap map;
    map.insertRow(Key{4}, {"2", "4", "1"});
    // Two texts over three: the first two are replaced.
    map.insertRow(Key{4}, {"0", "6"});
    QCOMPARE(map.rows.value(Key{4}), (QStringList{"0", "6", "1"}));  // longer stored texts stay
}

void TestVariantKeyMap::insertSumsSumColumns()
{
    // Column 1 is a sum column: on a repeated key its numbers are added, 2.5 + 1.25 = 3.75, while
    // column 0 takes the newer text.
    VariantKeyMap map(QList<int>{1});
    map.insertRow(Key{7}, {"a", "2.5"});
    map.insertRow(Key{7}, {"b", "1.25"});
    QCOMPARE(map.rows.size(), 1);
    QCOMPARE(map.rows.value(Key{7}).at(0), QStringLiteral("b"));
    QCOMPARE(map.rows.value(Key{7}).at(1), QStringLiteral("3.75"));
}

void TestVariantKeyMap::wideAndDecimalKeysStaySeparate_data()
{
    QTest::addColumn<Key>("first");
    QTest::addColumn<Key>("second");
    QTest::newRow("64-bit keys") << Key{1, qint64(5000000000LL)} << Key{1, qint64(5000000001LL)};
    QTest::newRow("double keys") << Key{QStringLiteral("Дом"), 0.1} << Key{QStringLiteral("Дом"), 0.2};
    // Texts are compared as texts even when they look like numbers, so these are two keys.
    QTest::newRow("decimal texts") << Key{QStringLiteral("12.50")} << Key{QStringLiteral("12.5")};
    QTest::newRow("null and zero") << Key{1, QVariant()} << Key{1, 0};
}

void TestVariantKeyMap::wideAndDecimalKeysStaySeparate()
{
    QFETCH(Key, first);
    QFETCH(Key, second);
    VariantKeyMap map(QList<int>{0});
    map.insertRow(first, {"1"});
    map.insertRow(second, {"2"});
    // The first key comes back after a close neighbour was added. It must reach its own row, 1 +
    // 10 = 11, and leave the neighbour's 2 alone.
    map.insertRow(first, {"10"});
    QCOMPARE(map.rows.size(), 2);
    QCOMPARE(map.rows.value(first), QStringList{"11"});
    QCOMPARE(map.rows.value(second), QStringList{"2"});
}

void TestVariantKeyMap::findGreaterAndLess()
{
    VariantKeyMap map;
    map.insertRow(Key{1}, {"1"});
    map.insertRow(Key{3}, {"3"});
    map.insertRow(Key{5}, {"5"});
    QCOMPARE(map.findGreater(Key{3}).key(), Key{5});
    // The key searched for need not be in the map: from 2 the nearest greater row is 3.
    QCOMPARE(map.findGreater(Key{2}).key(), Key{3});
    QVERIFY(map.findGreater(Key{5}) == map.rows.end());
    QCOMPARE(map.findLess(Key{4}).key(), Key{1});  // the first lesser row in key order
    QVERIFY(map.findLess(Key{1}) == map.rows.end());
    // An empty key equals every row, so no row is greater than it.
    QVERIFY(map.findGreater(Key{}) == map.rows.end());

    // Truth values decide nothing in these searches, yet a new row still lands in order.
    VariantKeyMap flags;
    flags.insertRow(Key{true}, {"t"});
    // The ordering puts true after false, but this search does not go by truth values and finds
    // nothing.
    QVERIFY(flags.findGreater(Key{false}) == flags.rows.end());
    flags.insertRow(Key{false}, {"f"});
    QCOMPARE(keysInOrder(flags), (QList<Key>{Key{false}, Key{true}}));
}

void TestVariantKeyMap::emptyKeyRowIsTheOnlyRow()
{
    VariantKeyMap map;
    // This row's key equals any other, so each later insertion overwrites it instead of adding a
    // row: "any" becomes "five", then "x". A search for 9 finds it too.
    map.insertRow(Key{}, {"any"});
    map.insertRow(Key{5}, {"five"});
    map.insertRow(Key{QStringLiteral("x")}, {"x"});
    QCOMPARE(map.rows.size(), 1);
    QCOMPARE(map.find(Key{9}).value(), QStringList{"x"});
}

void TestVariantKeyMap::plainQMapUsesTheSameOrder()
{
    QMap<Key, QStringList> matrix;
    matrix.insert(Key{QStringLiteral("б"), 2}, {"b2"});
    // 2 to the power 33 has only zeros in its low 32 bits. Cut to an int it would be 0 and come
    // before 1, and the check of the first row would fail.
    matrix.insert(Key{QStringLiteral("а"), qint64(1) << 33}, {"a-big"});
    matrix.insert(Key{QStringLiteral("а"), 1}, {"a1"});
    QCOMPARE(matrix.size(), 3);
    QCOMPARE(matrix.first(), QStringList{"a1"});
    QCOMPARE(matrix.last(), QStringList{"b2"});
}

QTEST_MAIN(TestVariantKeyMap)
#include "tst_variantkeymap.moc"
