#include "comboboxdelegate.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QVector>

namespace {

// Texts whose advances come this close to the widest one are laid out by the list itself.
const int nearlyWidest = 2;

// The editor of a cell: a plain combo box whose list is fitted to its texts as it opens.
class CellComboBox : public QComboBox
{
public:
    CellComboBox(QWidget *parent, const ComboBoxDelegate *delegate)
        : QComboBox(parent)
        , delegate(delegate)
    {
    }

    void showPopup() override
    {
        if (delegate)
            delegate->fitList(this);
        QComboBox::showPopup();
    }

private:
    QPointer<const ComboBoxDelegate> delegate;
};

} // namespace

ComboBoxDelegate::ComboBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

ComboBoxDelegate::~ComboBoxDelegate() = default;

QList<int> ComboBoxDelegate::offeredKeys() const
{
    return items.keys();
}

QWidget *ComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new CellComboBox(parent, this);
    for (int key : offeredKeys()) {
        const auto item = items.constFind(key);
        if (item != items.constEnd())
            editor->addItem(item.value(), key);
    }
    editor->installEventFilter(const_cast<ComboBoxDelegate *>(this));
    return editor;
}

void ComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // An empty cell holds no key: its editor opens on no item, so that opening it and
    // leaving it writes nothing into the cell (it is no input of the user's).
    bool isKey = false;
    const int key = index.data(Qt::EditRole).toString().trimmed().toInt(&isKey);
    if (!isKey) {
        combo->setCurrentIndex(-1);
        return;
    }
    const int row = combo->findData(key, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row != -1)
        combo->setCurrentIndex(row);
}

void ComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    if (combo->currentIndex() == -1)
        return;
    model->setData(index, combo->currentData(Qt::UserRole).toInt(), Qt::EditRole);
}

void ComboBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

int ComboBoxDelegate::advance(const QFont &font, const QString &text) const
{
    if (font != measuredFont) {
        measuredFont = font;
        advances.clear();
    }
    const auto known = advances.constFind(text);
    if (known != advances.constEnd())
        return known.value();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    advances.insert(text, width);
    return width;
}

void ComboBoxDelegate::fitList(QComboBox *editor) const
{
    QAbstractItemView *list = editor->view();
    // A name cut in the middle reads as another name: a wider one shows its beginning.
    list->setTextElideMode(Qt::ElideRight);
    const QAbstractItemModel *model = editor->model();
    if (!model || editor->count() == 0)
        return;
    // The texts as wide as the widest (by their advances) are laid out as the list draws
    // them, with the margins of its items.
    QVector<int> widths(editor->count());
    int widest = 0;
    for (int row = 0; row < editor->count(); ++row) {
        widths[row] = advance(list->font(), editor->itemText(row));
        widest = qMax(widest, widths.at(row));
    }
    int item = 0;
    for (int row = 0; row < editor->count(); ++row) {
        if (widths.at(row) >= widest - nearlyWidest)
            item = qMax(item, list->sizeHintForIndex(model->index(row, editor->modelColumn(), editor->rootModelIndex()))
                                  .width());
    }
    int width = item + 2 * list->frameWidth();
    if (editor->count() > editor->maxVisibleItems())
        width += list->verticalScrollBar()->sizeHint().width();
    // What the list's frame around the view takes besides.
    int around = 0;
    if (QWidget *frame = list->parentWidget()) {
        const QMargins margins = frame->contentsMargins();
        around += margins.left() + margins.right();
        if (frame->layout()) {
            const QMargins inner = frame->layout()->contentsMargins();
            around += inner.left() + inner.right();
        }
    }
    if (const QScreen *screen = editor->screen())
        width = qMin(width, screen->availableGeometry().width() - around);
    list->setMinimumWidth(qMax(0, width));
}

QString ComboBoxDelegate::shownText(const QModelIndex &index) const
{
    return items.value(index.model() ? index.data(Qt::DisplayRole).toInt() : 0);
}

void ComboBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem shown(option);
    const QString text = shownText(index);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid()) {
        const QColor colour = foreground.value<QColor>();
        if (colour.isValid())
            shown.palette.setBrush(QPalette::Text, QBrush(colour));
    }
    shown.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    drawDisplay(painter, shown, shown.rect, text);
    drawFocus(painter, shown, shown.rect);
}
