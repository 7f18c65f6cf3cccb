// The tree table widget driven as a user drives it: typed sorting, cell texts, column
// settings and fitting, header clicks, selectable columns, keys, and the tree of levels
// with selection of subtrees, expanding and collapsing.
#include "treetabletesting.h"

#include <QSignalSpy>

using namespace TreeTableTesting;

// Each private slot is a test that Qt Test runs by itself, and a slot ending in _data supplies the
// rows its namesake reads with QFETCH. Tests of values and texts build a table on the stack, while
// those that depend on real geometry, mouse or keys get a shown window from shownTable. They set
// the table's public fields, call the method or send the event, then read back items, widths,
// selection or recorded signals. The only state tests share is the owned pointer, which the next
// shownTable call replaces.
class TestTreeTable : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can store an argument only if its type is registered; upAndDownMoveRowsAndEmit
    // reads this pointer back from the rowChanged signal.
    void initTestCase() { qRegisterMetaType<QTableWidgetItem *>(); }
    void itemOrder_data();
    void itemOrder();
    void sortingByTypedValues();
    void cellText_data();
    void cellText();
    void laterFormatReplacesEarlier();
    void ownerTextsTakeTheColumnForm();
    void typedValue_data();
    void typedValue();

    void constructorDefaults();
    void applyColumnsInfoTakesTheOwnersSettings();
    void stretchColumnTakesTheRest();
    void fittingWithoutRowsCapturesNothing();
    void fittingWidensAndShrinks();
    void resizeReappliesWhenAsked();

    void headerClickSortsByMappedColumnAndRenumbers();
    void headerClickWithSortingOffDoesNothing();

    void selectableColumnsMoveOn_data();
    void selectableColumnsMoveOn();
    void clickOnOtherColumnLandsOnFirstSelectable();

    void upAndDownMoveRowsAndEmit();

    void insertRowCarriesLevelAndLayout();
    void levelsAndParents();
    void clickSelectsSubtree();
    void ctrlClickOnlyAmongSiblings();
    void ctrlClickBelowLastRowIsRefused();
    void doubleClickCollapsesAndExpands();
    void ctrlDoubleClickOnNonSiblingIsIgnored();
    void rightClickReportsIndex();
    void clearContentsDropsRowsKeepsColumns();
    void headerTitlesForegroundAndColumnRemoval();

private:
    // The returned pointer is borrowed: it stays valid until the next call or the end of the test
    // object, so callers must not delete it.
    QTreeTableWidget *shownTable(int width = 600, int height = 400);
    // Holds the last shown table beyond the end of its test; it is destroyed when the next one is
    // made or with the test object.
    QScopedPointer<QTreeTableWidget> owned;
};

QTreeTableWidget *TestTreeTable::shownTable(int width, int height)
{
    // Deletes the previous table first, so a second call within a test would leave the first
    // pointer dangling.
    owned.reset(new QTreeTableWidget);
    owned->resize(width, height);
    owned->show();
    // Section positions, viewport widths and mouse hits depend on a laid out window, so wait for
    // it. A timeout only warns, and the test then goes on with whatever geometry there is.
    if (!QTest::qWaitForWindowExposed(owned.data()))
        qWarning("table not exposed");
    return owned.data();
}

// ---------------------------------------------------------------------------------

void TestTreeTable::itemOrder_data()
{
    QTest::addColumn<QVariant>("mine");
    QTest::addColumn<QVariant>("theirs");
    QTest::addColumn<bool>("less");
    QTest::newRow("int 9 < 10") << QVariant(9) << QVariant(10) << true;
    QTest::newRow("int 10 !< 9") << QVariant(10) << QVariant(9) << false;
    // The left side's type decides the comparison: as numbers 9 < 10 holds, while as texts "9"
    // would come after "10" and give false.
    QTest::newRow("int with text other") << QVariant(9) << QVariant(QStringLiteral("10")) << true;
    QTest::newRow("double") << QVariant(2.5) << QVariant(10.25) << true;
    // A comparison with NaN is false, so such an item is not less than a number.
    QTest::newRow("double NaN") << QVariant(qQNaN()) << QVariant(1.0) << false;
    QTest::newRow("bool false < true") << QVariant(false) << QVariant(true) << true;
    QTest::newRow("bool true !< false") << QVariant(true) << QVariant(false) << false;
    QTest::newRow("date by day") << QVariant(QDate(2019, 4, 9)) << QVariant(QDate(2019, 4, 10)) << true;
    // An invalid date is expected before any real date; the next row checks the same pair the
    // other way round, so that the two cannot both be less.
    QTest::newRow("invalid date first") << QVariant(QDate()) << QVariant(QDate(1900, 1, 1)) << true;
    QTest::newRow("valid date after invalid") << QVariant(QDate(1900, 1, 1)) << QVariant(QDate()) << false;
    // '1' has a lower code than '9', so the text "10" comes first although the number is larger.
    // That is why numeric columns need a numeric sort value.
    QTest::newRow("text by code unit: 10 < 9") << QVariant(QStringLiteral("10"))
                                               << QVariant(QStringLiteral("9")) << true;
    // The capital Я is U+042F and the small а is U+0430, so by code the capital comes first,
    // against alphabetical order.
    QTest::newRow("text case-sensitive: Я < а") << QVariant(QStringLiteral("Я"))
                                                 << QVariant(QStringLiteral("а")) << true;
    // Two items without values are equal, and "less" must be false for equals, or a sort could not
    // rely on the comparison.
    QTest::newRow("no values") << QVariant() << QVariant() << false;
}

