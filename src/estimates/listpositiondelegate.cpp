#include "listpositiondelegate.h"

#include <QComboBox>

ListPositionDelegate::ListPositionDelegate(QObject *parent)
    : ComboBoxDelegate(parent)
{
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
