#pragma once
// An item delegate that draws as the standard one and counts what a view asks of it
// besides drawing: the cell texts it has read (displayText outside the delegate's own
// painting and sizing) and the cells it has laid out for their size (sizeHint). Set
// for a column (setItemDelegateForColumn), it tells what the view read and measured of
// that column.
#include <QStyledItemDelegate>

class CountingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    mutable int reads = 0;
    mutable int sized = 0;

    void reset()
    {
        reads = 0;
        sized = 0;
    }

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (inside == 0)
            ++reads;
        return QStyledItemDelegate::displayText(value, locale);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++sized;
        ++inside;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        --inside;
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++inside;
        QStyledItemDelegate::paint(painter, option, index);
        --inside;
    }

private:
    mutable int inside = 0;
};
