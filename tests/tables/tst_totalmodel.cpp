// Totals model: cell texts and flags, level keys, carrying a level into the next one
// with decimal texts, and the zero test.
#include "decimaltext.h"
#include "qtotalmodel.h"

#include <QtTest>

// Exercises QTotalModel through its public calls, with each test building a model of its own so
// that no state passes between tests. A test calls initLevels first, because that sets the grid
// size, then fills flags, texts or keys and compares what the model reports. Carry tests put
// amounts in one level, call carryLevel and read the sum from the level above it in number. The
// last test runs the full cycle of set, carry and clear over three levels and checks it against
// integer arithmetic.
class TotalModelTest : public QObject
{
    Q_OBJECT
private slots:
    void initBuildsEmptyGrid();
    void outOfRangeLevelsAreIgnored();
    void keysAndChanges();
    // Qt Test pairs this slot with carry() by the _data suffix and runs carry() once per row, so
    // the two names must change together.
    void carry_data();
    void carry();
    void carrySkipsColumnsWithoutSumFlag();
    void queryValuesGivenToTheItems();
    void carryOfLastLevelChangesNothing();
    void carryCoversEverySubRow();
    void zeroTest_data();
    void zeroTest();
    void clearLevelKeepsFlags();
    void resetLevelsClearsKeysAndRows();
    void hundredThousandAmountsAddUpToTheKopeck();
};

void TotalModelTest::initBuildsEmptyGrid()
{
    QTotalModel m;
    QCOMPARE(m.levelCount, 0);
    m.initLevels(3, 4, 2);
    QCOMPARE(m.levelCount, 3);
    QCOMPARE(m.rowsPerLevel, 2);
    QCOMPARE(m.rowCount(), 6);
    QCOMPARE(m.columnCount(), 4);
    // Every cell needs an item straight after initLevels, since the lines below dereference item()
    // without a null check.
    for (int r = 0; r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            QVERIFY(m.item(r, c) != nullptr);
    // The arguments are level, column, text and sub-row. The grid row is level * rowsPerLevel +
    // sub-row, here 2 * 2 + 1 = 5.
    m.setCell(2, 3, QStringLiteral("5.25"), 1);
    // level 2, sub-row 1 is grid row 5
    QCOMPARE(m.item(5, 3)->text(), QStringLiteral("5.25"));
    QCOMPARE(m.cellText(2, 3, 1), QStringLiteral("5.25"));
    QCOMPARE(m.cellUserText(2, 3, 1), QStringLiteral("5.25"));
    // the items and the cell operations show the same texts and flags, both ways
    m.item(0, 1)->setText(QStringLiteral("7"));
    m.item(0, 1)->setData(3, QTotalModel::FlagsRole);
    QCOMPARE(m.cellText(0, 1), QStringLiteral("7"));
    QCOMPARE(m.cellFlags(0, 1), 3);
    QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("7"));
    // clone() returns a new item that the caller owns, hence the scoped pointer.
    QScopedPointer<QStandardItem> copy(m.item(0, 1)->clone());
    QCOMPARE(copy->text(), QStringLiteral("7"));
    m.setCell(0, 1, QString());
    m.setCellFlags(0, 1, 0);
    QCOMPARE(m.item(0, 1)->data(QTotalModel::FlagsRole).toInt(), 0);

    // Without the third argument the flags are replaced; with true they are added, so column 1
    // ends at 1 | 2 = 3. The sub-row defaults to 0, which is why sub-row 1 still reads 0 below.
    m.setColumnsFlags({1}, QTotalModel::CellSum);
    m.setColumnsFlags({1}, QTotalModel::CellZeroTest, true);
    m.setColumnsFlags({2}, 5);
    for (int level = 0; level < 3; ++level) {
        QCOMPARE(m.cellFlags(level, 1), 3);
        QCOMPARE(m.cellFlags(level, 2), 5);
        QCOMPARE(m.cellFlags(level, 1, 1), 0);
    }
    m.setColumnsFlags({1}, QTotalModel::CellZeroTest);  // replaces
    QCOMPARE(m.cellFlags(0, 1), 2);
    m.clearColumnsFlags();
    QCOMPARE(m.cellFlags(1, 2), 0);

    // a second initLevels discards cells and flags
    m.setColumnsFlags({0}, 1);
    m.initLevels(2, 2, 1);
    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(m.cellFlags(0, 0), 0);
    // This cell held 5.25 before; in the smaller grid its position is out of range and reads as
    // empty.
    QCOMPARE(m.cellText(2, 3, 1), QString());
}

