// The tree of records loaded from a link table and rearranged by dropping rows, on a
// real database: the link rows in the database are the proof of every move.
#include "database.h"
#include "errdialog.h"
#include "testdb.h"
#include "treetabletesting.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSqlError>
#include <QSqlQuery>

using namespace TreeTableTesting;

namespace {

// Several rows are there to be refused or left out. Архив is archived, Лестница has a child but is
// no group, and Подвал is a group whose id 100 breaks the CHECK on parent_id as soon as something
// is linked under it. The notes mark the original link rows: the table's insert statement names no
// note, so a link that was deleted and inserted again comes back without one.
const char *const schema =
    "CREATE TABLE tt_units (unit_id INTEGER PRIMARY KEY, unit_name VARCHAR(50), is_group INTEGER, "
    "archived INTEGER);\n"
    "CREATE TABLE tt_unit_links (child_id INTEGER, parent_id INTEGER CHECK (parent_id < 100), "
    "link_note VARCHAR(20));\n"
    "INSERT INTO tt_units VALUES (1, 'Здание', 1, 0);\n"
    "INSERT INTO tt_units VALUES (2, 'Кровля', 1, 0);\n"
    "INSERT INTO tt_units VALUES (3, 'Стропила', 0, 0);\n"
    "INSERT INTO tt_units VALUES (4, 'Водосток', 0, 0);\n"
    "INSERT INTO tt_units VALUES (5, 'Фундамент', 1, 0);\n"
    "INSERT INTO tt_units VALUES (6, 'Отмостка', 0, 0);\n"
    "INSERT INTO tt_units VALUES (7, 'Архив', 1, 1);\n"
    "INSERT INTO tt_units VALUES (8, 'Лестница', 0, 0);\n"
    "INSERT INTO tt_units VALUES (9, 'Перила', 0, 0);\n"
    "INSERT INTO tt_units VALUES (100, 'Подвал', 1, 0);\n"
    "INSERT INTO tt_unit_links VALUES (2, 1, 'к');\n"
    "INSERT INTO tt_unit_links VALUES (3, 2, 'с');\n"
    "INSERT INTO tt_unit_links VALUES (4, 2, 'в');\n"
    "INSERT INTO tt_unit_links VALUES (6, 5, 'о');\n"
    "INSERT INTO tt_unit_links VALUES (9, 8, 'п');\n";

// The link rows as "child>parent:note", by child, as a second connection sees them:
// only what was committed counts.
QStringList links(const QString &linkTable = QStringLiteral("tt_unit_links"))
{
    QStringList rows;
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("tt_observer")));
    // A failed query gives a text of its own, so it cannot pass for an empty link table.
    if (!query.exec(QStringLiteral("SELECT child_id, parent_id, link_note FROM %1 ORDER BY child_id").arg(linkTable)))
        return {QStringLiteral("query failed")};
    // A null note reads as an empty text, so a link written by the table ends in a colon, as in
    // "2>5:".
    while (query.next())
        rows << QStringLiteral("%1>%2:%3").arg(query.value(0).toString(), query.value(1).toString(),
                                              query.value(2).toString());
    return rows;
}

// The tree as the table shows it: one "level name icon" text per row, with "-" for
// the minus box, "+" for the plus box and "." for the blank picture.
QStringList shownTree(QTreeTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        // The question mark stays when the picture matches none of the three kinds, and so makes
        // the comparison fail.
        QString icon = QStringLiteral("?");
        if (hasIcon(table, row, TreeIconKind::Expanded))
            icon = QStringLiteral("-");
        else if (hasIcon(table, row, TreeIconKind::Collapsed))
            icon = QStringLiteral("+");
        else if (hasIcon(table, row, TreeIconKind::Blank))
            icon = QStringLiteral(".");
        // The name is stored with its level indent; trimming it leaves the level number as the
        // sign of depth.
        rows << QStringLiteral("%1 %2 %3").arg(table->rowLevel(row)).arg(table->item(row, 1)->text().trimmed(), icon);
    }
    return rows;
}

