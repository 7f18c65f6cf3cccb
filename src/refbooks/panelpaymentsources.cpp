/*
 * Binds the generic name-only panel to zv_payment_sources by passing its table, key and name
 * columns, then sets the list's caption.
 */
#include "panelpaymentsources.h"

#include <QLabel>

PanelPaymentSources::PanelPaymentSources(QWidget *parent, QString code, bool notifySaved)
    : SingleNamePanel(parent, code, notifySaved,
                      {QStringLiteral("zv_payment_sources"), QStringLiteral("source_key"), QStringLiteral("source_Name")},
                      ReferencedBooks::paymentSource)
{
    lblList->setText(tr("Список источников средств оплаты работ"));
}
