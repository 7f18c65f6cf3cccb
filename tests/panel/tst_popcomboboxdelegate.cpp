// The combo-box item delegate in a real table: the shown text of a key, the editor
// listing the texts in key order, and the key written back when editing ends.
#include "comboboxdelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

struct Table
{
    Table()
    {
        delegate = new ComboBoxDelegate(&view);
        delegate->items.insert(30, QStringLiteral("Трещина"));
        delegate->items.insert(10, QStringLiteral("Скол"));
        delegate->items.insert(20, QStringLiteral("Гниль"));
        model.setColumnCount(1);
        for (int row = 0; row < 3; ++row)
            model.appendRow(new QStandardItem);
        model.setData(model.index(0, 0), 20, Qt::EditRole);
        model.setData(model.index(1, 0), 99, Qt::EditRole);
        model.setData(model.index(2, 0), QStringLiteral("abc"), Qt::EditRole);
        view.setModel(&model);
        view.setItemDelegateForColumn(0, delegate);
        view.resize(300, 200);
        view.setColumnWidth(0, 200);
        view.show();
        QApplication::setActiveWindow(&view);
    }

    QComboBox *openEditor(int row)
    {
        view.setCurrentIndex(model.index(row, 0));
        view.edit(model.index(row, 0));
        QApplication::processEvents();
        return view.viewport()->findChild<QComboBox *>();
    }

    // Pixels of the cell that are far darker than the background, or clearly red.
    int inkPixels(int row, bool redOnly)
    {
        const QRect rect = view.visualRect(model.index(row, 0)).adjusted(2, 2, -2, -2);
        const QImage image = view.viewport()->grab().toImage();
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (redOnly ? (c.red() > 150 && c.green() < 100 && c.blue() < 100) : c.lightness() < 128)
                    ++count;
            }
        }
        return count;
    }

    QTableView view;
    QStandardItemModel model;
    ComboBoxDelegate *delegate;
};

} // namespace

class TestPopComboBoxDelegate : public QObject
{
    Q_OBJECT

private slots:
    void editorListsTextsInKeyOrder();
    void editorWritesKeyBack();
    void unknownKeyEditsFirstItem();
    void cellWithoutKeyStaysSoWhenLeft();
    void paintsTextOfKey();
    void paintsForegroundColour();
};

void TestPopComboBoxDelegate::editorListsTextsInKeyOrder()
{
    Table table;
    QComboBox *editor = table.openEditor(0);
    QVERIFY(editor);
    QVERIFY(!editor->isEditable());
    QCOMPARE(editor->count(), 3);
    QCOMPARE(editor->itemText(0), QStringLiteral("Скол"));
    QCOMPARE(editor->itemText(2), QStringLiteral("Трещина"));
    QCOMPARE(editor->itemData(1).toInt(), 20);
    QCOMPARE(editor->currentText(), QStringLiteral("Гниль"));
    QCOMPARE(editor->geometry(), table.view.visualRect(table.model.index(0, 0)));
}

void TestPopComboBoxDelegate::editorWritesKeyBack()
{
    Table table;
    QComboBox *editor = table.openEditor(0);
    QVERIFY(editor);
    editor->setCurrentIndex(2);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(table.model.index(0, 0).data(Qt::EditRole), QVariant(30));

    // Esc leaves the cell as it was.
    editor = table.openEditor(0);
    QVERIFY(editor);
    editor->setCurrentIndex(0);
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    QCOMPARE(table.model.index(0, 0).data(Qt::EditRole), QVariant(30));
}

void TestPopComboBoxDelegate::unknownKeyEditsFirstItem()
{
    Table table;
    QComboBox *editor = table.openEditor(1);
    QVERIFY(editor);
    QCOMPARE(editor->currentIndex(), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(table.model.index(1, 0).data(Qt::EditRole), QVariant(10));

    // An editor left with no current item writes nothing.
    editor = table.openEditor(1);
    editor->setCurrentIndex(-1);
    table.delegate->setModelData(editor, &table.model, table.model.index(1, 0));
    QCOMPARE(table.model.index(1, 0).data(Qt::EditRole), QVariant(10));
}

// A cell holding no key (empty, or a text that is no number) opens its editor on no item:
// opened and left, it stays as it was; an item picked is written.
void TestPopComboBoxDelegate::cellWithoutKeyStaysSoWhenLeft()
{
    Table table;
    table.model.setData(table.model.index(1, 0), QVariant(), Qt::EditRole);
    for (const int row : {1, 2}) {
        const QVariant before = table.model.index(row, 0).data(Qt::EditRole);
        QComboBox *editor = table.openEditor(row);
        QVERIFY(editor);
        QCOMPARE(editor->currentIndex(), -1);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(table.model.index(row, 0).data(Qt::EditRole), before);
    }
    QComboBox *editor = table.openEditor(1);
    editor->setCurrentIndex(1);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(table.model.index(1, 0).data(Qt::EditRole), QVariant(20));
}

void TestPopComboBoxDelegate::paintsTextOfKey()
{
    Table table;
    QVERIFY(table.inkPixels(0, false) > 0);   // key 20: "Гниль"
    QCOMPARE(table.inkPixels(1, false), 0);   // key 99 is not in the list: empty
    QCOMPARE(table.inkPixels(2, false), 0);   // no number, and no key 0
    table.delegate->items.insert(0, QStringLiteral("Нет"));
    table.view.viewport()->update();
    QVERIFY(table.inkPixels(2, false) > 0);   // a text that is no number shows key 0
}

void TestPopComboBoxDelegate::paintsForegroundColour()
{
    Table table;
    QCOMPARE(table.inkPixels(0, true), 0);
    table.model.setData(table.model.index(0, 0), QColor(Qt::red), Qt::ForegroundRole);
    QVERIFY(table.inkPixels(0, true) > 0);
    table.model.setData(table.model.index(0, 0), QColor(), Qt::ForegroundRole);
    QCOMPARE(table.inkPixels(0, true), 0);
    QVERIFY(table.inkPixels(0, false) > 0);
}

QTEST_MAIN(TestPopComboBoxDelegate)
#include "tst_popcomboboxdelegate.moc"
