#include "listpositiondelegate.h"

#include <QComboBox>

ListPositionDelegate::ListPositionDelegate(QObject *parent)
    : ComboBoxDelegate(parent)
{
}

QWidget *ListPositionDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    emit const_cast<ListPositionDelegate *>(this)->editorWanted();
    return ComboBoxDelegate::createEditor(parent, option, index);
}

void ListPositionDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    bool isPosition = false;
    const int position = index.data(Qt::EditRole).toString().trimmed().toInt(&isPosition);
    combo->setCurrentIndex(isPosition ? combo->findData(position) : -1);
}

void ListPositionDelegate::setOffered(const QVector<int> &positions)
{
    offered = positions;
    offeredSet = true;
}

QList<int> ListPositionDelegate::offeredKeys() const
{
    if (!offeredSet)
        return ComboBoxDelegate::offeredKeys();
    return QList<int>(offered.cbegin(), offered.cend());
}