void closeErrorDialogs(int *count)
{
    // Adds to the caller's count, so the caller starts it at zero. Hidden dialogs are passed over,
    // which keeps one that was closed earlier from being counted again.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QErrDialog *>(widget) && widget->isVisible()) {
            ++*count;
            widget->close();
        }
    }
}

// Siblings stand in name order, whatever their ids. The tests address rows by their index here: 0
// Здание, 1 Кровля, 2 Водосток, 3 Стропила, 4 Лестница, 5 Подвал, 6 Фундамент, 7 Отмостка. Архив
// is filtered out, and Перила is absent because its parent is not a group. Подвал is a group
// without children and has the blank picture.
const QStringList loadedTree = {
    QStringLiteral("0 Здание -"),  QStringLiteral("1 Кровля -"),   QStringLiteral("2 Водосток ."),
    QStringLiteral("2 Стропила ."), QStringLiteral("0 Лестница ."), QStringLiteral("0 Подвал ."),
    QStringLiteral("0 Фундамент -"), QStringLiteral("1 Отмостка .")};

// The link 9>8 belongs here although the tree does not show it: moves must leave links of unshown
// records alone too.
const QStringList storedLinks = {QStringLiteral("2>1:к"), QStringLiteral("3>2:с"), QStringLiteral("4>2:в"),
                                 QStringLiteral("6>5:о"), QStringLiteral("9>8:п")};

// Drops reach a view only from a drag that the view started itself; the table's own
// drop handler is handed the drop event directly instead.
class DropTable : public QTreeTableWidget
{
public:
    using QTreeTableWidget::QTreeTableWidget;
    // dropEvent is protected in the base class, so the call has to come from a derived one.
    void drop(QDropEvent *event) { dropEvent(event); }
};

} // namespace

// Qt Test runs init and cleanup around each test function and each of its data rows, so a test
// starts from a fresh schema, a loaded tree and no open dialogs. Row numbers in the tests refer to
// loadedTree as it stands before the move.
class TestDbTreeTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkQueryTexts();
    void loadShowsTheReachableTree();
    void loadedTextColumnsAreShown();
    void dragParentOntoAnotherParent();
    void dragUpwardOntoAnEarlierParent();
    void upwardDropMovesTheDraggedRecordNotItsSibling();
    void dropBelowLastRowMakesTopRecords();
    void dropOnCurrentParentLeavesLinkUnchanged();
    void dropOntoNonGroupRowIsRefused();
    void dropOfForeignDataIsRefused();
    void failedLinkInsertRollsBack();
    void dropOfSeveralTopRowsIsStoredWhole();
    void movedBlockKeepsItsLevelsBeforeReload();
    void refusedCommitPutsRowsBack_data();
    void refusedCommitPutsRowsBack();

private:
    // Drops the selected rows on targetRow, or on the empty space under the last row when
    // belowLast is set; targetRow is then unused.
    void dropOn(int targetRow, bool belowLast = false);
    // Loads the tree of tt_units anew over another link table.
    void loadOver(const QString &linkTable);

    QWidget *window = nullptr;
    DropTable *table = nullptr;
    // How often the table emitted columnsInfo since init.
    int columnsInfoCount = 0;
};

void TestDbTreeTable::init()
{
    TESTDB_OPEN();
    TESTDB_EXEC(QString::fromUtf8(schema));
    {
        // The observer is a connection of its own, so it cannot see uncommitted changes of the
        // main one. It stays registered under its name, by which links() finds it again.
        QSqlDatabase observer = QSqlDatabase::cloneDatabase(mainDatabase, QStringLiteral("tt_observer"));
        QVERIFY2(observer.open(), qPrintable(observer.lastError().text()));
    }
    window = new QWidget;
    // The window is the parent and deletes the table with itself.
    table = new DropTable(window);
    table->resize(500, 400);
    // Column numbers follow the queries built below: 0 is unit_id, 1 unit_name and 2 is_group.
    table->groupFlagColumn = 2;
    table->hiddenColumns = {0};
    table->buildLinkQueries(QStringLiteral("tt_units"), QStringLiteral("tt_unit_links"), QStringLiteral("unit_id"),
                            QStringLiteral("unit_name, is_group"), QStringLiteral("archived = 0"),
                            QStringLiteral("child_id"), QStringLiteral("parent_id"), 1);
    // Reset and connected before the first load, so that the signals of that load are counted.
    columnsInfoCount = 0;
    connect(table, &QTreeTableWidget::columnsInfo, table, [this] { ++columnsInfoCount; });
    window->resize(500, 400);
    window->show();
    // Clicks and drops aim at cell rectangles in the viewport, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The result counts the top records (Здание, Лестница, Подвал, Фундамент), not the eight rows
    // that the load puts into the table.
    QCOMPARE(table->populateLevel(QString(), 0), 4);
}

