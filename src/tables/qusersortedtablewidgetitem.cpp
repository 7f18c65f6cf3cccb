/*
 * Cells order themselves by a typed value kept apart from their text, and give editors the exact
 * text where one is kept. Any new text drops that exact text, so code that sets both must write
 * the text first. The sort value does not follow the text and has to be set separately.
 */
#include "qusersortedtablewidgetitem.h"

#include <QDate>
#include <QVariant>

QUserSortedTableWidgetItem::QUserSortedTableWidgetItem()
    : QTableWidgetItem(QTableWidgetItem::Type)
{
}

QUserSortedTableWidgetItem::QUserSortedTableWidgetItem(const QString &text)
    : QTableWidgetItem(text, QTableWidgetItem::Type)
{
}

QTableWidgetItem *QUserSortedTableWidgetItem::clone() const
{
    // Keeps the class in copies; a plain item would sort by its text.
    return new QUserSortedTableWidgetItem(*this);
}

QVariant QUserSortedTableWidgetItem::data(int role) const
{
    if (role == Qt::EditRole) {
        const QVariant exact = QTableWidgetItem::data(ExactTextRole);
        if (exact.isValid())
            return exact;
    }
    return QTableWidgetItem::data(role);
}

void QUserSortedTableWidgetItem::setData(int role, const QVariant &value)
{
    // Before the text: the table answers a new text of a figure column at once.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && QTableWidgetItem::data(ExactTextRole).isValid())
        QTableWidgetItem::setData(ExactTextRole, QVariant());
    QTableWidgetItem::setData(role, value);
}

bool QUserSortedTableWidgetItem::operator<(const QTableWidgetItem &other) const
{
    const QVariant mine = data(SortValueRole);
    const QVariant theirs = other.data(SortValueRole);
    // The other value is converted to this type, so an integer 5 meets a missing value as 0.
    switch (mine.userType()) {
    case QMetaType::Bool:
        return !mine.toBool() && theirs.toBool();
    case QMetaType::Int:
        return mine.toInt() < theirs.toInt();
    case QMetaType::Double:
        return mine.toDouble() < theirs.toDouble();
    case QMetaType::QDate: {
        const QDate a = mine.toDate();
        const QDate b = theirs.toDate();
        // Two invalid dates are equal: neither comes before the other.
        if (!a.isValid())
            return b.isValid();
        if (!b.isValid())
            return false;
        return a < b;
    }
    default:
        return mine.toString() < theirs.toString();
    }
}