void TestTreeTable::itemOrder()
{
    QFETCH(QVariant, mine);
    QFETCH(QVariant, theirs);
    QFETCH(bool, less);
    QUserSortedTableWidgetItem a, b;
    // An invalid variant means the role is left unset, so the "no values" row tests items that
    // were never given a sort value.
    if (mine.isValid())
        a.setData(SortValueRole, mine);
    if (theirs.isValid())
        b.setData(SortValueRole, theirs);
    QCOMPARE(a < b, less);
}

void TestTreeTable::sortingByTypedValues()
{
    QTreeTableWidget table;
    // The constructor makes column 1 the tree column; -1 turns the tree off so that column 1 can
    // serve as a plain value column.
    table.levelColumn = -1;
    table.setColumnCount(2);
    const QStringList names = {QStringLiteral("десять"), QStringLiteral("девять"), QStringLiteral("сто"),
                               QStringLiteral("итог1"), QStringLiteral("итог2")};
    const QList<QVariant> values = {10, 9, 100, QVariant(), QVariant()};
    for (int row = 0; row < names.size(); ++row) {
        // The two-argument insertRow also creates the row's items, which is why item() can be used
        // at once without a null check. The second argument is the tree level.
        table.insertRow(row, 0);
        table.item(row, 0)->setText(names.at(row));
        table.item(row, 1)->setText(values.at(row).toString());
        if (values.at(row).isValid())
            table.item(row, 1)->setData(SortValueRole, values.at(row));
    }
    table.sortItems(1, Qt::AscendingOrder);
    QStringList order;
    for (int row = 0; row < table.rowCount(); ++row)
        order << table.item(row, 0)->text();
    // The unfilled rows compare as empty texts: they keep their order among themselves.
    QCOMPARE(order.indexOf(QStringLiteral("итог1")) < order.indexOf(QStringLiteral("итог2")), true);
    // Where the two rows without values land among the numbers is not fixed by this test, so they
    // are taken out before the order 9, 10, 100 is compared.
    QStringList numbers = order;
    numbers.removeAll(QStringLiteral("итог1"));
    numbers.removeAll(QStringLiteral("итог2"));
    QCOMPARE(numbers, (QStringList{QStringLiteral("девять"), QStringLiteral("десять"), QStringLiteral("сто")}));

    table.sortItems(0, Qt::AscendingOrder);  // no sort values at all: order unchanged
    // Going from ascending to descending must bring 100 to the top, ahead of the rows without a
    // value too.
    table.sortItems(1, Qt::DescendingOrder);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("сто"));
}

void TestTreeTable::cellText_data()
{
    QTest::addColumn<bool>("hideZeros");
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero hidden") << true << false << "0" << "";
    // A zero is recognised by its value, not by its spelling, so "0.00" is blanked before the
    // format could turn it into "0,00".
    QTest::newRow("zero with decimals hidden") << true << true << "0.00" << "";
    QTest::newRow("empty hidden") << true << true << "" << "";
    QTest::newRow("grouped with two decimals") << true << true << "1234.5" << "1 234,50";
    QTest::newRow("negative grouped") << true << true << "-1234567.891" << "-1 234 567,89";
    // Rounded half away from zero, not cut.
    QTest::newRow("rounded up") << true << true << "2.675" << "2,68";
    // An exact tie: rounding half to even would give -0,12, half away from zero gives -0,13.
    QTest::newRow("negative rounded away from zero") << true << true << "-0.125" << "-0,13";
    QTest::newRow("comma read") << true << true << "11532,4" << "11 532,40";
    // Both numbers around the slash get the format, and the zero stays visible despite hideZeros
    // because the text as a whole is not a zero.
    QTest::newRow("two figures of one cell") << true << true << "450 / 0" << "450,00 / 0,00";
    QTest::newRow("zero shown when not hidden") << false << false << "0" << "0";
    QTest::newRow("unformatted column unchanged") << false << false << "1234.5" << "1234.5";
    QTest::newRow("formatted zero shown when not hidden") << false << true << "0" << "0,00";
    // Hiding zeros blanks only number texts equal to zero: names, captions and dates
    // are shown as they stand, and a number format never touches them.
    QTest::newRow("name shown") << true << false << "Иванов" << "Иванов";
    QTest::newRow("caption in a number column") << true << true << "ИТОГО" << "ИТОГО";
    QTest::newRow("date in a number column") << true << true << "09.04.2019" << "09.04.2019";
    QTest::newRow("dash shown") << true << true << "-" << "-";
    QTest::newRow("negative zero hidden") << true << true << "-0.00" << "";
    // Blanks between digits are skipped and the comma is read as the decimal point, so this text
    // is the number zero.
    QTest::newRow("zero with comma and blanks hidden") << true << true << "0 000,00" << "";
    QTest::newRow("blanks hidden") << true << false << "   " << "";
}

void TestTreeTable::cellText()
{
    QFETCH(bool, hideZeros);
    QFETCH(bool, formatted);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QTreeTableWidget table;
    table.hideZeros = hideZeros;
    // The arguments after the columns are the least and the greatest number of decimals and
    // whether thousands are grouped, as the expected texts of these tests show.
    if (formatted)
        table.setColumnsFormat({2, 4}, 2, 2, true);
    // Column 4 is the second one listed, so the lookup must go through the whole list. With
    // formatted off no format exists and only zero hiding can change the text.
    QCOMPARE(table.formatCellText(formatted ? 4 : 3, text), shown);
}