void TestDbTreeTable::cleanup()
{
    // The count is not looked at here; closing leftover dialogs keeps them out of the next test's
    // count.
    int dialogs = 0;
    closeErrorDialogs(&dialogs);
    delete window;
    window = nullptr;
    // The handle is a temporary that is gone at the end of this statement. removeDatabase needs
    // that, as Qt warns about a connection still in use.
    QSqlDatabase::database(QStringLiteral("tt_observer")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("tt_observer"));
    TestDb::closeMain();
}

void TestDbTreeTable::dropOn(int targetRow, bool belowLast)
{
    // The model packs the selected cells as for a real drag, so a row must be selected before the
    // call. The data has to outlive the event, which holds just a pointer to it.
    QMimeData *data = table->model()->mimeData(table->selectionModel()->selectedIndexes());
    // Thirty pixels under the last row lie outside every item, which the table takes as a drop on
    // no row.
    const QPoint pos = belowLast
        ? QPoint(20, table->visualItemRect(table->item(table->rowCount() - 1, 1)).bottom() + 30)
        : cellCentre(table, targetRow, 1);
    QDropEvent event(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setDropAction(Qt::MoveAction);
    table->drop(&event);
    // This holds also when the database refuses the move: the tests for that case pass through
    // here and then look for the error dialog.
    QVERIFY(event.isAccepted());
    delete data;
}

void TestDbTreeTable::loadOver(const QString &linkTable)
{
    table->buildLinkQueries(QStringLiteral("tt_units"), linkTable, QStringLiteral("unit_id"),
                            QStringLiteral("unit_name, is_group"), QStringLiteral("archived = 0"),
                            QStringLiteral("child_id"), QStringLiteral("parent_id"), 1);
    // Checking that the copied links give the same tree keeps the row numbers of loadedTree valid
    // for the rest of the test.
    QCOMPARE(table->populateLevel(QString(), 0), 4);
    QCOMPARE(shownTree(table), loadedTree);
}

void TestDbTreeTable::linkQueryTexts()
{
    // One-letter names make each argument's place in the statements visible. The texts are
    // compared exactly, including the double space that an empty condition leaves after WHERE. The
    // %1 and %2 stay in the texts as places for the record ids.
    QTreeTableWidget plain;
    plain.buildLinkQueries(QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("k"), QStringLiteral("n"),
                           QString(), QStringLiteral("c"), QStringLiteral("p"), 3);
    QCOMPARE(plain.rootQuery, QStringLiteral("SELECT k, n FROM T WHERE  k NOT IN (SELECT c FROM L) ORDER BY 2"));
    QCOMPARE(plain.childQuery,
             QStringLiteral("SELECT k, n FROM T WHERE  k IN (SELECT c FROM L WHERE p = %1) ORDER BY 2"));
    QCOMPARE(plain.parentQuery, QStringLiteral("SELECT p FROM L WHERE c = %1"));
    QCOMPARE(plain.deleteAllLinksQuery, QStringLiteral("DELETE FROM L WHERE c IN (SELECT k FROM T WHERE  1=1)"));
    QCOMPARE(plain.deleteLinkQuery, QStringLiteral("DELETE FROM L WHERE c = %1"));
    QCOMPARE(plain.insertLinkQuery, QStringLiteral("INSERT INTO L (c, p) VALUES (%1, %2)"));
    QCOMPARE(plain.levelColumn, 3);
    // With a condition given, it comes first and is joined by AND. ORDER BY 2 sorts by the name,
    // the second column selected.
    QCOMPARE(table->rootQuery, QStringLiteral("SELECT unit_id, unit_name, is_group FROM tt_units WHERE archived = 0 "
                                              "AND  unit_id NOT IN (SELECT child_id FROM tt_unit_links) ORDER BY 2"));

    // Without link queries a load yields nothing and a move is not stored.
    QTreeTableWidget unlinked;
    QCOMPARE(unlinked.populateLevel(QString(), 0), 0);
    QCOMPARE(unlinked.rowCount(), 0);
    // The missing queries are a quiet refusal: the move returns false, writes nothing and, as
    // checked below, shows no error dialog.
    QVERIFY(!unlinked.moveRowInDb(QStringLiteral("2"), QStringLiteral("5")));
    QCOMPARE(links(), storedLinks);
    int dialogs = 0;
    closeErrorDialogs(&dialogs);
    QCOMPARE(dialogs, 0);
}

void TestDbTreeTable::loadShowsTheReachableTree()
{
    QCOMPARE(shownTree(table), loadedTree);
    QCOMPARE(table->columnCount(), 3);
    QVERIFY(table->isColumnHidden(0));
    QVERIFY(table->isColumnHidden(2));
    // The record id is readable from the hidden column; moves need it to name the link.
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("2"));
    // The indent is five spaces per level, so a level 2 name starts after ten.
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("          Водосток"));
    QCOMPARE(table->item(1, 1)->data(TreeExpandedRole).toBool(), true);
    QCOMPARE(table->rowHeight(3), table->defaultRowHeight);
    QVERIFY(!(table->item(1, 1)->flags() & Qt::ItemIsEditable));
    // Once for the top level and once for every group row whose children were loaded.
    QCOMPARE(columnsInfoCount, 5);
}

