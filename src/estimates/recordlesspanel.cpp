/*
 * Supplies neutral answers to the base panel's record interface: the hooks leave the panel as it
 * is and the query texts are null strings until a subclass overrides them.
 */
#include "recordlesspanel.h"

RecordlessPanel::RecordlessPanel(QWidget *parent, int flags)
    : QAbstractBasePanel(parent, flags)
{
}

void RecordlessPanel::fillFields(QSqlQuery)
{
}

void RecordlessPanel::beforeInsert()
{
}

QString RecordlessPanel::updateQuery()
{
    return QString();
}

QString RecordlessPanel::insertQuery()
{
    return QString();
}

QString RecordlessPanel::selectQuery()
{
    return QString();
}

QString RecordlessPanel::deleteQuery()
{
    return QString();
}

QString RecordlessPanel::listQuery()
{
    return QString();
}
