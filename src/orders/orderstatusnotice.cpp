/*
 * Passes the key of a stored request to listeners through one shared object.
 */
#include "orderstatusnotice.h"

OrderStatusNotice *OrderStatusNotice::instance()
{
    static OrderStatusNotice notice;
    return &notice;
}

void OrderStatusNotice::tell(const QString &orderKey)
{
    emit instance()->statusStored(orderKey);
}
