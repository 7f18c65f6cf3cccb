// Sum table: the fill cycle over a query (order of the signals, group-total rows,
// grand total, zero test, cancel), the matrix cycle, the look of written rows, the
// totals table under the table and the widths its texts need.
#include "qprogresspanel.h"
#include "qsumtablewidget.h"
#include "sumtableowner.h"
#include "testdb.h"
#include "textmeasuring.h"
#include "treeicons.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// "SELECT 'A' AS c0, ... UNION ALL SELECT ..." from rows of texts.
QString valuesQuery(const QList<QStringList> &rows)
{
    // The row {"A", "K"} becomes SELECT 'A' AS c0, 'K' AS c1. Texts are put between the quotes
    // unchanged, so a row must not contain an apostrophe. UNION ALL is used because a plain UNION
    // would drop equal rows.
    QStringList selects;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (int c = 0; c < row.size(); ++c)
            cells << QStringLiteral("'%1' AS c%2").arg(row.at(c)).arg(c);
        selects << QStringLiteral("SELECT ") + cells.join(QStringLiteral(", "));
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

// "L<tree level>|<text of column a>|<text of column b>" for every row of the table.
QStringList layout(QTreeTableWidget *t, int a, int b)
{
    // A cell without an item reads as empty text, so a missing cell and a blank one look alike
    // here. The two texts are filled in by one arg() call, so a percent sign in the first cannot
    // be taken for a placeholder of the second.
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << QStringLiteral("L%1|%2|%3")
                   .arg(t->rowLevel(r))
                   .arg(t->item(r, a) ? t->item(r, a)->text() : QString(),
                        t->item(r, b) ? t->item(r, b)->text() : QString());
    return out;
}

// Three levels over columns: 0 group key, 1 grand key, 2 name, 3 amount.
void prepareThreeLevels(QSumTableWidget &table, int levels = 3)
{
    // With two levels column 0 holds the key of the top level and column 1 is plain data; with
    // three, column 0 is the key of level 1 and column 1 that of level 2.
    table.totalModel.initLevels(levels, 4, 1);
    // The amount column is both summed and tested for zero; the test decides whether a total row
    // is written at all.
    table.totalModel.setColumnsFlags({3}, QTotalModel::CellSum | QTotalModel::CellZeroTest);
}

}  // namespace

// Most tests pair a table with a SumTableOwner, which answers the fill signals and logs them. The
// log shows the order of the cycle, while layout() shows what ended up in the rows, so a total can
// be checked both when it is closed and where it is placed.
class SumTableTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void groupsAndSignals_data();
    void groupsAndSignals();
    void emptyQueryStillRunsTheCycle();
    void failedQueryWritesNothing();
    void emptySqlDoesNothing();
    void grandTotalGoesIntoTotalsTable();
    void oneLevelOwnerAppendsTheTotal();
    void skipZeroClearsWithoutRow();
    void cancelClosesOpenGroups();
    void fillWithoutClearAppends();
    void matrixCycle_data();
    void matrixCycle();
    void writtenRowLook();
    void rowsWrittenWhileSortingIsOn();
    void levelColoursReuseTheList_data();
    void levelColoursReuseTheList();
    void checkColumnCells_data();
    void checkColumnCells();
    void sortValuesOfWrittenCells();
    void totalsTableFollowsTheTable();
    void textsMeasuredOnlyWhenChanged_data();
    void textsMeasuredOnlyWhenChanged();
    void progressDialogWithoutPanel();
};

void SumTableTest::initTestCase()
{
    TESTDB_OPEN();
}

// QtTest calls this after every test function and data row. An error window left open by the
// failed query would otherwise be found by the following test, which requires that none is
// visible.
void SumTableTest::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QErrDialog") || w->inherits("QDialog"))
            w->close();
}