void TotalModelTest::outOfRangeLevelsAreIgnored()
{
    QTotalModel m;
    m.initLevels(2, 2, 1);
    // With two levels the valid numbers are 0 and 1, so 2 is the first one past the end. Setters
    // must drop the value and getters give an empty or zero result.
    m.setLevelKey(2, QStringLiteral("X"));
    m.setLevelStartRow(2, 9);
    QCOMPARE(m.levelKey(2), QString());
    QCOMPARE(m.previousLevelKey(2), QString());
    QCOMPARE(m.levelStartRow(2), 0);
    QVERIFY(!m.levelChanged(2));
    m.setLevelColumnsFlags(2, {0}, 1);
    m.clearLevel(5);
    m.setCell(9, 9, QStringLiteral("1"));
    QCOMPARE(m.cellText(9, 9), QString());
    // A level that doesn't exist counts as non-zero, the same answer as for a level with no tested
    // cell.
    QVERIFY(m.levelHasNonZero(2));
}

void TotalModelTest::keysAndChanges()
{
    QTotalModel m;
    m.initLevels(3, 1, 1);
    // Both the current and the previous key start empty, so they are equal and nothing has changed
    // yet.
    QVERIFY(!m.levelChanged(1));
    m.setLevelKey(1, QStringLiteral("A"));
    QVERIFY(m.levelChanged(1));
    m.acceptLevelKey(1);
    QVERIFY(!m.levelChanged(1));
    QCOMPARE(m.previousLevelKey(1), QStringLiteral("A"));
    m.setLevelKey(1, QStringLiteral("a"));  // case-sensitive
    QVERIFY(m.levelChanged(1));
    m.setPreviousLevelKey(1, QStringLiteral("a"));
    QVERIFY(!m.levelChanged(1));
    m.setLevelStartRow(1, 7);
    QCOMPARE(m.levelStartRow(1), 7);
}

void TotalModelTest::carry_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("expected");
    // the results are what addNumbers gives: trailing zeros of the operands dropped
    QTest::newRow("into empty") << "12.50" << "" << "12.5";
    QTest::newRow("into 7") << "12.50" << "7" << "19.5";
    // Empty text counts as zero, and the sum is written as "0" rather than left empty.
    QTest::newRow("empty into empty") << "" << "" << "0";
    // The operands shrink to -0.1 and 0.1, and the sum keeps their one decimal place, giving "0.0"
    // and not "0".
    QTest::newRow("negative") << "-0.10" << "0.10" << "0.0";
    // A comma is read as the decimal separator and a space as digit grouping: 1000.5 + 0.25 =
    // 1000.75.
    QTest::newRow("comma and spaces") << "1 000,5" << "0.25" << "1000.75";
    // The sum has 21 digits, more than a double can hold, so this row fails if the addition ever
    // goes through floating point. Zeros produced by the sum itself stay.
    QTest::newRow("long fractions") << "0.000000001" << "99999999999.999999999" << "100000000000.000000000";
}

void TotalModelTest::carry()
{
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(QString, expected);
    QTotalModel m;
    m.initLevels(2, 1, 1);
    m.setColumnsFlags({0}, QTotalModel::CellSum);
    m.setCell(0, 0, mine);
    m.setCell(1, 0, theirs);
    m.carryLevel(0);
    QCOMPARE(m.cellText(1, 0), expected);
    QCOMPARE(m.cellUserText(1, 0), expected);
    QCOMPARE(m.cellText(0, 0), mine);  // the giving level is left as it was
}

// A value handed to a cell's item as it came from a query (SQLite gives binary reals)
// becomes the text of the stored number, which the carry adds exactly.
void TotalModelTest::queryValuesGivenToTheItems()
{
    QTotalModel m;
    m.initLevels(2, 1, 1);
    m.setColumnsFlags({0}, QTotalModel::CellSum);
    // Each value replaces the last in level 0 while level 1 accumulates: 12.5 + 0.00005 + 3 + 0.25
    // = 15.75005. The small value checks that a number which could print as 5e-05 is still added
    // correctly.
    for (const QVariant &value : {QVariant(12.5), QVariant(0.00005), QVariant(qlonglong(3)), QVariant(0.25)}) {
        m.setData(m.index(0, 0), value);
        m.carryLevel(0);
    }
    QCOMPARE(m.cellText(0, 0), QStringLiteral("0.25"));
    QCOMPARE(m.cellText(1, 0), QStringLiteral("15.75005"));
    // A large round double must also become plain digits, not exponent form such as 2e+06.
    m.setData(m.index(0, 0), QVariant(2000000.0));
    QCOMPARE(m.cellText(0, 0), QStringLiteral("2000000"));
}

