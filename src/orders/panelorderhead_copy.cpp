// Copy of the chosen order to a new date with all its jobs, materials, machines and
// personnel: the new head (with the accepted line of a request) and the copied rows are
// written in one transaction, so that a failure leaves nothing behind.
#include "panelorderhead.h"

#include "dlgcalendarr.h"
#include "panelcalendarr.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"

#include <QApplication>
#include <QTime>

void PanelOrderHead::operateCopying()
{
    if (refuseWithoutOrder(tr("Не выбран наряд-заказ")))
        return;
    auto *calendar = new DlgCalendarr(QApplication::activeWindow());
    connect(calendar->panel, SIGNAL(CalendarrClose(QDate)), this, SLOT(operateCopyingFromCalendar(QDate)));
    calendar->setWindowTitle(tr("Дата нового наряда"));
    calendar->show();
}

void PanelOrderHead::operateCopyingFromCalendar(QDate NewDate)
{
    if (refuseWithoutOrder(tr("Не выбран наряд-заказ")))
        return;
    const QString oldKey = cmbList->currentCode();
    const bool request = orderType() == QLatin1String("2");
    recordCode.clear();

    // The fields keep the copied order's values while the list lets go of it.
    ++loadSuppressed;
    cmbList->setCurrentIndex(-1);
    SetOrderDateAndNumber(NewDate);
    cmbPlan->setCurrentIndex(-1);
    // The copy is an order of its own date: its desired dates are that date, their times
    // are agreed anew, and its time is the time it is made (a copied request comes in now,
    // its accepted line with it).
    edTimeStart->clear();
    edTimeEnd->clear();
    edDateStart->setText(orderDateText());
    edDateEnd->setText(orderDateText());
    if (request || !edOrderTime->text().isEmpty())
        edOrderTime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));

    // The record protocol writes the head with a new key and, in the same transaction,
    // the accepted line of a request and the copied lines (postSave).
    copiedOrderKey = oldKey;
    const bool copied = saveRecord();
    copiedOrderKey.clear();
    orderNumbers.tellOutcome(this, copied, OrderStore::duplicateText(), edOrderDate->edDate);
    const QString shownKey = copied ? recordCode : oldKey;
    --loadSuppressed;

    // The new order, in the list turned to its month, or after a failure the copied one
    // again, is loaded from the list.
    if (copied) {
        listSavedOrder(shownKey);
        takeInputsAsShown();
    } else {
        refillList(shownKey);
        cmbList->select(shownKey);
    }
    emit OrderKeyChanged(cmbList->currentCode(), false);
}