void TestTreeTable::laterFormatReplacesEarlier()
{
    QTreeTableWidget table;
    table.setColumnsFormat({3}, 0, 4, true);
    // Column 3 is listed in both calls. The later one wins for it as a whole: three decimals and
    // no grouping, hence "1234,500" and not "1 234,5".
    table.setColumnsFormat({3, 5}, 3, 3, false);
    // Two entries, for columns 3 and 5; three would mean that the old entry for column 3 was still
    // there beside the new one.
    QCOMPARE(table.columnsFormat.rows.size(), 2);
    QCOMPARE(table.formatCellText(3, QStringLiteral("1234.5")), QStringLiteral("1234,500"));
    QCOMPARE(table.formatCellText(5, QStringLiteral("7")), QStringLiteral("7,000"));
}

// Texts the owner writes into cells itself, an edit in a cell, and cells written before
// the column got its format: the column's form on screen, the exact text for the code.
void TestTreeTable::ownerTextsTakeTheColumnForm()
{
    QTreeTableWidget table;
    table.setColumnCount(3);
    table.setRowCount(3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            table.setItem(row, column, new QUserSortedTableWidgetItem);
    }
    // Written while the column has no format, to prove that setColumnsFormat also affects texts
    // that are already in the cells.
    table.item(0, 1)->setText(QStringLiteral("1234.567"));  // before the format
    table.setColumnsFormat({1}, 2, 2, true);
    // text() gives the rounded form for the screen, while cellValue gives the text as written.
    // Code that calculates from text() would lose the third decimal.
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("1 234,57"));
    QCOMPARE(table.cellValue(0, 1), QStringLiteral("1234.567"));

    table.item(1, 1)->setText(QStringLiteral("-0.005"));
    table.item(2, 1)->setText(QStringLiteral("ИТОГО"));
    table.item(1, 2)->setText(QStringLiteral("0.5"));  // another column keeps its text
    QCOMPARE(table.item(1, 1)->text(), QStringLiteral("-0,01"));
    // Edit data differs from display data here, so an editor starts from the exact -0.005 and not
    // from the rounded -0,01. exactCellText must agree when given a model index.
    QCOMPARE(table.item(1, 1)->data(Qt::EditRole).toString(), QStringLiteral("-0.005"));
    QCOMPARE(exactCellText(table.model()->index(1, 1)), QStringLiteral("-0.005"));
    QCOMPARE(table.item(2, 1)->text(), QStringLiteral("ИТОГО"));
    QCOMPARE(table.cellValue(2, 1), QStringLiteral("ИТОГО"));
    QCOMPARE(table.item(1, 2)->text(), QStringLiteral("0.5"));

    // A value the user types over the shown one is the cell's new value.
    table.model()->setData(table.model()->index(0, 1), QStringLiteral("7,1"), Qt::EditRole);
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("7,10"));
    // The typed text is kept with its comma and single decimal; "7,10" is produced for display and
    // is not stored as the value.
    QCOMPARE(table.cellValue(0, 1), QStringLiteral("7,1"));
    // A plain item of the owner's own follows the same rule.
    table.setItem(2, 1, new QTableWidgetItem(QStringLiteral("5")));
    // The item is of Qt's base class, so the column form cannot depend on cells being
    // QUserSortedTableWidgetItem.
    QCOMPARE(table.item(2, 1)->text(), QStringLiteral("5,00"));
    // A later change through the item itself must go the same way as the text it had when it was
    // put into the table.
    table.item(2, 1)->setText(QStringLiteral("6"));
    QCOMPARE(table.item(2, 1)->text(), QStringLiteral("6,00"));
    QCOMPARE(table.cellValue(2, 1), QStringLiteral("6"));

    // Another format shows the kept values anew.
    table.setColumnsFormat({1}, 0, 4, false);
    // Proves that the form is made from the kept value: starting from the shown -0,01 could not
    // bring back -0,005. With 0 to 4 decimals no zeros are padded, so 7,1 stays 7,1.
    QCOMPARE(table.item(1, 1)->text(), QStringLiteral("-0,005"));
    QCOMPARE(table.item(0, 1)->text(), QStringLiteral("7,1"));
}

void TestTreeTable::typedValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("bool empty") << 0 << "" << QVariant(false);
    QTest::newRow("bool 0") << 0 << "0" << QVariant(false);
    // Empty text, "0" and "false" in any case count as false; other text, such as the next row's,
    // is true.
    QTest::newRow("bool FALSE") << 0 << "FALSE" << QVariant(false);
    QTest::newRow("bool other") << 0 << "да" << QVariant(true);
    QTest::newRow("date") << 1 << "09.04.2019" << QVariant(QDate(2019, 4, 9));
    // A text in another date layout gives an invalid QDate, but still a value of date type, so it
    // can be sorted with the column's other dates.
    QTest::newRow("date mismatch") << 1 << "2019-04-09" << QVariant(QDate());
    QTest::newRow("double point") << 2 << "1234.5" << QVariant(1234.5);
    QTest::newRow("double no number") << 2 << "абв" << QVariant(0.0);
    QTest::newRow("int") << 3 << "42" << QVariant(42);
    QTest::newRow("int no number") << 3 << "x" << QVariant(0);
    QTest::newRow("other type keeps text") << 4 << "x" << QVariant(QStringLiteral("x"));
    // The type list has five entries, so column 7 has none and its text is passed through as a
    // string.
    QTest::newRow("column beyond the list") << 7 << "42" << QVariant(QStringLiteral("42"));
}

