#pragma once
// Copies the jobs of one order (its plan and fact rows) with their materials, machines
// and personnel to another order, inside the caller's transaction. New rows take the
// largest key plus one, one after the other in the order of the old keys; every other
// column is copied as stored.
#include <QString>

class QWidget;

namespace OrderCopy {

// False after the first failed statement, which is shown to the user.
bool copyLines(QWidget *parent, const QString &oldOrderKey, const QString &newOrderKey);

} // namespace OrderCopy