void TotalModelTest::carrySkipsColumnsWithoutSumFlag()
{
    QTotalModel m;
    m.initLevels(2, 3, 1);
    m.setCellFlags(1, 1, QTotalModel::CellSum);  // the receiving cell decides
    m.setCellFlags(0, 2, QTotalModel::CellSum);  // giving cell only: ignored
    for (int c = 0; c < 3; ++c) {
        m.setCell(0, c, QStringLiteral("2"));
        m.setCell(1, c, QStringLiteral("3"));
    }
    m.carryLevel(0);
    QCOMPARE(m.cellText(1, 0), QStringLiteral("3"));
    QCOMPARE(m.cellText(1, 1), QStringLiteral("5"));
    QCOMPARE(m.cellText(1, 2), QStringLiteral("3"));
}

void TotalModelTest::carryOfLastLevelChangesNothing()
{
    QTotalModel m;
    m.initLevels(2, 1, 1);
    m.setColumnsFlags({0}, QTotalModel::CellSum);
    m.setCell(1, 0, QStringLiteral("4"));
    // Level 1 is the last of two and has no level to receive its sum; 7 is out of range. Both
    // calls must leave the cells alone.
    m.carryLevel(1);
    m.carryLevel(7);
    QCOMPARE(m.cellText(1, 0), QStringLiteral("4"));
    QCOMPARE(m.cellText(0, 0), QString());
}

void TotalModelTest::carryCoversEverySubRow()
{
    QTotalModel m;
    m.initLevels(2, 2, 2);
    // The third argument replaces the flags and the fourth picks the sub-row. Column 0 is thus
    // summed only in sub-row 0, column 1 in both.
    m.setColumnsFlags({0, 1}, QTotalModel::CellSum, false, 0);
    m.setColumnsFlags({1}, QTotalModel::CellSum, false, 1);
    m.setCell(0, 0, QStringLiteral("1"), 1);
    m.setCell(0, 1, QStringLiteral("2"), 1);
    m.setCell(0, 1, QStringLiteral("3"), 0);
    m.carryLevel(0);
    // Sub-rows are carried separately: column 1 gives 3 and 2, not a joint 5.
    QCOMPARE(m.cellText(1, 1, 0), QStringLiteral("3"));
    QCOMPARE(m.cellText(1, 0, 1), QString());  // no flag at sub-row 1 of column 0
    QCOMPARE(m.cellText(1, 1, 1), QStringLiteral("2"));
}

void TotalModelTest::zeroTest_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("flags");
    QTest::addColumn<bool>("nonZero");
    const int z = QTotalModel::CellZeroTest;
    QTest::newRow("zero, empty, 0.00") << QStringList{"0", "", "0.00"} << QList<int>{z, z, z} << false;
    QTest::newRow("space grouped") << QStringList{"0", "1 200", ""} << QList<int>{z, z, z} << true;
    QTest::newRow("nbsp grouped") << QStringList{QStringLiteral("1\u00a0200"), "0", ""}
                                  << QList<int>{z, z, z} << true;
    // The 5 sits in a cell whose flags lack the zero-test bit, so only the "0" in column 0 counts.
    QTest::newRow("untested text ignored") << QStringList{"0", "5", ""} << QList<int>{z, 1, 0} << false;
    // With nothing to test the level is reported as non-zero.
    QTest::newRow("no tested cell") << QStringList{"0", "", ""} << QList<int>{1, 0, 4} << true;
    // The flag is tested as a bit, so z combined with another flag still takes part.
    QTest::newRow("negative") << QStringList{"-0.01", "", ""} << QList<int>{z | 1, z, z} << true;
}

void TotalModelTest::zeroTest()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, flags);
    QFETCH(bool, nonZero);
    QTotalModel m;
    m.initLevels(2, texts.size(), 1);
    for (int c = 0; c < texts.size(); ++c) {
        m.setCellFlags(1, c, flags.at(c));
        m.setCell(1, c, texts.at(c));
    }
    QCOMPARE(m.levelHasNonZero(1), nonZero);
}

