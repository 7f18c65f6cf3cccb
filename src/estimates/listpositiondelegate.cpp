/*
 * Turns the position stored in a cell into the text to draw, measure or preselect. positionIn
 * alone decides whether a cell holds a position, and the other methods go by its answer. Cells
 * with a position are painted by the base class; the rest are drawn here, blank or with the mark
 * of an unlisted key.
 */
#include "listpositiondelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QStyle>

ListPositionDelegate::ListPositionDelegate(QObject *parent)
    : ComboBoxDelegate(parent)
{
}

QWidget *ListPositionDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // The cast is needed because emitting is not const. Directly connected slots have run when the
    // emit returns, so their changes to the list are in place before the base class makes the
    // combo.
    emit const_cast<ListPositionDelegate *>(this)->editorWanted();
    return ComboBoxDelegate::createEditor(parent, option, index);
}

namespace {

// The position a cell holds; -1 for an empty cell or a text that is no position.
int positionIn(const QModelIndex &index)
{
    bool isPosition = false;
    // " 12 " gives 12, while "", "abc" and "-3" all give -1, so callers need only test the sign.
    const int position = index.data(Qt::EditRole).toString().trimmed().toInt(&isPosition);
    return isPosition && position >= 0 ? position : -1;
}

} // namespace

QString ListPositionDelegate::shownName(const QModelIndex &index) const
{
    const int position = positionIn(index);
    // value() gives an empty name for a position the list does not hold.
    return position < 0 ? QString() : items.value(position);
}

QString ListPositionDelegate::shownText(const QModelIndex &index) const
{
    if (positionIn(index) >= 0)
        return shownName(index);
    const QString key = index.data(UnlistedKeyRole).toString();
    return key.isEmpty() ? QString() : tr("нет в списке (код %1)").arg(key);
}

void ListPositionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (positionIn(index) >= 0) {
        ComboBoxDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem shown(option);
    const QString mark = shownText(index);
    if (!mark.isEmpty()) {
        // Only the normal text colour is replaced: a selected cell is drawn with the highlighted
        // text colour, so the mark stays readable on the selection.
        shown.palette.setBrush(QPalette::Text, shown.palette.brush(QPalette::PlaceholderText));
        shown.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    drawDisplay(painter, shown, shown.rect, mark);
    drawFocus(painter, shown, shown.rect);
}

QSize ListPositionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The margins drawDisplay leaves on either side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const bool wrapped = (option.features & QStyleOptionViewItem::WrapText) && option.rect.isValid()
                         && option.rect.width() < QWIDGETSIZE_MAX;
    // With a rectangle 100 wide and a margin of 3 the text wraps at 94; a column narrower than its
    // two margins still gets a width of 1.
    const QRect bounds(0, 0, wrapped ? qMax(1, option.rect.width() - 2 * margin) : QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QRect text = textRectangle(nullptr, bounds, option.font, shownText(index));
    // A cell that shows nothing is still one line of its font high.
    return QSize(text.width(), qMax(text.height(), option.fontMetrics.height()));
}

void ListPositionDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    const int position = positionIn(index);
    // The position is looked up as item data, because the offered positions may be reordered or
    // only a part of the list, so it need not be the combo's index. One that is not offered gives
    // -1, no choice.
    combo->setCurrentIndex(position < 0 ? -1 : combo->findData(position));
}

void ListPositionDelegate::setOffered(const QVector<int> &positions)
{
    offered = positions;
    offeredSet = true;
}

QList<int> ListPositionDelegate::offeredKeys() const
{
    // The flag keeps "never set" apart from "set to an empty list": the first offers what the base
    // class offers, the second offers nothing.
    if (!offeredSet)
        return ComboBoxDelegate::offeredKeys();
    return QList<int>(offered.cbegin(), offered.cend());
}
