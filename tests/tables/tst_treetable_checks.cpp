// Check marks of the tree table: the seven operations of its context menu on selected
// rows and subtrees, and the menu itself as the user opens it.
#include "treetabletesting.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

using namespace TreeTableTesting;

namespace {

// A panel that records the context menus that reach it.
class MenuPanel : public QWidget
{
public:
    // Qt hands a context menu event that a child widget ignores on to its parent, so a count above
    // zero means that the table let the event pass.
    int menuEvents = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        ++menuEvents;
        event->accept();
    }
};

// The order is part of the test: operations_data() takes the texts by index, and the menu must
// show them in exactly this order. A text moved here changes which operation a data row runs.
const QStringList menuTexts = {QStringLiteral("Отметить"),
                               QStringLiteral("Убрать отметки"),
                               QStringLiteral("Отметить выбранных"),
                               QStringLiteral("Убрать отметки у выбранных"),
                               QStringLiteral("Инвертировать"),
                               QStringLiteral("Отметить все"),
                               QStringLiteral("Убрать отметки у всех")};

// The marks of the rows as "1" (checked) and "0", one character per row.
QString marks(QTreeTableWidget *table, int column = 2)
{
    QString text;
    // Only Qt::Checked reads as "1", so a partly checked cell would read as "0". Each row needs an
    // item in `column`, because the item is used without a null check.
    for (int row = 0; row < table->rowCount(); ++row)
        text += table->item(row, column)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// The pattern needs one character for each row of the table, seven for the standard tree. The
// state goes to the whole row, so with two check columns both get the same mark.
void setMarks(QTreeTableWidget *table, const QString &pattern)
{
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowCheckState(pattern.at(row) == QLatin1Char('1') ? Qt::Checked : Qt::Unchecked, row, false);
}

// The table's actions are found through its QObject children at any depth, so an operation can be
// triggered without opening the menu. The result is null when no action has the text.
QAction *actionNamed(QTreeTableWidget *table, const QString &text)
{
    for (QAction *action : table->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// sendEvent() delivers the event at once and returns after the handlers have run, so callers can
// check the outcome on the next line.
void sendContextMenu(QTreeTableWidget *table, int row)
{
    const QPoint pos = cellCentre(table, row, 1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table->viewport(), &event);
}

} // namespace

class TestTreeTableChecks : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record the QMenu pointer that contextMenuFormed carries only if the type is
    // known to the meta-object system.
    void initTestCase() { qRegisterMetaType<QMenu *>(); }
    void init();
    void cleanup();

    void operations_data();
    void operations();
    void collapsedParentCarriesItsSubtree();
    void invertOnTwoCheckColumns();

    void withoutCheckColumnsTheParentGetsTheMenu();
    void menuOffersTheSevenActionsAndTheOwnersOwn();

private:
    MenuPanel *panel = nullptr;
    // A child of `panel` and deleted with it, so it is valid only between init() and cleanup().
    QTreeTableWidget *table = nullptr;
};

void TestTreeTableChecks::init()
{
    panel = new MenuPanel;
    QVBoxLayout *layout = new QVBoxLayout(panel);
    table = new QTreeTableWidget(panel);
    layout->addWidget(table);
    panel->resize(600, 400);
    fillTree(table, standardTree());
    table->setCheckColumns({2});
    // Each test starts from seven unmarked rows; collapsedParentCarriesItsSubtree() relies on it
    // without setting marks of its own.
    setMarks(table, QStringLiteral("0000000"));
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
}

void TestTreeTableChecks::cleanup()
{
    delete panel;
    panel = nullptr;
}

void TestTreeTableChecks::operations_data()
{
    // Rows: 0 A, 1 A1, 2 A1a, 3 B, 4 B1, 5 B2, 6 C; clicking a row selects its subtree.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Clicking B selects rows 3 to 5. They gain marks and the mark of row 0 outside the selection
    // stays: 1000000 becomes 1001110.
    QTest::newRow("mark the selected") << menuTexts.at(0) << 3 << "1000000" << "1001110";
    QTest::newRow("unmark the selected") << menuTexts.at(1) << 0 << "1111111" << "0001111";
    // The same selection, but the marks outside it go: rows 0 and 6 are cleared and rows 3 to 5
    // are set.
    QTest::newRow("mark only the selected") << menuTexts.at(2) << 3 << "1000001" << "0001110";
    // The counterpart marks whatever is not selected: with rows 0 to 2 selected, rows 3 to 6 all
    // end up marked, though only row 3 was before.
    QTest::newRow("unmark only the selected") << menuTexts.at(3) << 0 << "0001000" << "0001111";
    QTest::newRow("invert every row, not only the selected") << menuTexts.at(4) << 3 << "1000001" << "0111110";
    QTest::newRow("mark all") << menuTexts.at(5) << 6 << "0100000" << "1111111";
    QTest::newRow("unmark all") << menuTexts.at(6) << 6 << "1111011" << "0000000";
}

void TestTreeTableChecks::operations()
{
    QFETCH(QString, action);
    QFETCH(int, clickedRow);
    QFETCH(QString, before);
    QFETCH(QString, after);
    setMarks(table, before);
    clickRow(table, clickedRow);
    // The spy is made after the marks are set and the row is clicked, so it counts only the
    // signals of the operation itself.
    QSignalSpy changed(table, &QTreeTableWidget::checkStateChanged);
    QAction *menuAction = actionNamed(table, action);
    QVERIFY(menuAction);
    menuAction->trigger();
    QCOMPARE(marks(table), after);
    // One signal for the whole operation, however many rows it changed.
    QCOMPARE(changed.count(), 1);
}

void TestTreeTableChecks::collapsedParentCarriesItsSubtree()
{
    // An expanded parent selected alone: only that row.
    table->selectRow(0);
    QCOMPARE(selectedRows(table), QList<int>{0});
    QCOMPARE(table->selectedRowsWithSubtrees(), QList<int>{0});
    table->operateSelection();
    QCOMPARE(marks(table), QStringLiteral("1000000"));

    // Collapsed: its hidden descendants are marked with it.
    doubleClickRow(table, 0);
    QCOMPARE(hiddenRows(table), (QList<int>{1, 2}));
    // The selection is made anew so that it holds row 0 alone, whatever the double click left
    // selected.
    table->clearSelection();
    table->selectRow(0);
    QCOMPARE(table->selectedRowsWithSubtrees(), (QList<int>{0, 1, 2}));
    table->operateUnselectionSelected();
    QCOMPARE(marks(table), QStringLiteral("0001111"));

    // "Mark only the selected" keeps exactly the selected rows and the collapsed subtree.
    table->operateSelectionSelected();
    QCOMPARE(marks(table), QStringLiteral("1110000"));
}

void TestTreeTableChecks::invertOnTwoCheckColumns()
{
    // The added column has no items yet, and both marks() and setCheckState() need them.
    table->setColumnCount(4);
    for (int row = 0; row < table->rowCount(); ++row)
        table->setItem(row, 3, new QUserSortedTableWidgetItem);
    table->setCheckColumns({2, 3});
    setMarks(table, QStringLiteral("1010101"));
    // Makes the columns differ before the inversion: column 2 holds 1010101 and column 3 holds
    // 1110101. Each must be inverted by its own marks, which gives 0101010 and 0001010.
    table->item(1, 3)->setCheckState(Qt::Checked);
    table->operateInvertion();
    QCOMPARE(marks(table, 2), QStringLiteral("0101010"));
    QCOMPARE(marks(table, 3), QStringLiteral("0001010"));
}

void TestTreeTableChecks::withoutCheckColumnsTheParentGetsTheMenu()
{
    table->setCheckColumns({});
    QSignalSpy formed(table, &QTreeTableWidget::contextMenuFormed);
    sendContextMenu(table, 3);
    QCOMPARE(formed.count(), 0);
    QCOMPARE(panel->menuEvents, 1);
}

void TestTreeTableChecks::menuOffersTheSevenActionsAndTheOwnersOwn()
{
    QStringList shown;
    bool ownTriggered = false;
    // The owner adds its action while the menu is being formed, and it is expected after the
    // seven. The lambda holds references to locals, which works because the menu has closed before
    // this function returns.
    connect(table, &QTreeTableWidget::contextMenuFormed, table, [&](QMenu *menu) {
        QAction *own = menu->addAction(QStringLiteral("Печать отмеченных"));
        connect(own, &QAction::triggered, [&] { ownTriggered = true; });
        // Once the menu runs, read what it offers and choose "Отметить все".
        QTimer::singleShot(0, menu, [&shown, menu] {
            for (QAction *action : menu->actions())
                shown << action->text();
            menu->actions().at(5)->trigger();
            // The menu has to be closed from inside its own run, or sendContextMenu() would not
            // return.
            menu->close();
        });
    });
    clickRow(table, 4);
    sendContextMenu(table, 4);
    QCOMPARE(shown, QStringList(menuTexts) << QStringLiteral("Печать отмеченных"));
    QCOMPARE(marks(table), QStringLiteral("1111111"));
    QCOMPARE(panel->menuEvents, 0);
    QVERIFY(!ownTriggered);
    QVERIFY(table->findChildren<QMenu *>().isEmpty());  // destroyed when closed
}

QTEST_MAIN(TestTreeTableChecks)
#include "tst_treetable_checks.moc"