void SumTableTest::groupsAndSignals_data()
{
    // The top level goes to the owner as levels - 1. Log entries read as step, level and key, and
    // a "finish" entry ends with the sum of that level.
    QTest::addColumn<int>("levels");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("signalLog");
    QTest::addColumn<QStringList>("tableLayout");

    // The first row opens the levels from the finest up. Group A closes with 1.50 + 2.25 = 3.75
    // only when the key B arrives; B and K close after the last row, K with 3.75 + 3 = 6.75.
    // Totals lose trailing zeros, while data rows keep their text "1.50".
    QTest::newRow("three levels, group changes on the last row")
        << 3 << QList<QStringList>{{"A", "K", "a1", "1.50"}, {"A", "K", "a2", "2.25"}, {"B", "K", "b1", "3"}}
        << QStringList{"before:ok",   "start:1:A",          "start:2:K",          "row", "row",
                       "finish:1:A:3.75", "start:1:B",       "row",                "finish:1:B:3",
                       "finish:2:K:6.75"}
        << QStringList{"L0|Итого K|6.75", "L1|Итого A|3.75", "L2|a1|1.50", "L2|a2|2.25",
                       "L1|Итого B|3",    "L2|b1|3"};

    // On the third row both keys change. The levels are handled one at a time from the finest: B
    // is finished and C started before K is finished. The sum of B has been carried up by then, so
    // K closes with 1 + 2 = 3.
    QTest::newRow("three levels, coarse change on the last row")
        << 3 << QList<QStringList>{{"A", "K", "a", "1"}, {"B", "K", "b", "2"}, {"C", "L", "c", "4"}}
        << QStringList{"before:ok", "start:1:A",    "start:2:K", "row",       "finish:1:A:1", "start:1:B",
                       "row",       "finish:1:B:2", "start:1:C", "finish:2:K:3", "start:2:L",  "row",
                       "finish:1:C:4", "finish:2:L:4"}
        << QStringList{"L0|Итого K|3", "L1|Итого A|1", "L2|a|1", "L1|Итого B|2", "L2|b|2",
                       "L0|Итого L|4", "L1|Итого C|4", "L2|c|4"};

    // The group key stays A while the key above it changes from K to L. If level 1 were compared
    // on its own, A would run on and collect 1 + 2 = 3 under L; instead it is closed and opened
    // again with every change above it.
    QTest::newRow("coarse change with the fine key unchanged closes both")
        << 3 << QList<QStringList>{{"A", "K", "a", "1"}, {"A", "L", "b", "2"}}
        << QStringList{"before:ok", "start:1:A", "start:2:K", "row", "finish:1:A:1", "start:1:A",
                       "finish:2:K:1", "start:2:L", "row", "finish:1:A:2", "finish:2:L:2"}
        << QStringList{"L0|Итого K|1", "L1|Итого A|1", "L2|a|1", "L0|Итого L|2", "L1|Итого A|2", "L2|b|2"};

    // Without a middle level the rows carry straight into the top one, and the tree has two
    // depths, L0 and L1, in place of three.
    QTest::newRow("two levels, group changes on the last row")
        << 2 << QList<QStringList>{{"K", "x", "a", "1"}, {"K", "x", "b", "2"}, {"L", "x", "c", "4"}}
        << QStringList{"before:ok", "start:1:K", "row", "row", "finish:1:K:3", "start:1:L", "row", "finish:1:L:4"}
        << QStringList{"L0|Итого K|3", "L1|a|1", "L1|b|2", "L0|Итого L|4", "L1|c|4"};

    // One row opens and closes every level, so the same amount appears three times: "7.10" as read
    // and "7.1" as a sum.
    QTest::newRow("single row")
        << 3 << QList<QStringList>{{"A", "K", "a", "7.10"}}
        << QStringList{"before:ok", "start:1:A", "start:2:K", "row", "finish:1:A:7.1", "finish:2:K:7.1"}
        << QStringList{"L0|Итого K|7.1", "L1|Итого A|7.1", "L2|a|7.10"};
}

