/*
 * Puts the mark of a code not listed into a cell whose own text is empty while its row's key cell
 * is filled.
 */
#include "keyedcelldelegate.h"

#include "unlistedreference.h"

KeyedCellDelegate::KeyedCellDelegate(int keyColumn, QObject *parent)
    : ComboBoxDelegate(parent)
    , keyColumn(keyColumn)
{
}

QString KeyedCellDelegate::shownText(const QModelIndex &index) const
{
    if (index.model() && index.data(Qt::DisplayRole).toString().isEmpty()
        && !index.sibling(index.row(), keyColumn).data(Qt::DisplayRole).toString().isEmpty())
        return UnlistedReference::text();
    return ComboBoxDelegate::shownText(index);
}
