#pragma once
// Copies the jobs of one order (its plan and fact rows) with their materials, machines
// and personnel to another order, inside the caller's transaction. New rows take the
// largest key plus one, one after the other in the order of the old keys; every other
// column is copied as stored.
#include <QString>

class QWidget;

namespace OrderCopy {

// False after the first failed statement, which is shown to the user, or with `refusal`
// naming a job, payment source or resource element that the copied rows name and that is
// no longer there: those they name are locked against deletion until the copy is
// committed (recordreferences.h).
bool copyLines(QWidget *parent, const QString &oldOrderKey, const QString &newOrderKey, QString *refusal);

} // namespace OrderCopy
