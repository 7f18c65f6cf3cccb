// The check-mark list as the print dialog and the forms use it: filled from
// texts, marked with the mouse and the context menu, read back as flags, keys
// and texts.
#include "inputtesthelpers.h"
#include "qpoplistwidget.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QtTest>

// Each test opens a new list through openList, acts on it with setters or with synthesised mouse,
// context-menu or drop events, and compares what the list then reports. The helpers and the tests
// share the member `list`, so openList must run before any other helper, and cleanup frees the
// list when the test ends. With two columns a fill takes its texts in pairs: the text shown and a
// key. The flags are the sum of the keys of the marked rows, or of the selected rows when the list
// has no check boxes.
class TestCheckList : public QObject
{
    Q_OBJECT

    QPopListWidget *list = nullptr;

    // The list has no parent and its address overwrites `list`, so cleanup is its only owner; call
    // this once per test. A window that does not become active gives only a warning, because some
    // checks do not depend on activation.
    QPopListWidget *openList(int mode, const QStringList &texts, int cols = 2,
                             const QStringList &order = QStringList())
    {
        list = new QPopListWidget(mode, nullptr);
        list->populateFromList(texts, cols, order);
        list->resize(300, 200);
        list->show();
        list->activateWindow();
        if (!QTest::qWaitForWindowActive(list))
            qWarning("list not active");
        return list;
    }

    // Text and key alternate, so two columns give three items with the keys 1, 2 and 4. Each key
    // is a separate bit, and a flag value names one set of rows: 5 is 1 + 4, that is A and C.
    static QStringList abc() { return {"A", "1", "B", "2", "C", "4"}; }

    // Gives one entry per row in row order. Anything but Qt::Checked reads as "-", so a row
    // without a check box looks the same as an unmarked one; tests of plain lists therefore ask
    // for CheckStateRole itself.
    QStringList checkStates() const
    {
        QStringList states;
        for (int row = 0; row < list->count(); ++row)
            states << (list->item(row)->checkState() == Qt::Checked ? "x" : "-");
        return states;
    }

