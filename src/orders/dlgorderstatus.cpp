#include "dlgorderstatus.h"

#include "keyfilter.h"
#include "panelorderstatus.h"

DlgOrderStatus::DlgOrderStatus(QWidget *parent, QString orderKey, QString orderInfo, bool mode)
    : QModMainWindow(parent, 800, 800)
{
    setObjectName(QStringLiteral("DlgOrderStatus"));
    setupWindow(tr("Статус заявки"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelOrderStatus(centralWidget, orderKey, orderInfo, mode);
    mainHLayout->addWidget(panel);
    // Installed after the panel's own filter, so the window sees the keys first.
    installFilterRecursive(this, this);
    centreWindow();
}

void DlgOrderStatus::operateClearing()
{
    panel->operateClearing(true);
}

void DlgOrderStatus::operateDeletion()
{
    // Alt+D deletes what the part of the window the user is in shows: a document link
    // in the documents, else the loaded status line.
    panel->deleteWhereFocused();
}
