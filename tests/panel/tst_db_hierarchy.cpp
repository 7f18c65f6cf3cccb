// The hierarchy picker over a real parent/child table: picking level by level from
// the lists, the signal after each change, and showing a stored key.
#include "database.h"
#include "panelhierarchy.h"
#include "qpopcombobox.h"
#include "testdb.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "poptesting.h"

namespace {

// A window with a four-level picker and one more field beside it. The picker and the field are
// children of the window member, so they go when the form does.
struct Form
{
    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        picker = new PanelHierarchy(&window, 4, QStringLiteral("t_tree"), QStringLiteral("node_name"),
                                    QStringLiteral("node_key"), QStringLiteral("parent_key"));
        // Somewhere outside the picker for the focus to go, which ends the editing in a level.
        other = new QLineEdit(&window);
        layout->addWidget(picker);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Levels are counted from 0 at the top; i must stay within 0 to 3 here.
    QPopComboBox *level(int i) const { return picker->cmbName[i]; }
    QStringList items(int i) const
    {
        QStringList names;
        for (int row = 0; row < level(i)->count(); ++row)
            names << level(i)->itemText(row);
        return names;
    }
    // Visible levels as a string of 1 and 0, level 0 first.
    QString visible() const
    {
        QString marks;
        // isVisibleTo() asks whether the level would be seen if the picker were, so the answer
        // does not depend on the window being on the screen.
        for (int i = 0; i < 4; ++i)
            marks += level(i)->isVisibleTo(picker) ? QLatin1Char('1') : QLatin1Char('0');
        return marks;
    }
    // How many grid columns a level takes. The last visible level fills the rest of the four:
    // alone, level 0 spans 4; with "1110", levels 0 and 1 take 1 each and level 2 takes 2. The
    // level must be in the grid, or there is no position to read.
    int span(int i) const
    {
        int row, column, rowSpan, columnSpan;
        picker->gridLayout->getItemPosition(picker->gridLayout->indexOf(level(i)), &row, &column, &rowSpan,
                                            &columnSpan);
        return columnSpan;
    }

    QWidget window;
    PanelHierarchy *picker;
    QLineEdit *other;
};

} // namespace

class TestDbHierarchy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void startsWithTopLevel();
    void pickingDownTheTree();
    void pickingALeaf();
    void changeInLastLevel();
    void selectionByTheOwnerChangesItsOwnLevel();
    void clearedSelectionRunsNoChange();
    void keyboardPickWithCompletion();
    void setKeyShowsPath_data();
    void setKeyShowsPath();
    void unknownKeyOffersNoOtherChildren();
    void setKeyThenUserContinues();
    void emptyTopLevel();
    void incompleteArgumentsBuildNothing();
    void quotedNamesAndKeys();
};

void TestDbHierarchy::init()
{
    TESTDB_OPEN();
    // A child's key here begins with its parent's: 1, 11, 111, 1111 make the deepest path, which
    // fills all four levels. Node 3 is a top-level leaf, and 5000 names a parent, 777, that has no
    // row.
    TESTDB_EXEC("CREATE TABLE t_tree (node_key INTEGER PRIMARY KEY, node_name VARCHAR(100), parent_key INTEGER);\n"
                "INSERT INTO t_tree VALUES (1, 'Ремонт кровли', NULL);\n"
                "INSERT INTO t_tree VALUES (2, 'Ремонт фасада', NULL);\n"
                "INSERT INTO t_tree VALUES (3, 'Электрика', NULL);\n"
                "INSERT INTO t_tree VALUES (11, 'Кровля скатная', 1);\n"
                "INSERT INTO t_tree VALUES (12, 'Кровля плоская', 1);\n"
                "INSERT INTO t_tree VALUES (21, 'Штукатурка', 2);\n"
                "INSERT INTO t_tree VALUES (111, 'Замена листов', 11);\n"
                "INSERT INTO t_tree VALUES (112, 'Герметизация', 11);\n"
                "INSERT INTO t_tree VALUES (1111, 'Шифер', 111);\n"
                "INSERT INTO t_tree VALUES (1112, 'Профнастил', 111);\n"
                "INSERT INTO t_tree VALUES (5000, 'Без раздела', 777);\n");
}

void TestDbHierarchy::cleanupTestCase()
{
    TestDb::closeMain();
}

