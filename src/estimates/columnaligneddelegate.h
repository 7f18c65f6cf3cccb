#pragma once
// The usual item delegate of a table whose cells take their alignment from their
// column: a cell without an alignment of its own is drawn with its column's (so that
// cells made by typing into an empty cell line up with the others, and thousands of
// loaded cells need not carry the alignment each).
#include <QList>
#include <QStyledItemDelegate>

class ColumnAlignedDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ColumnAlignedDelegate(const QList<int> &alignments, QObject *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QList<int> alignments;
};