void SumTableTest::groupsAndSignals()
{
    QFETCH(int, levels);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, signalLog);
    QFETCH(QStringList, tableLayout);
    QSumTableWidget table;
    prepareThreeLevels(table, levels);
    // Has to be created before the fill, as its slots supply the keys and cells of every row.
    SumTableOwner owner(&table, levels - 1, 2);
    QSignalSpy columnsInfo(&table, SIGNAL(columnsInfo()));
    table.populateFromQuery(valuesQuery(rows), true);
    QCOMPARE(owner.log, signalLog);
    QCOMPARE(layout(&table, 2, 3), tableLayout);
    // One signal for the whole fill, however many rows it wrote.
    QCOMPARE(columnsInfo.count(), 1);
    QCOMPARE(table.columnCount(), 4);
    // Painting is switched back on and the wait cursor removed once the fill is done.
    QVERIFY(table.updatesEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void SumTableTest::emptyQueryStillRunsTheCycle()
{
    QSumTableWidget table;
    prepareThreeLevels(table);
    QProgressPanel panel;
    table.progressPanel = &panel;
    SumTableOwner owner(&table, 2, 2);
    QSignalSpy columnsInfo(&table, SIGNAL(columnsInfo()));
    QSignalSpy finish(&table, SIGNAL(finishTotal(int,QString)));
    // The condition 1 = 0 gives a valid result with four columns and no rows, which is a different
    // case from a failed query: the cycle still begins and still announces its columns.
    table.populateFromQuery(QStringLiteral("SELECT 'A' AS c0, 'K' AS c1, 'a' AS c2, '1' AS c3 WHERE 1 = 0"),
                            true);
    QCOMPARE(owner.log, QStringList{"before:ok"});
    // No group was ever opened, so none is closed and no total row appears.
    QCOMPARE(finish.count(), 0);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(columnsInfo.count(), 1);
    QCOMPARE(panel.progressBar->maximum(), 0);
    QVERIFY(panel.isHidden());  // started, then finished
}

void SumTableTest::failedQueryWritesNothing()
{
    QSumTableWidget table;
    prepareThreeLevels(table);
    // Switched on beforehand, so the check below can tell that a failure leaves sorting as it was.
    table.setSortingEnabled(true);
    SumTableOwner owner(&table, 2, 2);
    QSignalSpy columnsInfo(&table, SIGNAL(columnsInfo()));
    table.populateFromQuery(QStringLiteral("SELECT nothing FROM no_such_table"), true);
    // Not even the "before" step runs: the error is noticed ahead of the cycle, and no cursor,
    // disabled painting or progress dialog is left behind.
    QVERIFY(owner.log.isEmpty());
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(columnsInfo.count(), 0);
    QVERIFY(table.isSortingEnabled());
    QVERIFY(table.updatesEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(table.progressDialog == nullptr);
    // Every top-level widget is looked at, as the error window is not returned to the caller.
    bool errorShown = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        errorShown = errorShown || (w->inherits("QErrDialog") && w->isVisible());
    QVERIFY(errorShown);
}

void SumTableTest::emptySqlDoesNothing()
{
    QSumTableWidget table;
    prepareThreeLevels(table);
    SumTableOwner owner(&table, 2, 2);
    // An empty statement counts as nothing to do and not as an error, so it brings up no error
    // window.
    table.populateFromQuery(QString(), true);
    QVERIFY(owner.log.isEmpty());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!(w->inherits("QErrDialog") && w->isVisible()));
}

void SumTableTest::grandTotalGoesIntoTotalsTable()
{
    QSumTableWidget table;
    prepareThreeLevels(table);
    table.setTotalRowVisible(true);
    // Showing the totals row picks the highest level, 2 of the levels 0 to 2, as the one sent to
    // the totals table.
    QCOMPARE(table.totalTableLevel, 2);
    SumTableOwner owner(&table, 2, 2);
    const QString sql = valuesQuery({{"A", "K", "a1", "1.50"}, {"B", "K", "b1", "2"}});
    table.populateFromQuery(sql, true);
    // The L0 row is gone from the table, but the remaining rows keep their depths, so groups start
    // at L1.
    QCOMPARE(layout(&table, 2, 3),
             (QStringList{"L1|Итого A|1.5", "L2|a1|1.50", "L1|Итого B|2", "L2|b1|2"}));
    QCOMPARE(table.totalTable->rowCount(), 1);
    QCOMPARE(table.totalTable->item(0, 2)->text(), QStringLiteral("Итого K"));
    QCOMPARE(table.totalTable->item(0, 3)->text(), QStringLiteral("3.5"));
    // The totals row takes the colour of its level, the same blue that a level 2 row has in the
    // table itself.
    QCOMPARE(table.totalTable->item(0, 3)->foreground().color(), QColor(0x00, 0x00, 0xFF));
    // a second fill replaces the totals row
    table.populateFromQuery(sql, true);
    QCOMPARE(table.totalTable->rowCount(), 1);
    // Two data rows and two group totals: the repeated fill has replaced the first and not added
    // to it.
    QCOMPARE(table.rowCount(), 4);

    // Hidden totals table, a last key that never changes: the grand total is row 0.
    QSumTableWidget hidden;
    prepareThreeLevels(hidden, 2);
    SumTableOwner owner2(&hidden, 1, 2);
    // The key K covers both rows, so the total closes only after the last one. It is still
    // inserted at the row where its level started, above the data.
    hidden.populateFromQuery(valuesQuery({{"K", "x", "a", "1"}, {"K", "x", "b", "2"}}), true);
    QCOMPARE(layout(&hidden, 2, 3), (QStringList{"L0|Итого K|3", "L1|a|1", "L1|b|2"}));
}

void SumTableTest::oneLevelOwnerAppendsTheTotal()
{
    for (bool shown : {false, true}) {
        QSumTableWidget table;
        // With a single level the total is level 0 itself, the same level that elsewhere stands
        // for the data row.
        table.totalModel.initLevels(1, 2, 1);
        table.setColumnCount(2);
        if (shown)
            table.setTotalRowVisible(true);
        for (int i = 0; i < 3; ++i) {  // an editing panel inserts its rows itself
            // insertRow() also creates the items of the row, so the text can be set on the next
            // line without making an item first.
            table.insertRow(i, 0);
            table.item(i, 1)->setText(QString::number(i + 1));
        }
        table.totalModel.setCell(0, 0, QStringLiteral("Итого"));
        table.totalModel.setCell(0, 1, QStringLiteral("6"));
        table.outputTotal(0, QSumTableWidget::OutputWriteRow);
        if (shown) {
            QCOMPARE(table.rowCount(), 3);
            QCOMPARE(table.totalTable->item(0, 1)->text(), QStringLiteral("6"));
            table.totalModel.setCell(0, 1, QStringLiteral("7"));
            // A second output replaces the row of the totals table, so an owner may write its
            // total again after each edit without piling up rows.
            table.outputTotal(0, QSumTableWidget::OutputWriteRow);
            QCOMPARE(table.totalTable->rowCount(), 1);
            QCOMPARE(table.totalTable->item(0, 1)->text(), QStringLiteral("7"));
        } else {
            QCOMPARE(table.rowCount(), 4);
            // With the totals table hidden the total becomes an ordinary row after the three that
            // are already there.
            QCOMPARE(table.item(3, 0)->text(), QStringLiteral("Итого"));
            QCOMPARE(table.item(3, 1)->text(), QStringLiteral("6"));
            QCOMPARE(table.totalTable->rowCount(), 0);
        }
        QCOMPARE(table.totalModel.cellText(0, 1), QString());  // cleared after output
    }
}

void SumTableTest::skipZeroClearsWithoutRow()
{
    QSumTableWidget table;
    prepareThreeLevels(table);
    SumTableOwner owner(&table, 2, 2);
    // Adds a "passed" entry for the totals that get through the zero test, which makes them
    // countable apart from the "finish" entries.
    owner.logPassedCheck = true;
    // A adds up to 0 from zeros and B from -1.5 + 1.50; both have to be recognised, so the test
    // looks at the sum and not at the single amounts.
    table.populateFromQuery(valuesQuery({{"A", "K", "a1", "0"}, {"A", "K", "a2", "0.00"},
                                         {"B", "K", "b1", "-1.5"}, {"B", "K", "b2", "1.50"},
                                         {"C", "K", "c1", "2"}}),
                            true);
    // groups A (all zero) and B (sums to zero) write no total row and carry nothing
    QCOMPARE(layout(&table, 2, 3),
             (QStringList{"L0|Итого K|2", "L2|a1|", "L2|a2|", "L2|b1|-1.5", "L2|b2|1.50",
                          "L1|Итого C|2", "L2|c1|2"}));
    QCOMPARE(owner.log.filter(QStringLiteral("passed:1")).size(), 1);
    QCOMPARE(owner.log.filter(QStringLiteral("passed:2")).size(), 1);
    // The finish signal comes for all three groups, including the two that write no row; the zero
    // test decides only about the output.
    QCOMPARE(owner.log.filter(QStringLiteral("finish:1:")).size(), 3);
}

void SumTableTest::cancelClosesOpenGroups()
{
    QSumTableWidget table;
    prepareThreeLevels(table);
    QProgressPanel panel;
    table.progressPanel = &panel;
    SumTableOwner owner(&table, 2, 2);
    // The owner raises the cancel flag after the second row, in the middle of group B.
    owner.cancelAfterRows = 2;
    table.populateFromQuery(valuesQuery({{"A", "K", "a1", "1"}, {"B", "K", "b1", "2"}, {"B", "K", "b2", "4"},
                                         {"C", "K", "c1", "8"}}),
                            true);
    QCOMPARE(owner.rowsWritten, 2);
    QCOMPARE(owner.log.mid(owner.log.lastIndexOf(QStringLiteral("row"))),
             (QStringList{"row", "finish:1:B:2", "finish:2:K:3"}));  // closed as after the last row
    // The total of B covers just b1, and K is 1 + 2 = 3: the rows never reached, with 4 and 8, are
    // in no sum.
    QCOMPARE(layout(&table, 2, 3),
             (QStringList{"L0|Итого K|3", "L1|Итого A|1", "L2|a1|1", "L1|Итого B|2", "L2|b1|2"}));
    // The bar was set up for all four rows and stopped at two.
    QCOMPARE(panel.progressBar->maximum(), 4);
    QCOMPARE(panel.progressBar->value(), 2);
    QVERIFY(panel.isHidden());
}

void SumTableTest::fillWithoutClearAppends()
{
    QSumTableWidget table;
    prepareThreeLevels(table, 2);
    table.setTotalRowVisible(true);
    SumTableOwner owner(&table, 1, 2);
    table.populateFromQuery(valuesQuery({{"K", "x", "a", "1"}}), true);
    // Passing false keeps the row of the first fill and adds the new one below it.
    table.populateFromQuery(valuesQuery({{"K", "x", "b", "2"}}), false);
    QCOMPARE(layout(&table, 2, 3), (QStringList{"L1|a|1", "L1|b|2"}));
    QCOMPARE(table.totalTable->rowCount(), 1);
    // The totals table is replaced even so: it shows 2, the sum of the second fill alone, and not
    // 3 for both rows.
    QCOMPARE(table.totalTable->item(0, 3)->text(), QStringLiteral("2"));
}

void SumTableTest::matrixCycle_data()
{
    QTest::addColumn<bool>("lastKeyFirst");
    QTest::addColumn<QStringList>("signalLog");
    QTest::addColumn<QStringList>("tableLayout");
    // The number after "before" is the row count of the matrix. Group A takes the keys 0 and 1, 1
    // + 2 = 3, and B takes key 2.
    QTest::newRow("key order")
        << false
        << QStringList{"before:3", "start:1:A", "start:2:K", "row", "row", "finish:1:A:3", "start:1:B", "row",
                       "finish:1:B:4", "finish:2:K:7"}
        << QStringList{"L0|Итого K|7", "L1|Итого A|3", "L2|a1|1", "L2|a2|2", "L1|Итого B|4", "L2|b1|4"};
    // Walking backwards gives b1, a2, a1: the groups swap places and the rows within A turn round,
    // while the sums stay the same.
    QTest::newRow("last key first")
        << true
        << QStringList{"before:3", "start:1:B", "start:2:K", "row", "finish:1:B:4", "start:1:A", "row", "row",
                       "finish:1:A:3", "finish:2:K:7"}
        << QStringList{"L0|Итого K|7", "L1|Итого B|4", "L2|b1|4", "L1|Итого A|3", "L2|a2|2", "L2|a1|1"};
}

void SumTableTest::matrixCycle()
{
    QFETCH(bool, lastKeyFirst);
    QFETCH(QStringList, signalLog);
    QFETCH(QStringList, tableLayout);
    QSumTableWidget table;
    prepareThreeLevels(table);
    SumTableOwner owner(&table, 2, 2);
    VariantKeyMap matrix;
    // Inserted from the highest key to the lowest, so the expected order can come only from the
    // keys and not from the order of insertion.
    matrix.insertRow({QVariant(2)}, {"B", "K", "b1", "4"});
    matrix.insertRow({QVariant(1)}, {"A", "K", "a2", "2"});
    matrix.insertRow({QVariant(0)}, {"A", "K", "a1", "1"});
    table.populateFromMatrix(&matrix, true, lastKeyFirst);
    QCOMPARE(owner.log, signalLog);
    QCOMPARE(layout(&table, 2, 3), tableLayout);

    // an empty matrix does nothing at all
    QSignalSpy columnsInfo(&table, SIGNAL(columnsInfo()));
    VariantKeyMap empty;
    owner.log.clear();
    // Unlike a query without rows, which still sends "before" and the columns signal, an empty
    // matrix starts no cycle. The six rows of the earlier fill stay, as clearing was not asked
    // for.
    table.populateFromMatrix(&empty, false);
    QVERIFY(owner.log.isEmpty());
    QCOMPARE(columnsInfo.count(), 0);
    QCOMPARE(table.rowCount(), 6);
}

// Colours by level, indentation of indentColumn, the level column's icons.
void SumTableTest::writtenRowLook()
{
    QSumTableWidget table;
    table.totalModel.initLevels(4, 3, 1);
    table.indentColumn = 0;
    table.levelColumn = 2;
    for (int level = 0; level < 4; ++level) {
        table.totalModel.setCell(level, 0, QStringLiteral("t%1").arg(level));
        // Start row 0 for every level makes each total go in at the top, above the rows written
        // before it.
        table.totalModel.setLevelStartRow(level, 0);
    }
    table.outputTotal(0, QSumTableWidget::OutputWriteRow);  // appended: row 0
    table.outputTotal(2, QSumTableWidget::OutputWriteRow);  // at its start row 0, above
    table.outputTotal(3, QSumTableWidget::OutputWriteRow);  // start row 0 as well
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("t3"));
    // Two spaces for each tree depth. The depth counts down from the top level: with four levels,
    // level 2 has depth 1 and level 0 has depth 3, hence six spaces for t0.
    QCOMPARE(table.item(1, 0)->text(), QStringLiteral("  t2"));
    QCOMPARE(table.item(2, 0)->text(), QStringLiteral("      t0"));
    QCOMPARE(table.item(0, 1)->foreground().color(), QColor(0xFF, 0x00, 0xFF));  // level 3
    QCOMPARE(table.item(1, 1)->foreground().color(), QColor(0x00, 0x00, 0xFF));  // level 2 blue
    QCOMPARE(table.item(2, 1)->foreground().color(), QColor(0x00, 0x00, 0x00));  // level 0 black
    QCOMPARE(table.rowLevel(0), 0);
    QCOMPARE(table.rowLevel(1), 1);
    QCOMPARE(table.rowLevel(2), 3);
    const QImage minus = treeIconImage(TreeIconKind::Expanded);
    const QImage blank = treeIconImage(TreeIconKind::Blank);
    auto image = [&](int row) {
        // The pixmap is converted to the format of the reference image, because images that differ
        // in format do not compare equal even with the same pixels.
        return table.item(row, 2)->icon().pixmap(minus.size()).toImage().convertToFormat(minus.format());
    };
    // Rows of the higher levels carry the expanded icon; the level 0 row has nothing below it and
    // gets the blank one.
    QCOMPARE(image(0), minus);
    QCOMPARE(image(1), minus);
    QCOMPARE(image(2), blank);

    // colourOffset shifts the index into levelColours
    table.colourOffset = 1;
    // The cell is filled again because writing the level has cleared it.
    table.totalModel.setCell(2, 0, QStringLiteral("x"));
    table.outputTotal(2, QSumTableWidget::OutputWriteRow);
    // inserted at the level's start row, 2, left by the first write
    QCOMPARE(table.item(2, 0)->text(), QStringLiteral("  x"));
    // The index is level minus offset, 2 - 1 = 1, which is the second colour of the list.
    QCOMPARE(table.item(2, 0)->foreground().color(), QColor(0x00, 0xAA, 0x00));
}

