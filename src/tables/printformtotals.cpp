#include "printformtotals.h"

#include "decimaltext.h"

#include <QStandardItemModel>

namespace {

QString plus(const QString &sum, const QString &amount)
{
    return sum.isEmpty() ? amount : addNumbers(sum, amount);
}

} // namespace

void kopeckLinesWithTheirTotals(QStandardItemModel *rows, int totalRow, const QList<int> &columns)
{
    if (!rows || totalRow < 0 || totalRow >= rows->rowCount())
        return;
    for (const int column : columns) {
        QString exact;
        QString printed;
        for (int row = 0; row < totalRow; ++row) {
            const QModelIndex cell = rows->index(row, column);
            const QString amount = cell.data(Qt::EditRole).toString();
            if (amount.isEmpty())
                continue;
            const QString kopecks = roundNumber(amount, 2);
            rows->setData(cell, kopecks, Qt::EditRole);
            exact = plus(exact, amount);
            printed = plus(printed, kopecks);
        }
        const QModelIndex totalCell = rows->index(totalRow, column);
        const QString total = totalCell.data(Qt::EditRole).toString();
        const QString unlisted = total.isEmpty() || exact.isEmpty() ? total : subtractNumbers(total, exact);
        if (isNonZero(unlisted) || (printed.isEmpty() && !total.isEmpty()))
            printed = plus(printed, roundNumber(unlisted, 2));
        rows->setData(totalCell, printed.isEmpty() ? printed : roundNumber(printed, 2), Qt::EditRole);
    }
}
