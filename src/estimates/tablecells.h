#pragma once
// The cells of the estimate tables as their steps read and write them: the shown text
// of a cell ("" for a cell that has no item yet) and a value written through the
// table's model, as an editor writes it (a missing item is made).
#include <QAbstractItemModel>
#include <QString>
#include <QTableWidget>
#include <QVariant>

namespace TableCells {

inline QString text(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *cell = table->item(row, column);
    return cell ? cell->text() : QString();
}

inline void write(QTableWidget *table, int row, int column, const QVariant &value)
{
    QAbstractItemModel *model = table->model();
    model->setData(model->index(row, column), value, Qt::EditRole);
}

} // namespace TableCells
