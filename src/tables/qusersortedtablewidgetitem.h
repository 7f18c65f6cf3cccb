#pragma once
// The cell item of every tree table: it sorts by the typed value stored under
// SortValueRole instead of by its shown text.
#include <QTableWidgetItem>

// Item data roles of the tree table. The level and the expanded flag live in the
// cell of the table's level column; the sort value may be set on any cell.
enum TreeTableRole {
    TreeLevelRole = Qt::UserRole,         // int: 0 for a top row
    TreeExpandedRole = Qt::UserRole + 1,  // bool: the row's children are shown
    SortValueRole = Qt::UserRole + 2      // typed value the cell sorts by
};

class QUserSortedTableWidgetItem : public QTableWidgetItem
{
public:
    QUserSortedTableWidgetItem();
    explicit QUserSortedTableWidgetItem(const QString &text);

    QTableWidgetItem *clone() const override;

    // Compares the two sort values by the type of this item's value: truth values
    // (false first), integers, doubles, dates (an invalid date first) and, for any
    // other type or no value, the texts code unit by code unit.
    bool operator<(const QTableWidgetItem &other) const override;
};