void TestTreeTable::typedValue()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QTreeTableWidget table;
    // Types go by position: entry 0 is for column 0, and so on. The column numbers in the data
    // rows refer to this list.
    table.columnsType = {QVariant::Bool, QVariant::Date, QVariant::Double, QVariant::Int, QVariant::String};
    const QVariant typed = table.typedValue(column, text);
    // QVariant equality may convert between types, so 42 could equal "42"; the type has to be
    // compared separately.
    QCOMPARE(typed.type(), value.type());
    QCOMPARE(typed, value);
}

// ---------------------------------------------------------------------------------

void TestTreeTable::constructorDefaults()
{
    QTreeTableWidget table;
    QCOMPARE(table.levelColumn, 1);
    QCOMPARE(table.groupFlagColumn, -1);
    QCOMPARE(table.numberColumn, -1);
    QCOMPARE(table.stretchColumn, -1);
    QCOMPARE(table.fitMode, 0);
    QCOMPARE(table.defaultRowHeight, 20);
    QVERIFY(table.hideZeros);
    QVERIFY(!table.checkTextHidden);
    QVERIFY(!table.reapplyOnResize);
    QVERIFY(!table.baseWidthsCaptured);
    QVERIFY(table.dragEnabled());
    QCOMPARE(table.dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(table.defaultDropAction(), Qt::MoveAction);
    // Whole rows in one unbroken block suit the tree, where a row and its descendants always lie
    // next to each other.
    QCOMPARE(table.selectionMode(), QAbstractItemView::ContiguousSelection);
    QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table.focusPolicy(), Qt::NoFocus);
    QVERIFY(table.verticalHeader()->isHidden());
    QCOMPARE(table.font().weight(), 50);
}

void TestTreeTable::applyColumnsInfoTakesTheOwnersSettings()
{
    QTreeTableWidget *table = shownTable();
    table->setColumnCount(4);
    QStringList order;
    // The owner's settings are filled in while the signal is being emitted, so applyColumnsInfo
    // must emit it before it reads titles, widths and hidden columns. Read earlier, they would
    // still be empty and the checks below would fail.
    connect(table, &QTreeTableWidget::columnsInfo, table, [&] {
        order << QStringLiteral("slot");
        table->columnsTitle = QStringList{QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Сумма"),
                               QStringLiteral("Лишний"), QStringLiteral("За пределами")};
        table->columnsWidth = {40, 150, 90};
        table->hiddenColumns = {0};
    });
    // Hidden by hand and absent from hiddenColumns, so it can be visible later only if
    // applyColumnsInfo shows the columns again first.
    table->hideColumn(3);
    table->applyColumnsInfo();
    // One entry means the signal came exactly once; a second emission would add another "slot".
    QCOMPARE(order, QStringList{QStringLiteral("slot")});
    QCOMPARE(table->columnCount(), 4);  // titles beyond the columns add none
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Наименование"));
    QCOMPARE(table->columnWidth(1), 150);
    QCOMPARE(table->columnWidth(2), 90);
    QVERIFY(table->isColumnHidden(0));
    QVERIFY(!table->isColumnHidden(3));  // every column is shown before the hidden ones hide
    QCOMPARE(table->firstVisibleColumn(), 1);
}

void TestTreeTable::stretchColumnTakesTheRest()
{
    QTreeTableWidget *table = shownTable(500, 300);
    table->setColumnCount(4);
    table->columnsWidth = {40, 100, 60, 30};
    table->hiddenColumns = {3};
    table->stretchColumn = 1;
    table->applyColumnsInfo();
    // What is left for column 1 after a reserve of 17 pixels, the columns to its left and the 60
    // of column 2; hidden column 3 counts for nothing. With a viewport of 498 this is 498 - 17 -
    // 40 - 60 = 381.
    const int expected = table->viewport()->width() - 17 - table->columnViewportPosition(1) - 60;
    // Makes sure there is room to grow; otherwise the next check could pass on the configured 100
    // alone.
    QVERIFY(expected > 100);
    QCOMPARE(table->columnWidth(1), expected);

    // Columns already wider than the viewport: the stretch column keeps its width.
    table->columnsWidth = {40, 100, 900, 30};
    // The rest is now negative, for instance 498 - 17 - 40 - 900 = -459, so the column falls back
    // to its configured 100 and not to the width it was stretched to before.
    table->applyColumnsInfo();
    QCOMPARE(table->columnWidth(1), 100);
}

void TestTreeTable::fittingWithoutRowsCapturesNothing()
{
    QTreeTableWidget *table = shownTable(800, 300);
    table->setColumnCount(3);
    table->columnsWidth = {50, 60, 70};
    // Turns fitting on inside applyColumnsInfo. There is ample room to widen, so unchanged widths
    // show that the missing rows stopped it.
    table->fitMode = 1;
    table->applyColumnsInfo();
    // The base widths must stay uncaptured so that a later fit, once rows exist, can still take
    // them.
    QVERIFY(!table->baseWidthsCaptured);
    QCOMPARE(table->columnWidth(0), 50);
    QCOMPARE(table->columnWidth(2), 70);
}