void TestDbHierarchy::startsWithTopLevel()
{
    Form form;
    // Rows with a NULL parent make the top level. 5000 is not among them, although its parent does
    // not exist either.
    QCOMPARE(form.items(0), (QStringList{"Ремонт кровли", "Ремонт фасада", "Электрика"}));
    QCOMPARE(form.level(0)->currentIndex(), -1);
    QCOMPARE(form.visible(), QStringLiteral("1000"));
    QCOMPARE(form.span(0), 4);
    QCOMPARE(form.level(2)->objectName(), QStringLiteral("cmbName2"));
    QCOMPARE(form.picker->currentKey(), QString());
}

// Each pick sends one signal with two values: whether the picked node is a leaf, and its key. The
// next level is then filled with the node's children and shown.
void TestDbHierarchy::pickingDownTheTree()
{
    Form form;
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    QVERIFY(PopTesting::pickFromPopup(form.level(0), QStringLiteral("Ремонт кровли")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("1"));
    QCOMPARE(form.visible(), QStringLiteral("1100"));
    QCOMPARE(form.span(0), 1);
    QCOMPARE(form.span(1), 3);
    // Sorted by name: node 12 stands before 11, against the order of the keys.
    QCOMPARE(form.items(1), (QStringList{"Кровля плоская", "Кровля скатная"}));
    QCOMPARE(form.level(1)->currentIndex(), -1);

    QVERIFY(PopTesting::pickFromPopup(form.level(1), QStringLiteral("Кровля скатная")));
    QVERIFY(PopTesting::pickFromPopup(form.level(2), QStringLiteral("Замена листов")));
    QCOMPARE(form.visible(), QStringLiteral("1111"));
    QCOMPARE(form.items(3), (QStringList{"Профнастил", "Шифер"}));
    // Level 3 is open but nothing is chosen in it, so the current key is still that of level 2,
    // the deepest choice.
    QCOMPARE(form.picker->currentKey(), QStringLiteral("111"));

    // Another choice at the top hides and clears the deeper levels.
    spy.clear();
    QVERIFY(PopTesting::pickFromPopup(form.level(0), QStringLiteral("Ремонт фасада")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(form.visible(), QStringLiteral("1100"));
    // The hidden level must lose its choice too, or currentKey() could go on answering with a node
    // of the branch that was left.
    QCOMPARE(form.level(2)->currentIndex(), -1);
    QCOMPARE(form.items(1), QStringList{"Штукатурка"});
    QCOMPARE(form.picker->currentKey(), QStringLiteral("2"));
}

void TestDbHierarchy::pickingALeaf()
{
    Form form;
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    QVERIFY(PopTesting::pickFromPopup(form.level(0), QStringLiteral("Электрика")));
    QCOMPARE(spy.count(), 1);
    // Node 3 has no children, so the flag is true. Level 1 is shown all the same, with no items in
    // it.
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("3"));
    QCOMPARE(form.visible(), QStringLiteral("1100"));
    QCOMPARE(form.level(1)->count(), 0);
}

void TestDbHierarchy::changeInLastLevel()
{
    Form form;
    // The path is set before the spy is made, so the spy counts only the user's pick.
    form.picker->setKey(QStringLiteral("111"));
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    QVERIFY(PopTesting::pickFromPopup(form.level(3), QStringLiteral("Шифер")));
    QCOMPARE(spy.count(), 1);
    // In the last level the flag is false even though node 1111 has no children in the table, so
    // here it does not tell a leaf.
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("1111"));
    QCOMPARE(form.picker->currentKey(), QStringLiteral("1111"));
}

void TestDbHierarchy::selectionByTheOwnerChangesItsOwnLevel()
{
    Form form;
    form.picker->setKey(QStringLiteral("1"));
    form.level(0)->setFocus();  // the user stands in another level of the picker
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    // The change is made by code in level 1 while the focus is in level 0. The picker has to go by
    // the list that changed: going by the focus, it would report key 1 and refill level 1.
    form.level(1)->select(QStringLiteral("11"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("11"));
    QCOMPARE(form.items(2), (QStringList{"Герметизация", "Замена листов"}));
    QCOMPARE(form.visible(), QStringLiteral("1110"));
    QCOMPARE(form.picker->currentKey(), QStringLiteral("11"));
}

void TestDbHierarchy::clearedSelectionRunsNoChange()
{
    Form form;
    form.picker->setKey(QStringLiteral("111"));
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    // Index -1 means that nothing was picked, so no signal is sent and the levels below keep their
    // items and choices.
    form.level(1)->setCurrentIndex(-1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(form.level(2)->currentCode(), QStringLiteral("111"));
    QCOMPARE(form.visible(), QStringLiteral("1111"));
}

void TestDbHierarchy::keyboardPickWithCompletion()
{
    Form form;
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    form.level(0)->setFocus();
    // "Ремонт " begins two items, and it is the "ф" that settles on "Ремонт фасада". Enter then
    // takes the completed item as a pick, with one signal.
    PopTesting::typeText(form.level(0), QStringLiteral("Ремонт ф"));
    QTest::keyClick(form.level(0), Qt::Key_Return);
    QCOMPARE(form.level(0)->currentCode(), QStringLiteral("2"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(form.items(1), QStringList{"Штукатурка"});

    // A text that names no item stays typed and changes nothing.
    form.level(1)->setFocus();
    PopTesting::typeText(form.level(1), QStringLiteral("Покраска"));
    // Leaving the level ends the editing. The key stays that of level 0, since the typed text
    // gives level 1 no code.
    form.other->setFocus();
    QCOMPARE(form.level(1)->currentText(), QStringLiteral("Покраска"));
    QCOMPARE(form.picker->currentKey(), QStringLiteral("2"));
    QCOMPARE(spy.count(), 1);
}

void TestDbHierarchy::setKeyShowsPath_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("lastSpan");
    // The level the key stands in, counted from 0, or -1 when there is no key.
    QTest::addColumn<int>("depth");
    QTest::newRow("third level") << "111" << "1111" << QStringList{"1", "11", "111", ""} << 1 << 2;
    // Node 12 is a leaf, yet the level below it is opened, empty: the path takes levels 0 and 1,
    // so level 2 is the last visible one and spans 4 - 2 = 2 columns.
    QTest::newRow("second level") << "12" << "1110" << QStringList{"1", "12", "", ""} << 2 << 1;
    QTest::newRow("top level") << "2" << "1100" << QStringList{"2", "", "", ""} << 3 << 0;
    // The deepest level has none below it to open, so all four hold a code.
    QTest::newRow("fourth level") << "1112" << "1111" << QStringList{"1", "11", "111", "1112"} << 1 << 3;
    QTest::newRow("empty key") << "" << "1000" << QStringList{"", "", "", ""} << 4 << -1;
    // A key of no node (the record another user deleted) stays chosen, alone in the top level.
    QTest::newRow("unknown key") << "999" << "1000" << QStringList{"999", "", "", ""} << 4 << 0;
    // A node whose section above is gone: shown by its name under the section, which the top
    // level holds (marked as the unknown key is).
    QTest::newRow("node under a missing section")
        << "5000" << "1110" << QStringList{"777", "5000", "", ""} << 2 << 1;
}

// Showing a stored key is silent: setKey() sends no signal, which leaves the signal to mean a
// change made afterwards.
void TestDbHierarchy::setKeyShowsPath()
{
    QFETCH(QString, key);
    QFETCH(QString, visible);
    QFETCH(QStringList, codes);
    QFETCH(int, lastSpan);
    QFETCH(int, depth);
    Form form;
    form.picker->setKey(QStringLiteral("1111"));  // a deep path first: setKey replaces it
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    form.picker->setKey(key);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(form.visible(), visible);
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << form.level(i)->currentCode();
    QCOMPARE(shown, codes);
    // For "1110" this gives 2, the level that has to stretch over the remaining columns.
    const int last = visible.lastIndexOf(QLatin1Char('1'));
    QCOMPARE(form.span(last), lastSpan);
    // The key comes back exactly as it was set, also when it belongs to no node.
    QCOMPARE(form.picker->currentKey(), key);
    QCOMPARE(form.picker->keyDepth, depth);
}

void TestDbHierarchy::unknownKeyOffersNoOtherChildren()
{
    Form form;
    form.picker->setKey(QStringLiteral("11"));
    // Makes sure level 1 really had items, or finding it empty later would prove nothing.
    QVERIFY(!form.items(1).isEmpty());
    form.picker->setKey(QStringLiteral("999"));
    QCOMPARE(form.visible(), QStringLiteral("1000"));
    // The key is kept and marked, as the drop-downs mark a code they lack; nothing of the
    // path shown before stays to pick from.
    QCOMPARE(form.level(0)->currentCode(), QStringLiteral("999"));
    QVERIFY(form.level(0)->showsUnlistedCode());
    QCOMPARE(form.level(0)->lineEdit()->text(), QString());
    QCOMPARE(form.level(0)->lineEdit()->placeholderText(), QStringLiteral("нет в списке"));
    // Level 1 is hidden by now, but its items must be gone as well, not merely out of sight.
    QCOMPARE(form.items(1), QStringList());
    QCOMPARE(form.picker->currentKey(), QStringLiteral("999"));
    // Another top-level item chosen: the key goes, the item's children are offered.
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    QVERIFY(PopTesting::pickFromPopup(form.level(0), QStringLiteral("Ремонт кровли")));
    QCOMPARE(form.picker->currentKey(), QStringLiteral("1"));
    QVERIFY(!form.level(0)->showsUnlistedCode());
    // Once a real item is picked, the unknown key leaves no extra row behind in the top level.
    QCOMPARE(form.items(0), (QStringList{"Ремонт кровли", "Ремонт фасада", "Электрика"}));
    QCOMPARE(form.items(1), (QStringList{"Кровля плоская", "Кровля скатная"}));
    QCOMPARE(spy.count(), 1);
}

void TestDbHierarchy::setKeyThenUserContinues()
{
    Form form;
    // The path shown is 1, 11, with level 2 already filled and waiting for a choice, so the user
    // can go on from a stored key as after a pick.
    form.picker->setKey(QStringLiteral("11"));
    QCOMPARE(form.items(2), (QStringList{"Герметизация", "Замена листов"}));  // children of the key
    QCOMPARE(form.level(2)->currentIndex(), -1);
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    QVERIFY(PopTesting::pickFromPopup(form.level(2), QStringLiteral("Герметизация")));
    QCOMPARE(spy.count(), 1);
    // Node 112 has no children, unlike its neighbour 111, so the leaf flag is true.
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("112"));
}

void TestDbHierarchy::emptyTopLevel()
{
    // The rows go before the form is made, because the picker reads its top level while it is
    // being built.
    TESTDB_EXEC("DELETE FROM t_tree;");
    Form form;
    QCOMPARE(form.level(0)->count(), 0);
    QSignalSpy spy(form.picker, &PanelHierarchy::HierarchyChanges);
    // With no list entry to pick, the change is started by hand with an empty key. It is still
    // reported, as a leaf with an empty key, and no further level opens.
    form.picker->cmbChange(QString());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(0).at(1).toString(), QString());
    QCOMPARE(form.visible(), QStringLiteral("1000"));
}

// Without the name column the picker builds no layout and no lists. The calls that follow have
// nothing to check but that they return on such a picker.
void TestDbHierarchy::incompleteArgumentsBuildNothing()
{
    PanelHierarchy picker(nullptr, 4, QStringLiteral("t_tree"), QString(), QStringLiteral("node_key"),
                          QStringLiteral("parent_key"));
    QVERIFY(!picker.layout());
    QCOMPARE(picker.currentKey(), QString());
    picker.setKey(QStringLiteral("1"));
    picker.cmbNameChange(0);
    picker.populateComboBox();

    PanelHierarchy wide(nullptr, 9, QStringLiteral("t_tree"), QStringLiteral("node_name"),
                        QStringLiteral("node_key"), QStringLiteral("parent_key"));
    // Nine levels were asked for; the number is cut down to 5.
    QCOMPARE(wide.levels, 5);
}

// Keys are text here, with a quote and a "%1" in them. setKey() has to find the node and then its
// parent by such keys, so both characters must pass unchanged through each query on the way up.
void TestDbHierarchy::quotedNamesAndKeys()
{
    TESTDB_EXEC("CREATE TABLE t_codes (code VARCHAR(20), title VARCHAR(100), parent VARCHAR(20));\n"
                "INSERT INTO t_codes VALUES ('A''1', 'Раздел ''А''', NULL);\n"
                "INSERT INTO t_codes VALUES ('A''1.%1', 'Подраздел 50%', 'A''1');\n");
    PanelHierarchy picker(nullptr, 3, QStringLiteral("t_codes"), QStringLiteral("title"), QStringLiteral("code"),
                          QStringLiteral("parent"));
    picker.setKey(QStringLiteral("A'1.%1"));
    // Level 0 shows the parent, which was found from the child's key alone.
    QCOMPARE(picker.cmbName[0]->currentText(), QStringLiteral("Раздел 'А'"));
    QCOMPARE(picker.cmbName[1]->currentText(), QStringLiteral("Подраздел 50%"));
    QCOMPARE(picker.currentKey(), QStringLiteral("A'1.%1"));
    // A query spoiled by the quote would have been told in an error dialog, so none may be open.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("QErrDialog"));
}

VELMORA_TEST_MAIN(TestDbHierarchy)
#include "tst_db_hierarchy.moc"
