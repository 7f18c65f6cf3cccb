/*
 * Lets the base class fill the option from the model first and then sets the column's alignment
 * over it, so that the base cannot undo it; a column past the end of the list keeps what the base
 * chose.
 */
#include "columnaligneddelegate.h"

ColumnAlignedDelegate::ColumnAlignedDelegate(const QList<int> &alignments, QObject *parent)
    : QStyledItemDelegate(parent)
    , alignments(alignments)
{
}

void ColumnAlignedDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(Qt::TextAlignmentRole).isValid() && index.column() >= 0 && index.column() < alignments.size())
        option->displayAlignment = Qt::Alignment(alignments.at(index.column()));
}