// Beyond the ten colours, and below the first one through colourOffset, the levels
// take the colours of the list in turn.
// An editing panel may leave header sorting on while it writes its rows and its total:
// every row is written whole, and the table is sorted again afterwards.
void SumTableTest::rowsWrittenWhileSortingIsOn()
{
    QSumTableWidget table;
    table.totalModel.initLevels(1, 3, 1);
    table.setColumnCount(3);
    table.columnsType = {QVariant::String, QVariant::Double, QVariant::String};
    // Sorting is on before the first row is written. If the table re-sorted after a single cell,
    // the row would move away and the rest of its cells would land in another one.
    table.setSortingEnabled(true);
    table.sortByColumn(1, Qt::AscendingOrder);
    const QList<QStringList> rows = {{"b", "5", "x"}, {"a", "2", "y"}, {"c", "9", "z"}};
    for (const QStringList &row : rows) {
        for (int c = 0; c < 3; ++c)
            table.totalModel.setCell(0, c, row.at(c));
        table.outputTotal(0, QSumTableWidget::OutputWriteRow);
    }
    QStringList shown;
    for (int r = 0; r < table.rowCount(); ++r)
        shown << SumTableOwner::rowTexts(&table, r).join(QLatin1Char('|'));
    // The amounts arrive as 5, 2, 9 and end up as 2, 5, 9, with the neighbouring texts still
    // beside their own amount.
    QCOMPARE(shown, (QStringList{"a|2|y", "b|5|x", "c|9|z"}));  // whole rows, sorted by column 1
    QVERIFY(table.isSortingEnabled());
}

