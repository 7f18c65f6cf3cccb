#include "comboboxdelegate.h"

#include <QColor>
#include <QComboBox>
#include <QPainter>

ComboBoxDelegate::ComboBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

ComboBoxDelegate::~ComboBoxDelegate() = default;

QWidget *ComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QComboBox(parent);
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        editor->addItem(it.value(), it.key());
    editor->installEventFilter(const_cast<ComboBoxDelegate *>(this));
    return editor;
}

void ComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const int key = index.data(Qt::EditRole).toInt();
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