    // Opens the context menu over the list as a right click does, records its
    // entries and chooses the one named (or none), then the menu closes.
    QStringList useContextMenu(const QString &choose)
    {
        QStringList entries;
        QTimer timer;
        timer.setInterval(10);
        // The menu has to be worked from a timer: while it is open, the sendEvent below may not
        // have returned, and code after it could not reach the menu. The timer looks for an active
        // pop-up every 10 ms.
        connect(&timer, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the menu is used, so that events handled during the key press cannot
            // start this block a second time and record the entries twice.
            timer.stop();
            for (QAction *action : menu->actions())
                entries << action->text();
            for (QAction *action : menu->actions())
                if (action->text() == choose)
                    menu->setActiveAction(action);
            // An empty or unknown name leaves no action active, and the menu is closed without
            // choosing. Otherwise Return triggers the highlighted entry, as it does for a user.
            if (menu->activeAction())
                QTest::keyClick(menu, Qt::Key_Return);
            else
                menu->close();
        });
        timer.start();
        const QPoint at = list->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        // If no menu came up, the timer is still running here and `entries` is empty. That empty
        // list is the expected result for the plain mode.
        timer.stop();
        return entries;
    }

    void selectRows(const QList<int> &rows)
    {
        // The qualified call takes the base class's version on purpose. The list's own
        // clearSelection also removes the check marks, which would wipe the states that the menu
        // test builds up from step to step.
        list->QAbstractItemView::clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }

    // A mouse click at x pixels from the item's left edge, with the pointer there.
    void clickItem(int row, int x)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        const QPoint at(rect.left() + x, rect.center().y());
        // The real pointer is moved to the same point as the event, so code that asks for the
        // cursor position and code that reads the event agree on where the click was.
        QCursor::setPos(list->viewport()->mapToGlobal(at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    // QtTest calls this after every test function and every data row, also when a check failed, so
    // each one starts without a list.
    void cleanup()
    {
        delete list;
        list = nullptr;
    }

    void flagsOfTheOptions()
    {
        openList(QPopListWidget::Checkable, abc());
        QCOMPARE(list->objectName(), QStringLiteral("QPopListWidget"));
        QCOMPARE(list->checkedTexts(true), (QStringList{"A", "B", "C"}));
        QCOMPARE(list->checkedKeys(true), (QStringList{"1", "2", "4"}));
        QCOMPARE(checkStates(), (QStringList{"-", "-", "-"}));

        // 5 is 1 + 4, so the first and third rows get marks and the second stays clear.
        list->setCheckedFlags(5);
        QCOMPARE(checkStates(), (QStringList{"x", "-", "x"}));
        QCOMPARE(list->checkedFlags(), 5);
        // With false only the marked rows are returned; with true, as above, all rows are, marked
        // or not.
        QCOMPARE(list->checkedKeys(false), (QStringList{"1", "4"}));
        QCOMPARE(list->checkedTexts(false), (QStringList{"A", "C"}));

        // The new marks replace the old ones: after the flags 5 the result is 2, not 7.
        list->setCheckedKeys({"2"});
        QCOMPARE(list->checkedFlags(), 2);
        list->setCheckedTexts({"C", "a"});  // case-sensitive
        QCOMPARE(list->checkedFlags(), 4);
        list->setCheckedFlags(0);
        QCOMPARE(list->checkedFlags(), 0);
    }

    void fillFromTexts_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("marks");

        // Five texts in pairs make two whole groups. The last "C" has no key and gives no row.
        QTest::newRow("incomplete group") << QStringList{"A", "1", "B", "2", "C"} << 2 << QStringList()
                                          << QStringList{"A", "B"} << QStringList{"1", "2"}
                                          << QStringList{"-", "-"};
        // "C" is named in the order list, so it moves to the front and starts checked. "X" is not
        // among the texts and adds no row, and A and B keep their order behind C. With one column
        // there is no key text, so the keys are empty.
        QTest::newRow("ordered first and checked")
            << QStringList{"A", "B", "C"} << 1 << QStringList{"C", "X"} << QStringList{"C", "A", "B"}
            << QStringList{"", "", ""} << QStringList{"x", "-", "-"};
        QTest::newRow("no columns") << QStringList{"A", "1"} << 0 << QStringList() << QStringList()
                                    << QStringList() << QStringList();
        // A percent sign, a "%1" and quotes would be changed if the text were used as a format
        // string on its way into the list.
        QTest::newRow("texts kept as given") << QStringList{"100% '%1'", "8"} << 2 << QStringList()
                                             << QStringList{"100% '%1'"} << QStringList{"8"} << QStringList{"-"};
    }

    void fillFromTexts()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, cols);
        QFETCH(QStringList, order);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, marks);

        // The list starts with another item, so the comparisons below also show that a second fill
        // replaces the content and does not append to it.
        openList(QPopListWidget::Checkable, {"old", "1"});
        list->populateFromList(texts, cols, order);
        QCOMPARE(list->checkedTexts(true), shown);
        QCOMPARE(list->checkedKeys(true), keys);
        QCOMPARE(checkStates(), marks);
        // Single-column items have empty keys, which count as 0. The row with C checked therefore
        // still gives the flags 0.
        if (cols == 1)
            QCOMPARE(list->checkedFlags(), 0);
    }

    // The steps build on each other: each expected state is the one before it, changed only in the
    // selected rows.
    void checkMenuActsOnTheSelection()
    {
        openList(QPopListWidget::Checkable, {"A", "1", "B", "2", "C", "4", "D", "8"});
        QCOMPARE(useContextMenu(QString()),
                 (QStringList{"Отметить", "Убрать отметки", "Инвертировать", "Отметить все", "Убрать отметки у всех"}));

        selectRows({0, 1});
        useContextMenu("Отметить");
        QCOMPARE(checkStates(), (QStringList{"x", "x", "-", "-"}));

        // Only rows 1 and 2 are inverted: "x x - -" becomes "x - x -", while rows 0 and 3 stay as
        // they were.
        selectRows({1, 2});
        useContextMenu("Инвертировать");
        QCOMPARE(checkStates(), (QStringList{"x", "-", "x", "-"}));

        selectRows({0});
        useContextMenu("Убрать отметки");
        QCOMPARE(checkStates(), (QStringList{"-", "-", "x", "-"}));

        // Row 0 is still the only one selected, yet all four rows are marked: 1 + 2 + 4 + 8 = 15.
        // The two entries for all rows ignore the selection.
        useContextMenu("Отметить все");
        QCOMPARE(list->checkedFlags(), 15);
        useContextMenu("Убрать отметки у всех");
        QCOMPARE(list->checkedFlags(), 0);
    }

    void menuDependsOnTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("entries");
        // The mode is a set of bits. Value 2 alone offers deletion; when check boxes are added, as
        // in 3, the check entries take the place of the deletion entries and are not joined to
        // them.
        QTest::newRow("plain") << 0 << QStringList();
        QTest::newRow("deletable") << 2 << QStringList{"Удалить", "Очистить"};
        QTest::newRow("checkable and deletable")
            << 3 << QStringList{"Отметить", "Убрать отметки", "Инвертировать", "Отметить все", "Убрать отметки у всех"};
    }

    void menuDependsOnTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, entries);
        openList(mode, abc());
        QCOMPARE(useContextMenu(QString()), entries);
    }

    void deletionAndClearingAnnounceTheChange()
    {
        openList(QPopListWidget::Deletable, abc());
        // Holds the row count seen inside the signal handler. The 0 expected after clearing shows
        // that the signal is sent once the rows are gone, so a receiver can read the new content
        // at once.
        int countWhenSignalled = -1;
        QSignalSpy changed(list, SIGNAL(contentChanged()));
        connect(list, &QPopListWidget::contentChanged, [&] { countWhenSignalled = list->count(); });

        // With nothing selected no row is removed, but the command still announces a change once.
        selectRows({});
        useContextMenu("Удалить");
        QCOMPARE(list->count(), 3);
        QCOMPARE(changed.count(), 1);

        // Two rows removed by one command give one signal, not two; only B is left.
        selectRows({0, 2});
        useContextMenu("Удалить");
        QCOMPARE(list->checkedTexts(true), QStringList{"B"});
        QCOMPARE(changed.count(), 2);

        useContextMenu("Очистить");
        QCOMPARE(list->count(), 0);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(countWhenSignalled, 0);

        // Fills are no user changes.
        list->populateFromList(abc(), 2, {});
        QCOMPARE(changed.count(), 3);
    }

    void plainListWorksOnTheSelection()
    {
        openList(QPopListWidget::Deletable, abc());
        // Without check boxes the selection stands in for the marks: rows 1 and 2 give 2 + 4 = 6.
        selectRows({1, 2});
        QCOMPARE(list->checkedFlags(), 6);
        QCOMPARE(list->checkedKeys(false), (QStringList{"2", "4"}));
        QCOMPARE(list->checkedTexts(false), (QStringList{"B", "C"}));

        // The setters must leave such a list alone. A stored check state would make the view draw
        // a check box, so each row has to keep an invalid variant for that role.
        list->setCheckedFlags(7);
        list->setCheckedKeys({"1"});
        list->setCheckedTexts({"A"});
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->item(row)->data(Qt::CheckStateRole), QVariant());

        list->clearSelection();
        QCOMPARE(list->checkedFlags(), 0);
        QCOMPARE(list->count(), 3);
    }

    void clearSelectionRemovesTheMarks()
    {
        openList(QPopListWidget::Checkable, abc());
        list->setCheckedFlags(7);
        // Only row 0 is selected while all three are marked. The flags 0 below show that every
        // mark goes, not just those of selected rows.
        selectRows({0});
        list->clearSelection();
        QCOMPARE(list->checkedFlags(), 0);
        QVERIFY(list->selectedItems().isEmpty());
    }

    void clickOnTheTextTogglesTheMark()
    {
        openList(QPopListWidget::Checkable, abc());
        // The square at the left end, as wide as the item is high, belongs to the check box. A
        // click 20 pixels beyond it lands on the text.
        const int itemHeight = list->visualItemRect(list->item(0)).height();
        clickItem(1, itemHeight + 20);
        QCOMPARE(checkStates(), (QStringList{"-", "x", "-"}));
        clickItem(1, itemHeight + 20);
        QCOMPARE(checkStates(), (QStringList{"-", "-", "-"}));

        // Inside the square at the left end the list's own check box decides:
        // a click on the box toggles the mark exactly once.
        QStyleOptionViewItem option;
        // The style is asked where it draws the box for this item, with the features of an item
        // that has a box and a text. A fixed offset would fail under another style.
        option.initFrom(list);
        option.rect = list->visualItemRect(list->item(2));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        // If the box reached beyond the square, the click on it would count as a click on the
        // text, and the next step would test the wrong case.
        QVERIFY(box.right() < option.rect.left() + itemHeight);
        clickItem(2, box.center().x() - option.rect.left());
        QCOMPARE(checkStates(), (QStringList{"-", "-", "x"}));
    }

    void clickTogglesNothingInAPlainList()
    {
        openList(0, abc());
        clickItem(0, 60);
        QVERIFY(list->item(0)->isSelected());
        QCOMPARE(list->item(0)->data(Qt::CheckStateRole), QVariant());
        // The click selected row 0, whose key is 1; in a list without check boxes that selection
        // is the flag value.
        QCOMPARE(list->checkedFlags(), 1);
    }

    void dropAnnouncesTheChange()
    {
        openList(QPopListWidget::Deletable, abc());
        list->setDragDropMode(QAbstractItemView::DragDrop);
        QPopListWidget source(0, nullptr);
        source.populateFromList({"D", "8"}, 2, {});
        // The caller owns what mimeData returns, and both events below only point to it, so it has
        // to outlive them.
        QScopedPointer<QMimeData> data(source.model()->mimeData({source.model()->index(0, 0)}));
        QSignalSpy changed(list, SIGNAL(contentChanged()));

        // Ten pixels under the last item is empty space, so the dropped row is added at the end
        // and not put between others.
        const QPoint at = list->visualItemRect(list->item(2)).bottomLeft() + QPoint(5, 10);
        // The enter event goes first, as in a real drag, so that the view can accept the data
        // before the drop arrives.
        QDragEnterEvent enter(at, Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, data.data(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);

        QCOMPARE(list->checkedTexts(true), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(TestCheckList)
#include "tst_checklist.moc"