void SumTableTest::levelColoursReuseTheList_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QColor>("colour");
    // Ten colours take the indexes 0 to 9, so level 9 is the last to have a colour of its own;
    // level 10 starts again with the first.
    QTest::newRow("last of the list") << 9 << 0 << QColor(0x80, 0x80, 0x80);
    QTest::newRow("one past the list") << 10 << 0 << QColor(0x00, 0x00, 0x00);
    QTest::newRow("two past the list") << 11 << 0 << QColor(0x00, 0xAA, 0x00);
    // 1 - 3 = -2 counts back from the end and gives index 8. The remainder operator of C++ keeps
    // the minus sign, so wrapping needs more than a plain % by the list size.
    QTest::newRow("offset below the first") << 1 << 3 << QColor(0xAA, 0x00, 0x00);
}

void SumTableTest::levelColoursReuseTheList()
{
    QFETCH(int, level);
    QFETCH(int, offset);
    QFETCH(QColor, colour);
    QSumTableWidget table;
    // Twelve levels, so that level 11, the highest one in the data, exists.
    table.totalModel.initLevels(12, 2, 1);
    table.colourOffset = offset;
    table.totalModel.setCell(level, 0, QStringLiteral("t"));
    table.outputTotal(level, QSumTableWidget::OutputWriteRow);
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.item(0, 0)->foreground().color(), colour);

    table.setTotalRowVisible(true);  // the totals table's row alike
    // Set after setTotalRowVisible(), which chooses the top level by itself; this sends the tested
    // level to the totals table instead.
    table.totalTableLevel = level;
    table.totalModel.setCell(level, 0, QStringLiteral("t"));
    table.outputTotal(level, QSumTableWidget::OutputWriteRow);
    QCOMPARE(table.totalTable->item(0, 0)->foreground().color(), colour);
}