void TestTreeTable::fittingWidensAndShrinks()
{
    QTreeTableWidget *table = shownTable(800, 300);
    // The header's own minimum section size would otherwise stop columns from shrinking and upset
    // the narrow case below.
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->setColumnCount(3);
    // Without at least one row the fit captures nothing and leaves the widths alone.
    table->insertRow(0, 0);
    table->columnsWidth = {50, 60, 70};
    table->hiddenColumns = {2};
    table->applyColumnsInfo();
    table->fitColumnsToWidth(false);
    QVERIFY(table->baseWidthsCaptured);
    // 50 + 60: hidden column 2 with its 70 is left out, so the visible columns share the whole
    // width.
    QCOMPARE(table->baseWidthsTotal, 110);
    const int available = table->viewport()->width() - 17;
    const int sum = table->columnWidth(0) + table->columnWidth(1);
    // Whole-pixel widths may lose up to a pixel per column, hence the slack of 2. With 781
    // available the shares are 781 * 50 / 110 = 355 and 781 * 60 / 110 = 426.
    QVERIFY2(sum <= available && sum >= available - 2, qPrintable(QString::number(sum)));
    // Cross-multiplied to avoid division: 426 * 5 = 355 * 6. One pixel of rounding in column 0
    // shifts the difference by 6, which is the tolerance.
    QVERIFY(qAbs(table->columnWidth(1) * 5 - table->columnWidth(0) * 6) <= 6);  // 50:60 kept

    // Narrow viewport: only widened without "always"; narrowed with it.
    table->resize(90, 300);
    // Lets the pending resize be handled, so that the fit and the checks see the narrow viewport.
    QCoreApplication::processEvents();
    const int before0 = table->columnWidth(0);
    table->fitColumnsToWidth(false);
    QCOMPARE(table->columnWidth(0), before0);
    table->fitColumnsToWidth(true);
    const int narrow = table->viewport()->width() - 17;
    QVERIFY(table->columnWidth(0) + table->columnWidth(1) <= narrow);
    // Narrowing may go below the configured width: with 71 pixels available column 0 gets about 71
    // * 50 / 110 = 32.
    QVERIFY(table->columnWidth(0) < 50);
    table->showColumn(2);
    // The hidden column was not scaled with the others, so it reappears at its configured width.
    QCOMPARE(table->columnWidth(2), 70);
}

void TestTreeTable::resizeReappliesWhenAsked()
{
    QTreeTableWidget *table = shownTable(400, 300);
    table->setColumnCount(2);
    QSignalSpy spy(table, &QTreeTableWidget::columnsInfo);
    table->resize(450, 300);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
    table->reapplyOnResize = true;
    table->resize(500, 300);
    QCoreApplication::processEvents();
    // One resize may bring more than one resize event, so only a lower bound is checked.
    QVERIFY(spy.count() >= 1);
}

// ---------------------------------------------------------------------------------

