/*
 * Answers the base panel's SQL hooks with empty strings and leaves its loading, inserting and
 * deleting steps without effect.
 */
#include "recordlesspanel.h"

RecordlessPanel::RecordlessPanel(QWidget *parent, int flags)
    : QAbstractBasePanel(parent, flags)
{
}

void RecordlessPanel::hideOkRow()
{
    // Removing a layout item doesn't hide its widgets, so the button needs its own hide().
    mainVLayout->removeItem(pbOkLayout);
    pbOk->hide();
}

void RecordlessPanel::fillFields(QSqlQuery)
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

void RecordlessPanel::beforeInsert()
{
}

void RecordlessPanel::operateDeletion()
{
}
