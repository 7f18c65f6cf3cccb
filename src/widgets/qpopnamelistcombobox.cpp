/*
 * Turns a plain list of names into the rows of a two-column model, each name beside its position
 * counted from 1, and keeps the combo at least as wide as its widest item.
 */
#include "qpopnamelistcombobox.h"

#include "qpopstandarditemmodel.h"

QPopNameListComboBox::QPopNameListComboBox(QWidget *parent)
    : QAbstractPopComboBox(parent, true)
{
    if (!popModel)
        popModel = new QPopStandardItemModel(nullptr);
    if (auto *own = qobject_cast<QPopStandardItemModel *>(popModel))
        own->setOwner(this);
    setModel(popModel);
    setMaxVisibleItems(12);
}

void QPopNameListComboBox::populate(const QStringList &names)
{
    QStringList list;
    // Two names "A", "B" become the flat list "A", "1", "B", "2".
    for (int i = 0; i < names.size(); ++i)
        list << names.at(i) << QString::number(i + 1);
    if (popModel)
        static_cast<QPopStandardItemModel *>(popModel)->populate(list, 2, false);
    setCurrentIndex(-1);
    updateGeometry();
}

QSize QPopNameListComboBox::minimumSizeHint() const
{
    QSize hint = QAbstractPopComboBox::minimumSizeHint();
    hint.setWidth(qMax(hint.width(), widestItemWidth()));
    return hint;
}
