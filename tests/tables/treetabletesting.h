#pragma once
// Helpers for driving a tree table in tests: building a tree of rows, clicking rows
// with the mouse and reading the tree state back.
#include "qtreetablewidget.h"
#include "treeicons.h"

#include <QApplication>
#include <QHeaderView>
#include <QPair>
#include <QtTest>

namespace TreeTableTesting {

// One row of a test tree: its level and the name shown in the level column (1).
typedef QPair<int, QString> TreeRow;

// Fills a three-column table (key, name, amount) with the rows in depth-first order;
// keys are 1, 2, 3 ... and parents get the minus box.
inline void fillTree(QTreeTableWidget *table, const QList<TreeRow> &rows)
{
    table->setColumnCount(3);
    table->levelColumn = 1;
    for (int i = 0; i < rows.size(); ++i) {
        table->insertRow(i, rows.at(i).first);
        table->item(i, 0)->setText(QString::number(i + 1));
        table->item(i, 1)->setText(QString(rows.at(i).first * 5, QLatin1Char(' ')) + rows.at(i).second);
    }
    for (int i = 0; i < rows.size(); ++i) {
        const bool parent = i + 1 < rows.size() && rows.at(i + 1).first == rows.at(i).first + 1;
        table->item(i, 1)->setIcon(treeIcon(parent ? TreeIconKind::Expanded : TreeIconKind::Blank));
    }
}

// The standard test tree:
//  0 A          3 B          6 C
//  1   A1       4   B1
//  2     A1a    5   B2
inline QList<TreeRow> standardTree()
{
    return {{0, QStringLiteral("A")},  {1, QStringLiteral("A1")}, {2, QStringLiteral("A1a")},
            {0, QStringLiteral("B")},  {1, QStringLiteral("B1")}, {1, QStringLiteral("B2")},
            {0, QStringLiteral("C")}};
}

inline QPoint cellCentre(QTreeTableWidget *table, int row, int column)
{
    return table->visualItemRect(table->item(row, column)).center();
}

inline void clickRow(QTreeTableWidget *table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     Qt::MouseButton button = Qt::LeftButton, int column = 1)
{
    QTest::mouseClick(table->viewport(), button, modifiers, cellCentre(table, row, column));
}

inline void doubleClickRow(QTreeTableWidget *table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, modifiers, cellCentre(table, row, 1));
}

// The selected rows, ascending.
inline QList<int> selectedRows(QTreeTableWidget *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

inline QList<int> hiddenRows(QTreeTableWidget *table)
{
    QList<int> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row))
            rows << row;
    }
    return rows;
}

inline QImage iconImage(QTreeTableWidget *table, int row, int column = 1)
{
    return table->item(row, column)->icon().pixmap(11, 11).toImage().convertToFormat(QImage::Format_ARGB32);
}

inline bool hasIcon(QTreeTableWidget *table, int row, TreeIconKind kind, int column = 1)
{
    return iconImage(table, row, column) == treeIconImage(kind);
}

} // namespace TreeTableTesting