namespace {

// Name column 1 sorted by the hidden amount column 2; column 0 is the row number.
void fillSortable(QTreeTableWidget *table)
{
    table->levelColumn = -1;
    table->setColumnCount(3);
    table->columnsTitle = QStringList{QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Сумма")};
    table->hiddenColumns = {2};
    const QStringList names = {QStringLiteral("Б"), QStringLiteral("А"), QStringLiteral("В")};
    // Chosen so that the amounts give Б, В, А while the names would give А, Б, В; the result shows
    // which column was really sorted by.
    const QList<int> amounts = {1, 3, 2};
    for (int row = 0; row < 3; ++row) {
        table->insertRow(row, 0);
        // A marker that is not a number: it disappears only if the rows are renumbered.
        table->item(row, 0)->setText(QStringLiteral("x"));
        table->item(row, 1)->setText(names.at(row));
        // The click column carries the sort value of the mapped column, as the fill does.
        table->item(row, 1)->setData(SortValueRole, amounts.at(row));
        table->item(row, 2)->setText(QString::number(amounts.at(row)));
        table->item(row, 2)->setData(SortValueRole, amounts.at(row));
    }
    table->applyColumnsInfo();
    table->numberColumn = 0;
    // Pairs the lists by position: a click on the header of column 1 sorts by column 2, which is
    // hidden and cannot be clicked.
    table->setSortColumns({1}, {2});
}

// Joins row number and name, such as "1Б", so one comparison checks both the order and the
// numbering.
QStringList namesInOrder(QTreeTableWidget *table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text() + table->item(row, 1)->text();
    return names;
}

void clickHeader(QTreeTableWidget *table, int column)
{
    QHeaderView *header = table->horizontalHeader();
    // Aims at the middle of the section, since a press near its edge would start resizing the
    // column instead of sorting.
    const QPoint pos(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                     header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

} // namespace

void TestTreeTable::headerClickSortsByMappedColumnAndRenumbers()
{
    QTreeTableWidget *table = shownTable();
    fillSortable(table);
    table->setSortingEnabled(true);
    // Puts the sort indicator on column 0, so the first click below moves it to a new column and
    // the second one reverses it.
    table->sortItems(0, Qt::AscendingOrder);
    QSignalSpy clicks(table->horizontalHeader(), &QHeaderView::sectionClicked);
    clickHeader(table, 1);
    QCOMPARE(clicks.count(), 1);
    // The direction of the first click is left to the header, so it is read back and the expected
    // order is chosen by it.
    const Qt::SortOrder order = table->horizontalHeader()->sortIndicatorOrder();
    const QStringList expected = order == Qt::AscendingOrder
        ? QStringList{QStringLiteral("1Б"), QStringLiteral("2В"), QStringLiteral("3А")}
        : QStringList{QStringLiteral("1А"), QStringLiteral("2В"), QStringLiteral("3Б")};
    QCOMPARE(namesInOrder(table), expected);
    clickHeader(table, 1);
    QVERIFY(table->horizontalHeader()->sortIndicatorOrder() != order);
    // After the reversal the former last name comes first; mid(1) drops the row number, which does
    // not move along with the name.
    QCOMPARE(namesInOrder(table).first().mid(1), expected.last().mid(1));
    QCOMPARE(namesInOrder(table).first().left(1), QStringLiteral("1"));
}

void TestTreeTable::headerClickWithSortingOffDoesNothing()
{
    QTreeTableWidget *table = shownTable();
    fillSortable(table);
    clickHeader(table, 1);
    QCOMPARE(namesInOrder(table), (QStringList{QStringLiteral("xБ"), QStringLiteral("xА"), QStringLiteral("xВ")}));
    // Calls the handler directly, to show that the handler refuses by itself and does not just
    // miss the click. The "x" marks prove that no renumbering took place either.
    table->headerClicked(1);
    QCOMPARE(namesInOrder(table), (QStringList{QStringLiteral("xБ"), QStringLiteral("xА"), QStringLiteral("xВ")}));
}

// ---------------------------------------------------------------------------------

void TestTreeTable::selectableColumnsMoveOn_data()
{
    QTest::addColumn<QList<int>>("selectable");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("right from the last of three wraps to the first")
        << QList<int>{3, 4, 5} << 1 << 5 << int(Qt::Key_Right) << 1 << 3;
    QTest::newRow("right from the first of three goes to the second")
        << QList<int>{3, 4, 5} << 1 << 3 << int(Qt::Key_Right) << 1 << 4;
    // Left moves forward just like Right, so from 3 it goes to 4 and does not wrap back to 5.
    QTest::newRow("left from the first of three goes to the next")
        << QList<int>{3, 4, 5} << 0 << 3 << int(Qt::Key_Left) << 0 << 4;
    // With one selectable column there is no other column to go to, so the key moves down a row
    // instead; on the last row, as in the next case, it stays put.
    QTest::newRow("single column moves down a row") << QList<int>{3} << 0 << 3 << int(Qt::Key_Right) << 1 << 3;
    QTest::newRow("single column stays on the last row")
        << QList<int>{3} << 2 << 3 << int(Qt::Key_Right) << 2 << 3;
}

void TestTreeTable::selectableColumnsMoveOn()
{
    QFETCH(QList<int>, selectable);
    QFETCH(int, startRow);
    QFETCH(int, startColumn);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, column);
    QTreeTableWidget *table = shownTable(900, 300);
    table->setColumnCount(7);
    for (int r = 0; r < 3; ++r)
        table->insertRow(r, 0);
    table->setSelectableColumns(selectable);
    QCOMPARE(table->editTriggers(), QAbstractItemView::AllEditTriggers);
    table->setCurrentCell(startRow, startColumn);
    // The key is sent straight to the table, so the test does not need keyboard focus, which the
    // constructor turns off.
    QTest::keyClick(table, Qt::Key(key));
    QCOMPARE(table->currentRow(), row);
    QCOMPARE(table->currentColumn(), column);

    // An empty list lifts the restriction: editing is off again, and column 6, which was in none
    // of the lists, can become current.
    table->setSelectableColumns({});
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    table->setCurrentCell(0, 6);
    QCOMPARE(table->currentColumn(), 6);
}

void TestTreeTable::clickOnOtherColumnLandsOnFirstSelectable()
{
    QTreeTableWidget *table = shownTable(900, 300);
    table->setColumnCount(7);
    for (int r = 0; r < 3; ++r)
        table->insertRow(r, 0);
    table->setSelectableColumns({3, 4, 5});
    table->setCurrentCell(0, 5);
    // Column 1 is not selectable: the clicked row is kept, but the column becomes 3, the first in
    // the list, and not 5, where the current cell was.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(table, 2, 1));
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(table->currentColumn(), 3);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(table, 1, 4));
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(table->currentColumn(), 4);
}

void TestTreeTable::upAndDownMoveRowsAndEmit()
{
    QTreeTableWidget *table = shownTable();
    fillTree(table, standardTree());
    table->hideColumn(0);
    QSignalSpy spy(table, &QTreeTableWidget::rowChanged);
    // Starts in column 2 to show that the key also moves the current cell to the first visible
    // column. The count of 1 below shows that setCurrentCell alone announces nothing.
    table->setCurrentCell(1, 2);
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->currentColumn(), 1);  // the first visible column
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QTableWidgetItem *>(), table->item(0, 1));
    // Already on the first row: there is no wrap to the bottom and no signal, since the row did
    // not change. The last row behaves the same way further down.
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(spy.count(), 1);

    table->setCurrentCell(5, 1);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentRow(), 6);
    QCOMPARE(spy.count(), 2);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentRow(), 6);
    QCOMPARE(spy.count(), 2);
}

// ---------------------------------------------------------------------------------