void SumTableTest::checkColumnCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hideText");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("shown");
    // Just the text "1" counts as checked. Any other text leaves the box empty, and a "0" is also
    // blanked, while a "2" remains readable beside the box.
    QTest::newRow("1") << "1" << false << int(Qt::Checked) << "1";
    QTest::newRow("1 hidden text") << "1" << true << int(Qt::Checked) << "";
    QTest::newRow("0") << "0" << false << int(Qt::Unchecked) << "";
    QTest::newRow("2") << "2" << false << int(Qt::Unchecked) << "2";
    QTest::newRow("empty") << "" << false << int(Qt::Unchecked) << "";
}

void SumTableTest::checkColumnCells()
{
    QFETCH(QString, text);
    QFETCH(bool, hideText);
    QFETCH(int, state);
    QFETCH(QString, shown);
    QSumTableWidget table;
    table.totalModel.initLevels(1, 2, 1);
    table.setCheckColumns({1});
    QVERIFY(table.hasCheckColumns);
    table.checkTextHidden = hideText;
    // Column 0 becomes editable through this call; the check column is not listed and stays
    // read-only.
    table.setSelectableColumns({0});
    table.totalModel.setCell(0, 1, text);
    table.outputTotal(0, QSumTableWidget::OutputWriteRow);
    QCOMPARE(int(table.item(0, 1)->checkState()), state);
    QCOMPARE(table.item(0, 1)->text(), shown);
    QVERIFY(table.item(0, 0)->flags() & Qt::ItemIsEditable);
    QVERIFY(!(table.item(0, 1)->flags() & Qt::ItemIsEditable));
    // An empty list takes the check columns away again, and the flag follows it.
    table.setCheckColumns({});
    QVERIFY(!table.hasCheckColumns);
}

