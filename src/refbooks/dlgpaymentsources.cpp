/*
 * Builds the payment sources window; `panel` keeps the hosted panel reachable with its own type.
 */
#include "dlgpaymentsources.h"

#include "panelpaymentsources.h"

DlgPaymentSources::DlgPaymentSources(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1024, 768, tr("Источники средств оплаты работ"))
{
    panel = new PanelPaymentSources(centralWidget, code, notifySaved);
    hostPanel(panel);
}
