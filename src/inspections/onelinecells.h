#pragma once
// The cells of a longer text (a comment, a description) in a list whose names wrap into
// more lines: shown in one line from its beginning, so that a long text does not make its
// row as high as all its lines.
#include <QStyledItemDelegate>

class OneLineCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