// Columns beside the name hold texts too: a group flag given as "true" or "false"
// and a note are shown as they stand (only zero amounts are hidden).
void TestDbTreeTable::loadedTextColumnsAreShown()
{
    // The extra fields become columns 2 to 4, and column 2 is still the group flag. The unchanged
    // tree below shows that "true" opens a group and "false" does not, just like 1 and 0.
    table->buildLinkQueries(QStringLiteral("tt_units"), QStringLiteral("tt_unit_links"), QStringLiteral("unit_id"),
                            QStringLiteral("unit_name, CASE WHEN is_group = 1 THEN 'true' ELSE 'false' END, "
                                           "'прим. ' || unit_name, 0"),
                            QStringLiteral("archived = 0"), QStringLiteral("child_id"), QStringLiteral("parent_id"), 1);
    QCOMPARE(table->populateLevel(QString(), 0), 4);
    QCOMPARE(shownTree(table), loadedTree);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("true"));
    QCOMPARE(table->item(2, 2)->text(), QStringLiteral("false"));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("прим. Кровля"));
    // The constant 0 of the last field is shown as an empty cell.
    QCOMPARE(table->item(1, 4)->text(), QString());
}

void TestDbTreeTable::dragParentOntoAnotherParent()
{
    // A click on a parent selects its whole subtree, so the drag carries three rows.
    clickRow(table, 1);  // Кровля with its two children
    QCOMPARE(selectedRows(table), (QList<int>{1, 2, 3}));
    dropOn(6);           // Фундамент
    // Just the link of the dragged parent is replaced, and its note goes with the old row. The
    // children's links to Кровля stay as they were, notes included.
    QCOMPARE(links(), (QStringList{QStringLiteral("2>5:"), QStringLiteral("3>2:с"), QStringLiteral("4>2:в"),
                                   QStringLiteral("6>5:о"), QStringLiteral("9>8:п")}));
    // The tree was loaded again after the drop: Здание has lost its one child and shows the blank
    // picture, and Кровля is sorted in before Отмостка.
    QCOMPARE(shownTree(table),
             (QStringList{QStringLiteral("0 Здание ."), QStringLiteral("0 Лестница ."), QStringLiteral("0 Подвал ."),
                          QStringLiteral("0 Фундамент -"), QStringLiteral("1 Кровля -"),
                          QStringLiteral("2 Водосток ."), QStringLiteral("2 Стропила ."),
                          QStringLiteral("1 Отмостка .")}));
}