void SumTableTest::sortValuesOfWrittenCells()
{
    QSumTableWidget table;
    table.totalModel.initLevels(1, 3, 1);
    // The types decide how a text turns into a sort value: "1234.5" becomes a number and
    // "05.03.2024" a date, day first.
    table.columnsType = {QVariant::String, QVariant::Double, QVariant::Date};
    table.setColumnsFormat({1}, 2, 2, true);
    // The two lists are paired by position: a click on column 0 sorts by column 2.
    table.sortClickColumns = {0};
    table.sortByColumns = {2};
    table.totalModel.setCell(0, 0, QStringLiteral("name"));
    table.totalModel.setCell(0, 1, QStringLiteral("1234.5"));
    table.totalModel.setCell(0, 2, QStringLiteral("05.03.2024"));
    table.outputTotal(0, QSumTableWidget::OutputWriteRow);
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("1 234,50"));
    // Three forms of one amount live side by side: the formatted text for the eye, the raw text
    // for reading back, and the number for sorting.
    QCOMPARE(table.cellValue(0, 1), QStringLiteral("1234.5"));
    QCOMPARE(table.item(0, 1)->data(SortValueRole), QVariant(1234.5));
    // As a date the value sorts by time; as text, "05.03.2024" would come before "06.01.2020".
    QCOMPARE(table.item(0, 2)->data(SortValueRole), QVariant(QDate(2024, 3, 5)));
    // a click column sorts by the text of its mapped column
    QCOMPARE(table.item(0, 0)->data(SortValueRole), QVariant(QStringLiteral("05.03.2024")));
}

void SumTableTest::totalsTableFollowsTheTable()
{
    QSumTableWidget table;
    // Narrower than the five visible columns of 100 pixels, so there is something to scroll
    // horizontally.
    table.resize(300, 200);
    table.totalModel.initLevels(2, 6, 1);
    table.columnsWidth = {100, 100, 100, 100, 100, 100};
    table.hiddenColumns = {4};
    table.setColumnCount(6);
    table.setTotalRowVisible(true);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Applies the widths and hidden columns assigned above, to the totals table as well.
    table.applyColumnsInfo();
    QCOMPARE(table.totalTable->columnCount(), 6);
    QCOMPARE(table.totalTable->columnWidth(4), 0);
    QCOMPARE(table.totalTable->hiddenColumns, QList<int>{4});
    // A later change of a column width, as when the user drags the header, has to reach the totals
    // table at once, or its sums would no longer stand under their columns.
    table.setColumnWidth(2, 150);
    QCOMPARE(table.totalTable->columnWidth(2), 150);
    // geometry: the totals table sits at the bottom, the viewport ends above it
    QCOMPARE(table.totalTable->height(), table.defaultRowHeight);
    const int bottom = table.totalTable->geometry().bottom();
    QVERIFY(bottom <= table.height());
    // The viewport must end above the totals table, otherwise the last rows would be hidden behind
    // it.
    QVERIFY(table.viewport()->geometry().bottom() <= table.totalTable->geometry().top());
    // horizontal scrolling of either table scrolls the other
    QVERIFY(table.horizontalScrollBar()->maximum() > 0);
    table.horizontalScrollBar()->setValue(40);
    QCOMPARE(table.totalTable->horizontalScrollBar()->value(), 40);
    // The link works in both directions, and the value set on one side must not bounce back as a
    // different one.
    table.totalTable->horizontalScrollBar()->setValue(10);
    QCOMPARE(table.horizontalScrollBar()->value(), 10);
    // the totals table takes the formats and alignments of the table
    table.setColumnsFormat({1}, 2, 2, false);
    // 0x82 is Qt::AlignRight | Qt::AlignVCenter, given to column 1 alone, so the check below
    // cannot pass with the alignment of a neighbour.
    table.columnsAlignment = {0x81, 0x82, 0x81, 0x81, 0x81, 0x81};
    // The formats and alignments were changed after the totals table had been shown, so it is
    // shown once more before the total is written.
    table.setTotalRowVisible(true);
    // Level 1 is the top of two levels and therefore the one that goes to the totals table.
    table.totalModel.setCell(1, 1, QStringLiteral("5"));
    table.outputTotal(1, QSumTableWidget::OutputWriteRow);
    QCOMPARE(table.totalTable->item(0, 1)->text(), QStringLiteral("5,00"));
    QCOMPARE(table.totalTable->cellValue(0, 1), QStringLiteral("5"));
    QCOMPARE(table.totalTable->item(0, 1)->textAlignment(), 0x82);
    // Clearing the contents covers the totals table too, so no sum outlives the rows it was made
    // from.
    table.clearContents();
    QCOMPARE(table.totalTable->item(0, 1), nullptr);
}

void SumTableTest::textsMeasuredOnlyWhenChanged_data()
{
    // The limits are upper bounds: fewer reads or layouts also pass, which leaves room for a
    // quicker way of measuring.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("reads");   // at most, per shown column
    QTest::addColumn<int>("sized");   // at most, per shown column
    // 300 rows allow one read for each cell of a column, but just three texts may be laid out in
    // full.
    QTest::newRow("filled") << "" << 300 << 3;
    QTest::newRow("shown again") << "show" << 0 << 0;
    QTest::newRow("another font") << "font" << 3 << 3;  // the texts laid out again are looked up
    QTest::newRow("sorted by a column") << "sort" << 0 << 0;
}

