#pragma once
// What a list measures of its texts: a delegate that counts what the view reads and lays
// out, the width the widest figure text of a column needs, and the lines a cell's text
// is drawn in.
#include "textfitwidths.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>

// An item delegate that draws as the standard one and counts what a view asks of it
// besides drawing: the cell texts it has read (displayText outside the delegate's own
// painting and sizing) and the cells it has laid out for their size (sizeHint). Set
// for a column (setItemDelegateForColumn), it tells what the view read and measured of
// that column.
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

// What the delegates of the columns (one each, in column order) counted beyond `reads`
// texts read and `sized` cells laid out in a shown column, or anything in a hidden one;
// empty when nothing.
inline QString countedBeyond(const CountingDelegate *delegates, int columns, const QList<int> &hidden, int reads,
                             int sized)
{
    QStringList beyond;
    for (int column = 0; column < columns; ++column) {
        const int mostReads = hidden.contains(column) ? 0 : reads;
        const int mostSized = hidden.contains(column) ? 0 : sized;
        if (delegates[column].reads > mostReads || delegates[column].sized > mostSized)
            beyond << QStringLiteral("column %1: %2 read, %3 laid out")
                          .arg(column)
                          .arg(delegates[column].reads)
                          .arg(delegates[column].sized);
    }
    return beyond.join(QStringLiteral("; "));
}

// The width the widest figure text of the column needs as the view draws it.
inline int widestFigureText(QTableView *view, int column)
{
    int widest = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, column);
        if (isFigureText(shownCellText(view, index)))
            widest = qMax(widest, cellTextWidth(view, index));
    }
    return widest;
}

// The lines in which the view draws the text of the cell: wrapped at words (where the
// view wraps) in the cell's width, between the margins the item's text keeps (the focus
// frame's and one pixel on each side), in the view's font. `cut` tells whether a word is
// wider than its line, `height` is the lines' height.
inline int drawnTextLines(const QTableView *view, const QModelIndex &index, bool *cut, qreal *height)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const qreal width = view->columnWidth(index.column()) - (view->showGrid() ? 1 : 0) - 2 * margin;
    QTextOption option;
    option.setWrapMode(view->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    QTextLayout layout(index.data().toString(), view->font());
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    *cut = false;
    *height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        *cut = *cut || line.naturalTextWidth() > width;
        *height += line.height();
        ++lines;
    }
    layout.endLayout();
    return lines;
}