void TestDbTreeTable::dragUpwardOntoAnEarlierParent()
{
    clickRow(table, 6);  // Фундамент with Отмостка
    QCOMPARE(selectedRows(table), (QList<int>{6, 7}));
    // Rows moving up are placed above their old position, which shifts the indexes of the rows
    // still to be handled.
    dropOn(0);           // Здание
    // Фундамент was a top record without a link, so this move adds a row and deletes none.
    QCOMPARE(links(), (QStringList{QStringLiteral("2>1:к"), QStringLiteral("3>2:с"), QStringLiteral("4>2:в"),
                                   QStringLiteral("5>1:"), QStringLiteral("6>5:о"), QStringLiteral("9>8:п")}));
    QCOMPARE(shownTree(table),
             (QStringList{QStringLiteral("0 Здание -"), QStringLiteral("1 Кровля -"), QStringLiteral("2 Водосток ."),
                          QStringLiteral("2 Стропила ."), QStringLiteral("1 Фундамент -"),
                          QStringLiteral("2 Отмостка ."), QStringLiteral("0 Лестница ."),
                          QStringLiteral("0 Подвал .")}));
}

void TestDbTreeTable::upwardDropMovesTheDraggedRecordNotItsSibling()
{
    clickRow(table, 2);  // Водосток, followed by its sibling Стропила
    QCOMPARE(selectedRows(table), QList<int>{2});
    dropOn(0);           // Здание
    // Record 4 alone changes its parent. Had the shifted row numbers led to the sibling, 3>2 would
    // have changed instead.
    QCOMPARE(links(), (QStringList{QStringLiteral("2>1:к"), QStringLiteral("3>2:с"), QStringLiteral("4>1:"),
                                   QStringLiteral("6>5:о"), QStringLiteral("9>8:п")}));
    QCOMPARE(shownTree(table).mid(0, 4),
             (QStringList{QStringLiteral("0 Здание -"), QStringLiteral("1 Водосток ."), QStringLiteral("1 Кровля -"),
                          QStringLiteral("2 Стропила .")}));
}

void TestDbTreeTable::dropBelowLastRowMakesTopRecords()
{
    clickRow(table, 1);
    // No row is hit, so no new parent exists: the link 2>1 is deleted and nothing is inserted.
    dropOn(-1, true);
    QCOMPARE(links(), (QStringList{QStringLiteral("3>2:с"), QStringLiteral("4>2:в"), QStringLiteral("6>5:о"),
                                   QStringLiteral("9>8:п")}));
    // The children keep their links to Кровля and move up one level with it, from 2 to 1.
    QCOMPARE(shownTree(table).mid(0, 4),
             (QStringList{QStringLiteral("0 Здание ."), QStringLiteral("0 Кровля -"), QStringLiteral("1 Водосток ."),
                          QStringLiteral("1 Стропила .")}));
}

void TestDbTreeTable::dropOnCurrentParentLeavesLinkUnchanged()
{
    clickRow(table, 3);  // Стропила, child of Кровля
    // Row 1 is already the parent of the dragged row. The drop is accepted all the same.
    dropOn(1);
    QCOMPARE(links(), storedLinks);  // the note would be gone after a delete and insert
    QCOMPARE(shownTree(table), loadedTree);
}

