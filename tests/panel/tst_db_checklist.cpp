// The check-mark list filled from the database: one query, or a tree of items
// over a link table, on both databases.
#include "database.h"
#include "errdialog.h"
#include "qpoplistwidget.h"
#include "testdb.h"

#include <QApplication>
#include <QtTest>

// Checks how QPopListWidget fills itself from SQL, either from one query or by walking a
// parent/child link table. Qt Test runs init() before every test function and data row, so each
// starts from the same three items and one link. The tests then fill a list and compare its texts,
// keys and check marks with fixed values. Failures are observed from outside by counting the
// visible QErrDialog windows, which is application-wide state, so cleanup() removes them between
// tests.
class TestDbCheckList : public QObject
{
    Q_OBJECT

    static QStringList marks(QPopListWidget &list)
    {
        QStringList states;
        for (int row = 0; row < list.count(); ++row)
            states << (list.item(row)->checkState() == Qt::Checked ? "x" : "-");
        return states;
    }

    // Hidden dialogs are not counted, so the result is the number of errors the user would
    // currently see.
    static int openErrorDialogs()
    {
        int open = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QErrDialog *>(widget) && widget->isVisible())
                ++open;
        return open;
    }

    static void closeErrorDialogs()
    {
        // topLevelWidgets() returns its list by value, so deleting a dialog does not change the
        // list being walked.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QErrDialog *>(widget))
                delete widget;
    }

