#pragma once
// The cell item of every tree table: it sorts by the typed value stored under
// SortValueRole instead of by its shown text. A figure of a declared number column shows
// its Russian form and keeps what it was given under ExactTextRole (figurecolumns.h),
// which its edit role gives too.
#include "figurecolumns.h"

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

    // The edit role gives the exact text where the cell keeps one.
    QVariant data(int role) const override;
    // A new text of the cell is its own: an exact text kept for the old one goes.
    void setData(int role, const QVariant &value) override;

    // Compares the two sort values by the type of this item's value: truth values
    // (false first), integers, doubles, dates (an invalid date first) and, for any
    // other type or no value, the texts code unit by code unit.
    bool operator<(const QTableWidgetItem &other) const override;
};