void TestDbTreeTable::dropOntoNonGroupRowIsRefused()
{
    clickRow(table, 7);  // Отмостка
    // The event is built here rather than in dropOn because its drop action has to be read
    // afterwards.
    QMimeData *data = table->model()->mimeData(table->selectionModel()->selectedIndexes());
    QDropEvent event(cellCentre(table, 2, 1), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // Set to a move beforehand, so the IgnoreAction found after the drop was put there by the
    // table.
    event.setDropAction(Qt::MoveAction);
    table->drop(&event);  // onto Водосток, not a group
    QCOMPARE(event.dropAction(), Qt::IgnoreAction);
    delete data;
    QCOMPARE(links(), storedLinks);
    QCOMPARE(shownTree(table), loadedTree);
}

void TestDbTreeTable::dropOfForeignDataIsRefused()
{
    // With a row selected and a group as the target, the refusal can come from nothing but the
    // data. Plain text carries no table rows, and a null pointer is refused in the same way.
    clickRow(table, 7);
    QMimeData data;
    data.setText(QStringLiteral("Отмостка"));
    QVERIFY(!table->dropRows(&data, 0));
    QVERIFY(!table->dropRows(nullptr, 0));
    QCOMPARE(links(), storedLinks);
    QCOMPARE(shownTree(table), loadedTree);
}

void TestDbTreeTable::failedLinkInsertRollsBack()
{
    clickRow(table, 7);  // Отмостка onto Подвал: the database refuses parent 100
    int dialogs = 0;
    // The old link 6>5 is deleted before the new one is tried, so when the CHECK refuses 6>100
    // both steps have to be undone together.
    dropOn(5);
    closeErrorDialogs(&dialogs);
    // A single failed move gives a single dialog.
    QCOMPARE(dialogs, 1);
    QCOMPARE(links(), storedLinks);  // the deleted link is back
    QCOMPARE(shownTree(table), loadedTree);
}

void TestDbTreeTable::dropOfSeveralTopRowsIsStoredWhole()
{
    // A link table that takes no link for record 100 (Подвал).
    TESTDB_EXEC(QStringLiteral("CREATE TABLE tt_guarded_links (child_id INTEGER CHECK (child_id < 100), "
                               "parent_id INTEGER, link_note VARCHAR(20));\n"
                               "INSERT INTO tt_guarded_links SELECT child_id, parent_id, link_note "
                               "FROM tt_unit_links;\n"));
    loadOver(QStringLiteral("tt_guarded_links"));

    clickRow(table, 4);                    // Лестница ...
    clickRow(table, 5, Qt::ShiftModifier); // ... and Подвал, two top rows
    QCOMPARE(selectedRows(table), (QList<int>{4, 5}));
    int dialogs = 0;
    dropOn(0);  // onto Здание: Лестница's link could be stored, Подвал's cannot
    closeErrorDialogs(&dialogs);
    QCOMPARE(dialogs, 1);
    QCOMPARE(links(QStringLiteral("tt_guarded_links")), storedLinks);  // neither is stored
    QCOMPARE(shownTree(table), loadedTree);

    // Without the refused record the same drop is stored.
    clickRow(table, 4);
    dropOn(0);
    // Record 8 gets its first link. Перила keeps its link to it and stays out of the tree, as
    // Лестница is still no group.
    QCOMPARE(links(QStringLiteral("tt_guarded_links")),
             (QStringList{QStringLiteral("2>1:к"), QStringLiteral("3>2:с"), QStringLiteral("4>2:в"),
                          QStringLiteral("6>5:о"), QStringLiteral("8>1:"), QStringLiteral("9>8:п")}));
}

void TestDbTreeTable::movedBlockKeepsItsLevelsBeforeReload()
{
    clickRow(table, 1);
    QMimeData *data = table->model()->mimeData(table->selectionModel()->selectedIndexes());
    // Calling dropRows directly skips the reload that follows a drop event, so the rows below are
    // the table's own rearrangement. Its traces differ from a fresh load: Здание keeps the minus
    // box although its last child has left.
    QVERIFY(table->dropRows(data, 6));
    delete data;
    // Before the reload the table shows the moved rows in their new places.
    QCOMPARE(shownTree(table),
             (QStringList{QStringLiteral("0 Здание -"), QStringLiteral("0 Лестница ."), QStringLiteral("0 Подвал ."),
                          QStringLiteral("0 Фундамент -"), QStringLiteral("1 Кровля -"),
                          QStringLiteral("2 Водосток ."), QStringLiteral("2 Стропила ."),
                          QStringLiteral("1 Отмостка .")}));
    // The block was taken from rows 1 to 3 and now starts at 4, behind Фundament's new row 3.
    // Indents and the hidden id have moved along with the names.
    QCOMPARE(table->item(4, 1)->text(), QStringLiteral("     Кровля"));
    QCOMPARE(table->item(5, 1)->text(), QStringLiteral("          Водосток"));
    QCOMPARE(table->item(4, 0)->text(), QStringLiteral("2"));
    // The observer sees the new link, so it was already committed when dropRows returned.
    QCOMPARE(links().first(), QStringLiteral("2>5:"));
}

void TestDbTreeTable::refusedCommitPutsRowsBack_data()
{
    // The same refused move is made once through a drop event and once by a direct call, since
    // both must end the transaction.
    QTest::addColumn<bool>("throughDrop");
    QTest::newRow("drop") << true;
    QTest::newRow("single move") << false;
}

// A link that the database checks only at COMMIT: the refused COMMIT is reported, the
// rows stay where they are stored, and no transaction is left open to lock out other
// users and the next move.
void TestDbTreeTable::refusedCommitPutsRowsBack()
{
    QFETCH(bool, throughDrop);
    // SQLite ignores foreign keys until a connection turns them on; PostgreSQL enforces them
    // without a setting.
    if (!TestDb::isPostgres())
        TESTDB_EXEC("PRAGMA foreign_keys = ON");
    // tt_parents receives the parents in use, 1, 2, 5 and 8. A link to 100 therefore breaks the
    // reference, but being deferred the check lets the INSERT pass and fails the COMMIT.
    TESTDB_EXEC(QStringLiteral("CREATE TABLE tt_parents (parent_id INTEGER PRIMARY KEY);\n"
                               "INSERT INTO tt_parents SELECT DISTINCT parent_id FROM tt_unit_links;\n"
                               "CREATE TABLE tt_checked_links (child_id INTEGER, parent_id INTEGER REFERENCES "
                               "tt_parents (parent_id) DEFERRABLE INITIALLY DEFERRED, link_note VARCHAR(20));\n"
                               "INSERT INTO tt_checked_links SELECT child_id, parent_id, link_note "
                               "FROM tt_unit_links;\n"));
    loadOver(QStringLiteral("tt_checked_links"));

    int dialogs = 0;
    if (throughDrop) {
        clickRow(table, 7);  // Отмостка onto Подвал, which is no parent of tt_parents
        dropOn(5);
    } else {
        // The same move as the drop, Отмостка under Подвал, given by record ids.
        QVERIFY(!table->moveRowInDb(QStringLiteral("6"), QStringLiteral("100")));
    }
    closeErrorDialogs(&dialogs);
    QCOMPARE(dialogs, 1);
    // The link 6>5 still has its note, so the deletion was rolled back rather than replaced by a
    // new insert.
    QCOMPARE(links(QStringLiteral("tt_checked_links")), storedLinks);
    if (throughDrop)
        QCOMPARE(shownTree(table), loadedTree);

    QSqlQuery other(QSqlDatabase::database(QStringLiteral("tt_observer")));
    // SQLite allows one writer at a time, so this insert would fail if the refused move still held
    // its write transaction.
    QVERIFY2(other.exec(QStringLiteral("INSERT INTO tt_units VALUES (10, 'Крыльцо', 0, 0)")),
             qPrintable(other.lastError().text()));
    // Parent 8 is in tt_parents, so this COMMIT passes. Лестница is no group, yet the call
    // succeeds: the group rule tested for drops is not applied by moveRowInDb.
    QVERIFY(table->moveRowInDb(QStringLiteral("6"), QStringLiteral("8")));
    QCOMPARE(links(QStringLiteral("tt_checked_links")),
             (QStringList{QStringLiteral("2>1:к"), QStringLiteral("3>2:с"), QStringLiteral("4>2:в"),
                          QStringLiteral("6>8:"), QStringLiteral("9>8:п")}));
}

VELMORA_TEST_MAIN(TestDbTreeTable)
#include "tst_db_treetable.moc"