private slots:
    void init()
    {
        // The tables are created without being dropped first, so the database opened here must not
        // contain them yet.
        TESTDB_OPEN();
        TESTDB_EXEC("CREATE TABLE t_items (item_key INTEGER PRIMARY KEY, item_name VARCHAR(50), kind INTEGER)");
        TESTDB_EXEC("CREATE TABLE t_links (parent_key INTEGER, child_key INTEGER)");
        // Names run against the keys (1 is B, 2 is A), so ordering by name and ordering by key
        // give different results.
        TESTDB_EXEC("INSERT INTO t_items VALUES (1, 'B', 1)");
        TESTDB_EXEC("INSERT INTO t_items VALUES (2, 'A', 1)");
        TESTDB_EXEC("INSERT INTO t_items VALUES (3, 'C', 1)");
        TESTDB_EXEC("INSERT INTO t_links VALUES (1, 3)");
    }

    // Runs after a failed test too, so a leftover dialog cannot spoil the next test's count.
    void cleanup() { closeErrorDialogs(); }

    void fillFromAQuery_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("two columns") << 1 << "SELECT item_name, item_key FROM t_items ORDER BY item_key"
                                     << QStringList{"-", "-", "-"};
        // The third column is 1, 0, 1 for keys 1, 2, 3, hence the marks x, -, x.
        QTest::newRow("third column marks")
            << 1 << "SELECT item_name, item_key, item_key <> 2 FROM t_items ORDER BY item_key"
            << QStringList{"x", "-", "x"};
        QTest::newRow("plain list has no marks")
            << 2 << "SELECT item_name, item_key, item_key <> 2 FROM t_items ORDER BY item_key" << QStringList{};
    }

    void fillFromAQuery()
    {
        QFETCH(int, mode);
        QFETCH(QString, query);
        QFETCH(QStringList, marks);

        QPopListWidget list(mode, nullptr);
        list.populate(query);
        QCOMPARE(list.sqlQuery(), query);
        // Passing true returns unchecked rows as well: the "two columns" case has no marks but
        // still expects all three texts.
        QCOMPARE(list.checkedTexts(true), (QStringList{"B", "A", "C"}));
        QCOMPARE(list.checkedKeys(true), (QStringList{"1", "2", "3"}));
        if (mode & QPopListWidget::Checkable) {
            // The class name is needed because the fetched local variable marks hides the
            // function.
            QCOMPARE(TestDbCheckList::marks(list), marks);
        } else {
            // Reads the raw role, since checkState() would report Unchecked for an item that has
            // no check state at all.
            for (int row = 0; row < list.count(); ++row)
                QCOMPARE(list.item(row)->data(Qt::CheckStateRole), QVariant());
        }
        QCOMPARE(openErrorDialogs(), 0);
    }

    void singleColumnGivesNoKeys()
    {
        QPopListWidget list(1, nullptr);
        list.populate("SELECT item_name FROM t_items ORDER BY item_name");
        QCOMPARE(list.checkedTexts(true), (QStringList{"A", "B", "C"}));
        // Keys stay aligned with the texts, with one empty string per row.
        QCOMPARE(list.checkedKeys(true), (QStringList{"", "", ""}));
        QCOMPARE(list.checkedFlags(), 0);
    }

    void failedOrEmptyQueryLeavesTheListEmpty()
    {
        QPopListWidget list(1, nullptr);
        // Old content goes in first, so that a count of 0 proves the failed fill cleared the list.
        list.populateFromList({"A", "1"}, 2, {});
        list.populate("SELECT item_name, item_key FROM t_no_such_table");
        QCOMPARE(list.count(), 0);
        QCOMPARE(openErrorDialogs(), 1);

        // The dialog from the failed query must go, or the later count of 0 could not hold.
        closeErrorDialogs();
        list.populateFromList({"A", "1"}, 2, {});
        list.populate(QString());
        QCOMPARE(list.count(), 0);
        QCOMPARE(openErrorDialogs(), 0);
    }

    void treeOfLinkedItems()
    {
        QPopListWidget list(1, nullptr);
        list.buildLinkQueries("t_items", "t_links", "item_key", "item_name", QString(), "child_key", "parent_key");
        // The text is compared exactly, including the double space after WHERE that remains when
        // the condition is empty.
        QCOMPARE(list.rootTreeQuery(),
                 QStringLiteral("SELECT item_name, item_key FROM t_items WHERE  item_key NOT IN "
                                "(SELECT child_key FROM t_links) ORDER BY item_name"));
        list.populateTree(QString(), 0);

        // C is linked below B, so it follows B with four spaces of indent, and its key is the path
        // 1~3.
        QCOMPARE(list.checkedTexts(true), (QStringList{"A", "B", "    C"}));
        QCOMPARE(list.checkedKeys(true), (QStringList{"2", "1", "1~3"}));
        QCOMPARE(marks(list), (QStringList{"-", "-", "-"}));

        // Roots are at depth 0, so this limit leaves out C.
        list.setMaximumDepth(0);
        list.populateTree(QString(), 0);
        QCOMPARE(list.checkedTexts(true), (QStringList{"A", "B"}));
        QCOMPARE(openErrorDialogs(), 0);
    }

    void treeGoesDownSeveralLevels()
    {
        TESTDB_EXEC("INSERT INTO t_items VALUES (4, 'D', 1)");
        TESTDB_EXEC("INSERT INTO t_links VALUES (3, 4)");
        QPopListWidget list(0, nullptr);
        // All items have kind 1, so this condition filters nothing out and only has to combine
        // correctly with the link conditions.
        list.buildLinkQueries("t_items", "t_links", "item_key", "item_name", "kind = 1", "child_key", "parent_key");
        list.populateTree(QString(), 0);
        QCOMPARE(list.checkedTexts(true), (QStringList{"A", "B", "    C", "        D"}));
        QCOMPARE(list.checkedKeys(true), (QStringList{"2", "1", "1~3", "1~3~4"}));
    }

    void treeStopsAtACycleOfLinks()
    {
        // 1 -> 3 -> 4 -> 3: the descent ends where a key repeats on its own path.
        TESTDB_EXEC("INSERT INTO t_items VALUES (4, 'D', 1)");
        TESTDB_EXEC("INSERT INTO t_links VALUES (3, 4)");
        TESTDB_EXEC("INSERT INTO t_links VALUES (4, 3)");
        QPopListWidget list(1, nullptr);
        list.buildLinkQueries("t_items", "t_links", "item_key", "item_name", QString(), "child_key", "parent_key");
        list.populateTree(QString(), 0);
        // The repeated 3 is still listed as a row, but its children are not fetched again.
        QCOMPARE(list.checkedKeys(true), (QStringList{"2", "1", "1~3", "1~3~4", "1~3~4~3"}));
    }

    void conditionWithItsOwnPlaceholderText()
    {
        // An item named "%1" is excluded by the owner's condition on every level; only the
        // parent's key goes into the child query.
        TESTDB_EXEC("INSERT INTO t_items VALUES (5, '%1', 1)");
        TESTDB_EXEC("INSERT INTO t_items VALUES (6, 'O''Hara 100%', 1)");
        TESTDB_EXEC("INSERT INTO t_links VALUES (1, 5)");
        TESTDB_EXEC("INSERT INTO t_links VALUES (1, 6)");
        QPopListWidget list(1, nullptr);
        // If the parent key 1 were also put into the condition, it would read item_name <> '1' and
        // the item named %1 would appear under B.
        list.buildLinkQueries("t_items", "t_links", "item_key", "item_name", "item_name <> '%1'", "child_key",
                              "parent_key");
        list.populateTree(QString(), 0);
        QCOMPARE(list.checkedTexts(true), (QStringList{"A", "B", "    C", "    O'Hara 100%"}));
        QCOMPARE(openErrorDialogs(), 0);
    }

    void failingTreeQueryIsReported()
    {
        QPopListWidget list(1, nullptr);
        list.populateFromList({"A", "1"}, 2, {});
        // The root query already reads the link table, so it fails before any descent and a single
        // dialog is expected.
        list.buildLinkQueries("t_items", "t_no_links", "item_key", "item_name", QString(), "child_key", "parent_key");
        list.populateTree(QString(), 0);
        QCOMPARE(list.count(), 0);
        QCOMPARE(openErrorDialogs(), 1);

        // Without queries the tree fill does nothing and reports nothing.
        closeErrorDialogs();
        QPopListWidget empty(1, nullptr);
        empty.populateTree(QString(), 0);
        QCOMPARE(empty.count(), 0);
        QCOMPARE(openErrorDialogs(), 0);
    }
};

VELMORA_TEST_MAIN(TestDbCheckList)
#include "tst_db_checklist.moc"
