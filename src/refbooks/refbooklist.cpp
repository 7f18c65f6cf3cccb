/*
 * Changes a list's current row while the panel's reaction to that change is held off.
 */
#include "refbooklist.h"

#include "qreferencepanel.h"

namespace RefBookList {

void reselect(QReferencePanel *panel, const QString &code)
{
    // Left connected, select() would run operateSelection; it must be connected again afterwards.
    QObject::disconnect(panel->cmbList, SIGNAL(currentIndexChanged(int)), panel, SLOT(operateSelection(int)));
    panel->cmbList->select(code);
    QObject::connect(panel->cmbList, SIGNAL(currentIndexChanged(int)), panel, SLOT(operateSelection(int)));
}

void refillKeepingRecord(QReferencePanel *panel)
{
    panel->refillKeepingShownRecord();
}

} // namespace RefBookList