void TestTreeTable::insertRowCarriesLevelAndLayout()
{
    QTreeTableWidget table;
    table.setColumnCount(3);
    table.defaultRowHeight = 27;
    table.setColumnsAlignment({0x81, 0x82});
    table.insertRow(0, 2);
    // Typed sorting depends on this item class, so each created cell must be of it, including
    // column 2, which has no alignment entry.
    for (int column = 0; column < 3; ++column)
        QVERIFY(dynamic_cast<QUserSortedTableWidgetItem *>(table.item(0, column)));
    QCOMPARE(table.item(0, 1)->data(TreeLevelRole).toInt(), 2);
    // The level and the expanded mark sit on the item in the level column, and a new row starts
    // expanded. Column 0 carries no level.
    QCOMPARE(table.item(0, 1)->data(TreeExpandedRole).toBool(), true);
    QVERIFY(!table.item(0, 0)->data(TreeLevelRole).isValid());
    QCOMPARE(table.item(0, 0)->textAlignment(), 0x81);
    QCOMPARE(table.item(0, 1)->textAlignment(), 0x82);
    QCOMPARE(table.rowHeight(0), 27);
    QVERIFY(table.item(0, 1)->icon().isNull());

    table.levelColumn = 5;  // outside the columns: no tree
    table.insertRow(1, 3);
    // -1 stands both for a table without a usable level column and for a row out of range, so
    // callers cannot tell the two apart by it.
    QCOMPARE(table.rowLevel(1), -1);
    QCOMPARE(table.rowLevel(7), -1);
}

void TestTreeTable::levelsAndParents()
{
    QTreeTableWidget table;
    fillTree(&table, standardTree());
    const QList<int> levels = {0, 1, 2, 0, 1, 1, 0};
    // The parent is the nearest row above with a lower level: row 5 passes its sibling 4 and finds
    // row 3. Top level rows have -1.
    const QList<int> parents = {-1, 0, 1, -1, 3, 3, -1};
    for (int row = 0; row < levels.size(); ++row) {
        QCOMPARE(table.rowLevel(row), levels.at(row));
        QCOMPARE(table.parentRow(row), parents.at(row));
    }
    QCOMPARE(table.rowLevel(-1), -1);
    QCOMPARE(table.parentRow(99), -1);
}

void TestTreeTable::clickSelectsSubtree()
{
    QTreeTableWidget *table = shownTable();
    fillTree(table, standardTree());
    QSignalSpy released(table, &QTreeTableWidget::mouseReleased);
    clickRow(table, 0);
    // A subtree runs from the clicked row down to the next row of the same or a lower level; here
    // row 3, again at level 0, ends it.
    QCOMPARE(selectedRows(table), (QList<int>{0, 1, 2}));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0).at(0).toPoint(), cellCentre(table, 0, 1));
    clickRow(table, 3);
    QCOMPARE(selectedRows(table), (QList<int>{3, 4, 5}));
    clickRow(table, 1);
    QCOMPARE(selectedRows(table), (QList<int>{1, 2}));
    clickRow(table, 6);
    QCOMPARE(selectedRows(table), QList<int>{6});
    // Row 6 is still selected from the click before. The call adds the descendants 4 and 5 but not
    // row 3 itself, and does not clear what was there.
    table->selectBranch(3);
    QCOMPARE(selectedRows(table), (QList<int>{4, 5, 6}));
    QCOMPARE(table->selectionMode(), QAbstractItemView::ContiguousSelection);
}

void TestTreeTable::ctrlClickOnlyAmongSiblings()
{
    QTreeTableWidget *table = shownTable();
    // 0 A, 1 A1, 2 B, 3 B1, 4 B2
    fillTree(table, {{0, QStringLiteral("A")}, {1, QStringLiteral("A1")}, {0, QStringLiteral("B")},
                     {1, QStringLiteral("B1")}, {1, QStringLiteral("B2")}});
    QSignalSpy released(table, &QTreeTableWidget::mouseReleased);
    clickRow(table, 1);
    QCOMPARE(selectedRows(table), QList<int>{1});
    released.clear();

    // B is not a sibling of A1: its subtree is not added and nothing is announced.
    clickRow(table, 2, Qt::ControlModifier);
    QCOMPARE(released.count(), 0);
    QVERIFY(!selectedRows(table).contains(3));
    QVERIFY(!selectedRows(table).contains(4));

    // A plain click starts the selection anew at B1, which the next Ctrl click is compared with;
    // both rows have parent 2.
    clickRow(table, 3);
    released.clear();
    clickRow(table, 4, Qt::ControlModifier);  // a sibling
    QCOMPARE(released.count(), 1);
    QVERIFY(selectedRows(table).contains(4));
}

void TestTreeTable::ctrlClickBelowLastRowIsRefused()
{
    QTreeTableWidget *table = shownTable(600, 400);
    fillTree(table, standardTree());
    clickRow(table, 6);
    QSignalSpy released(table, &QTreeTableWidget::mouseReleased);
    const QPoint below(cellCentre(table, 6, 1).x(), table->visualItemRect(table->item(6, 1)).bottom() + 40);
    // Confirms that the point really lies below the last row, or the refusal below would be tested
    // on an item.
    QVERIFY(!table->itemAt(below));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, below);
    QCOMPARE(released.count(), 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    // A plain click on the empty area is still announced, so receivers of mouseReleased must
    // expect a point with no item under it.
    QCOMPARE(released.count(), 1);
}