// A journal-like table: its fill reads each shown text once and lays out only the widest;
// a show or a sort reads and measures nothing, another font lays the widest out again
// without reading the others, and the hidden column is never read. Each shown column still fits its
// widest figure text afterwards.
void SumTableTest::textsMeasuredOnlyWhenChanged()
{
    QFETCH(QString, change);
    QFETCH(int, reads);
    QFETCH(int, sized);
    QSumTableWidget table;
    table.resize(500, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // One delegate per column, so reads and layouts are counted for each column separately.
    CountingDelegate delegates[4];
    for (int column = 0; column < 4; ++column)
        table.setItemDelegateForColumn(column, &delegates[column]);
    table.totalModel.initLevels(1, 4, 1);
    table.columnsTitle = QStringList{"Наименование объекта", "Поступила", "Длительность", "order_key"};
    // The columns checked at the end start at 40 pixels, so they have to grow before their texts
    // fit.
    table.columnsWidth = {200, 40, 40, 40};
    table.hiddenColumns = {3};
    SumTableOwner owner(&table, 0, 0);
    // The single level has nothing above it to carry sums into, so its rows are only written.
    owner.rowFlags = QSumTableWidget::OutputWriteRow;
    VariantKeyMap matrix;
    // The texts differ from row to row in length and digits, so the widest one cannot be told from
    // the first row or from the number of characters alone.
    for (int r = 0; r < 300; ++r)
        matrix.insertRow({QVariant(r)}, {QStringLiteral("ул. Садовая д. %1, кв.%2").arg(r % 50).arg(r),
                                         QDate(2026, 1, 1).addDays(r).toString("dd.MM.yyyy"),
                                         QStringLiteral("0 %1 %2:%3").arg(r % 12).arg(r % 24).arg(r % 60, 2, 10, QLatin1Char('0')),
                                         QString::number(1000000 + r)});
    table.populateFromMatrix(&matrix, true);
    // Gives the event loop a turn, so that work put off until after the fill is done and counted
    // before the limits are compared.
    QTest::qWait(1);
    if (!change.isEmpty()) {
        // Drops the counts of the fill, so what follows shows the cost of the change alone. The
        // "filled" row has an empty change and skips this block to keep them.
        for (CountingDelegate &delegate : delegates)
            delegate.reset();
        if (change == QLatin1String("show")) {
            table.hide();
            QTest::qWait(1);
            table.show();
        } else if (change == QLatin1String("font")) {
            QFont font = table.font();
            // Doubling the size makes every old width too small, so widths left over from the
            // former font would fail the last check.
            font.setPointSize(font.pointSize() * 2);
            table.setFont(font);
        } else {
            table.setSortingEnabled(true);
            table.sortByColumn(1, Qt::DescendingOrder);
        }
        // The same turn of the event loop as after the fill, now for work set off by the change.
        QTest::qWait(1);
    }
    // Gives an empty text while all counts are within the limits; otherwise the text says what
    // went beyond them and becomes the failure message. The hidden column is passed along because
    // it is held to stricter limits than the shown ones.
    const QString beyond = countedBeyond(delegates, 4, table.hiddenColumns, reads, sized);
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond));
    // Low counts alone would also come from measuring nothing, so the widths of columns 1 and 2
    // are checked against their widest text.
    for (int column = 1; column < 3; ++column)
        QVERIFY(table.columnWidth(column) >= widestFigureText(&table, column));
}

void SumTableTest::progressDialogWithoutPanel()
{
    QSumTableWidget table;
    // No progress panel was assigned, so the table makes a dialog of its own.
    table.startProgress(5);
    QVERIFY(table.progressDialog != nullptr);
    QCOMPARE(table.progressDialog->labelText(), QStringLiteral("Идет формирование сводной..."));
    QCOMPARE(table.progressDialog->maximum(), 5);
    QVERIFY(table.progressDialog->isModal());
    table.stepProgress();
    table.stepProgress();
    // Each step moves the bar by one, so two steps of five give 2.
    QCOMPARE(table.progressDialog->value(), 2);
    QVERIFY(!table.progressCanceled());
    table.progressDialog->cancel();
    QVERIFY(table.progressCanceled());
    table.finishProgress();
    // Finishing removes the dialog and clears the pointer; the cancelled state goes with it, so
    // the next fill does not start out as cancelled.
    QVERIFY(table.progressDialog == nullptr);
    QVERIFY(!table.progressCanceled());
    table.stepProgress();  // nothing without a display
}

// Two generated files follow: the .moc for the test class declared here, and the moc output of the
// SumTableOwner header, whose signals and slots would otherwise be missing when linking.
VELMORA_TEST_MAIN(SumTableTest)
#include "tst_sumtable.moc"
#include "moc_sumtableowner.cpp"