void TotalModelTest::clearLevelKeepsFlags()
{
    QTotalModel m;
    m.initLevels(2, 2, 2);
    m.setColumnsFlags({1}, 7);
    // The text goes into sub-row 1 to show that clearLevel empties all sub-rows of the level, not
    // just the default one.
    m.setCell(0, 1, QStringLiteral("9"), 1);
    m.setCell(1, 1, QStringLiteral("9"));
    m.clearLevel(0);
    QCOMPARE(m.cellText(0, 1, 1), QString());
    QCOMPARE(m.cellUserText(0, 1, 1), QString());
    QCOMPARE(m.cellText(1, 1), QStringLiteral("9"));
    QCOMPARE(m.cellFlags(0, 1), 7);
    QCOMPARE(m.cellFlags(1, 1), 7);
}

void TotalModelTest::resetLevelsClearsKeysAndRows()
{
    QTotalModel m;
    m.initLevels(3, 1, 1);
    m.setColumnsFlags({0}, QTotalModel::CellSum);
    for (int level = 0; level < 3; ++level) {
        m.setLevelKey(level, QStringLiteral("k"));
        m.acceptLevelKey(level);
        // Leaves "k" as the previous key and "n" as the current one, so the level counts as
        // changed until resetLevels empties both.
        m.setLevelKey(level, QStringLiteral("n"));
        m.setLevelStartRow(level, 4);
        m.setCell(level, 0, QStringLiteral("1"));
    }
    m.resetLevels();
    for (int level = 0; level < 3; ++level) {
        QVERIFY(!m.levelChanged(level));
        QCOMPARE(m.levelKey(level), QString());
        QCOMPARE(m.previousLevelKey(level), QString());
        QCOMPARE(m.levelStartRow(level), 0);
        QCOMPARE(m.cellText(level, 0), QString());
        QCOMPARE(m.cellFlags(level, 0), int(QTotalModel::CellSum));
    }
}

// 100,000 amounts with kopecks, carried one by one into a group level and from
// there into the grand total: both must match the exact integer sum of kopecks,
// with no rounding anywhere.
void TotalModelTest::hundredThousandAmountsAddUpToTheKopeck()
{
    QTotalModel m;
    m.initLevels(3, 1, 1);
    m.setColumnsFlags({0}, QTotalModel::CellSum);
    // A fixed seed and unsigned 32-bit wraparound give the same amounts on every run.
    quint32 seed = 12345;
    qint64 kopecks = 0;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const qint64 amount = qint64(seed % 10000000u) - 2000000;  // -20 000.00 .. 79 999.99
        kopecks += amount;
        // The sign is written separately because integer division loses it for small amounts: -5 /
        // 100 is 0, yet the text must be "-0.05".
        const QString text = QStringLiteral("%1%2.%3")
                                 .arg(amount < 0 ? QStringLiteral("-") : QString())
                                 .arg(qAbs(amount) / 100)
                                 .arg(qAbs(amount) % 100, 2, 10, QLatin1Char('0'));
        m.setCell(0, 0, text);
        m.carryLevel(0);
        m.clearLevel(0);
        // The last group closes at i = 99999, so no amount is left behind in level 1. Clearing it
        // after the carry keeps a group from being added to the grand total again.
        if (i % 1000 == 999) {  // a group closes every 1000 rows
            m.carryLevel(1);
            m.clearLevel(1);
        }
    }
    const QString expected = QStringLiteral("%1%2.%3")
                                 .arg(kopecks < 0 ? QStringLiteral("-") : QString())
                                 .arg(qAbs(kopecks) / 100)
                                 .arg(qAbs(kopecks) % 100, 2, 10, QLatin1Char('0'));
    const QString total = m.cellText(2, 0);
    // Compared as numbers, since the total may have fewer decimals than the expected text, such as
    // 12.5 against 12.50.
    QVERIFY2(compareNumbers(total, QStringLiteral("="), expected),
             qPrintable(total + QStringLiteral(" != ") + expected));
    // The whole parts must also match as text. If the total has no point, indexOf gives -1 and
    // left(-1) returns the entire string.
    QCOMPARE(total.left(total.indexOf(QLatin1Char('.'))), expected.left(expected.indexOf(QLatin1Char('.'))));
    QCOMPARE(m.cellText(1, 0), QString());
}

QTEST_MAIN(TotalModelTest)
#include "tst_totalmodel.moc"
