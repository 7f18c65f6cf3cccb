#include "qpopadrcombobox.h"

#include "qpopadrstandarditemmodel.h"

#include <QSignalBlocker>

QPopAdrComboBox::QPopAdrComboBox(QWidget *parent)
    : QAbstractPopComboBox(parent, true)
{
}

QPopAdrStandardItemModel *QPopAdrComboBox::levelModel()
{
    // Made at the first fill; the base class owns it from then on.
    if (!popModel)
        popModel = new QPopAdrStandardItemModel(nullptr);
    return static_cast<QPopAdrStandardItemModel *>(popModel);
}

void QPopAdrComboBox::showFilledModel()
{
    setModel(popModel);
}

void QPopAdrComboBox::populate(KladrTables *tables, int level, const QString &prefix, QStringList *filter)
{
    if (prefix == lastPrefix) {
        // The same parent: the list and its choice stay (without a parent it is empty).
        if (level != 0) {
            if (prefix.isEmpty() && popModel && popModel->rowCount() > 0)
                popModel->clear();
            return;
        }
        if (!prefix.isEmpty())
            return;
    }
    lastPrefix = prefix;
    {
        // While the list is refilled, its passing rows are no choice of the user's.
        const QSignalBlocker blocker(this);
        levelModel()->populate(tables, level, prefix, filter);
        popModel->sort(0, Qt::AscendingOrder);
    }
    showFilledModel();
}

void QPopAdrComboBox::populateFromModel(QAbstractItemModel *source, int level, const QString &parentCode)
{
    lastPrefix = parentCode;
    {
        const QSignalBlocker blocker(this);
        levelModel()->populateFromModel(source, level, parentCode);
        popModel->sort(0, Qt::AscendingOrder);
    }
    showFilledModel();
}