void TestTreeTable::doubleClickCollapsesAndExpands()
{
    QTreeTableWidget *table = shownTable();
    fillTree(table, standardTree());
    doubleClickRow(table, 1);  // collapse A1
    QCOMPARE(hiddenRows(table), QList<int>{2});
    QVERIFY(hasIcon(table, 1, TreeIconKind::Collapsed));
    QCOMPARE(table->item(1, 1)->data(TreeExpandedRole).toBool(), false);

    doubleClickRow(table, 0);  // collapse A: both levels hidden
    QCOMPARE(hiddenRows(table), (QList<int>{1, 2}));
    QVERIFY(hasIcon(table, 0, TreeIconKind::Collapsed));

    doubleClickRow(table, 0);  // expand A: A1 shown, its collapsed children stay hidden
    QCOMPARE(hiddenRows(table), QList<int>{2});
    QVERIFY(hasIcon(table, 0, TreeIconKind::Expanded));
    // Collapsing and expanding A leaves the mark of A1 alone; that mark is what keeps row 2 hidden
    // when A opens again.
    QCOMPARE(table->item(1, 1)->data(TreeExpandedRole).toBool(), false);

    doubleClickRow(table, 6);  // a row without children: nothing
    QVERIFY(hasIcon(table, 6, TreeIconKind::Blank));
    // The mark must not flip on a row without children, or children added to it later would belong
    // to a row marked as collapsed.
    QCOMPARE(table->item(6, 1)->data(TreeExpandedRole).toBool(), true);
    QCOMPARE(hiddenRows(table), QList<int>{2});
}

void TestTreeTable::ctrlDoubleClickOnNonSiblingIsIgnored()
{
    QTreeTableWidget *table = shownTable();
    fillTree(table, standardTree());
    clickRow(table, 4);
    // Row 4 was clicked last and has parent 3, row 0 has no parent: with Ctrl held the double
    // click must not collapse a row outside the siblings.
    doubleClickRow(table, 0, Qt::ControlModifier);
    QVERIFY(hiddenRows(table).isEmpty());
    QCOMPARE(table->item(0, 1)->data(TreeExpandedRole).toBool(), true);
    // Without the tree the table's own double click runs alone.
    table->levelColumn = -1;
    // Row 3 has children, so with the tree on this would hide rows 4 and 5.
    doubleClickRow(table, 3);
    QVERIFY(hiddenRows(table).isEmpty());
}

void TestTreeTable::rightClickReportsIndex()
{
    QTreeTableWidget *table = shownTable();
    fillTree(table, standardTree());
    QSignalSpy spy(table, &QTreeTableWidget::rightClicked);
    clickRow(table, 3, Qt::NoModifier, Qt::RightButton, 2);
    QCOMPARE(spy.count(), 1);
    const QModelIndex index = spy.at(0).at(0).value<QModelIndex>();
    QCOMPARE(index.row(), 3);
    QCOMPARE(index.column(), 2);
    const QPoint below(5, table->visualItemRect(table->item(6, 1)).bottom() + 40);
    QTest::mouseClick(table->viewport(), Qt::RightButton, Qt::NoModifier, below);
    QCOMPARE(spy.count(), 2);
    // On the empty area the signal still comes, with an invalid index, so receivers have to check
    // it before using its row.
    QVERIFY(!spy.at(1).at(0).value<QModelIndex>().isValid());
}

void TestTreeTable::clearContentsDropsRowsKeepsColumns()
{
    QTreeTableWidget table;
    fillTree(&table, standardTree());
    table.setHorizontalHeaderLabels({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Differs from QTableWidget's own clearContents, which empties the cells but keeps the row
    // count.
    table.clearContents();
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.columnCount(), 3);
    QCOMPARE(table.horizontalHeaderItem(2)->text(), QStringLiteral("c"));
}

void TestTreeTable::headerTitlesForegroundAndColumnRemoval()
{
    QTreeTableWidget table;
    table.setColumnCount(3);
    table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("старый")));
    QTableWidgetItem *kept = table.horizontalHeaderItem(0);
    table.setColumnsHeaderTitle({QStringLiteral("Код"), QStringLiteral("Имя"), QStringLiteral("Сумма"),
                                 QStringLiteral("лишний")});
    QCOMPARE(table.columnCount(), 3);
    // An existing header item is reused and only its text changes, so pointers to it and its other
    // properties survive. Missing ones are created as QUserSortedTableWidgetItem.
    QCOMPARE(table.horizontalHeaderItem(0), kept);
    QCOMPARE(kept->text(), QStringLiteral("Код"));
    QVERIFY(dynamic_cast<QUserSortedTableWidgetItem *>(table.horizontalHeaderItem(2)));
    QCOMPARE(table.horizontalHeaderItem(2)->text(), QStringLiteral("Сумма"));

    fillTree(&table, standardTree());
    table.setRowForeground(3, QBrush(Qt::red));
    for (int column = 0; column < 3; ++column)
        QCOMPARE(table.item(3, column)->foreground().color(), QColor(Qt::red));
    QVERIFY(table.item(2, 0)->foreground().color() != QColor(Qt::red));

    table.numberColumn = 2;
    table.renumberRows();
    // Numbering starts at 1, so the row with index 6 shows 7.
    QCOMPARE(table.item(6, 2)->text(), QStringLiteral("7"));

    table.removeAllColumns();
    QCOMPARE(table.columnCount(), 0);
    QCOMPARE(table.rowCount(), 7);
    // The rows outlive the columns, but the level column is gone, so there is no level to read.
    QCOMPARE(table.rowLevel(0), -1);
    // 0 is returned even when no column exists, so the result alone does not prove that column 0
    // is there.
    QCOMPARE(table.firstVisibleColumn(), 0);
}

// Creates main with the application object that widgets need. The moc output is included after it
// because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestTreeTable)
#include "tst_treetable.moc"
