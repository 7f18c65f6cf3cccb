/*
 * Puts the journal panel into a window that blocks its parent while open, and hands the window's
 * clearing over to the panel.
 */
#include "frmorderlog.h"

#include "keyfilter.h"
#include "panelorderlog.h"

FrmOrderLog::FrmOrderLog(QWidget *parent) : QModMainWindow(parent, 1024, 768)
{
    setupWindow(tr("Журнал заявок"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelOrderLog(centralWidget);
    mainHLayout->addWidget(panel);
    installFilterRecursive(this, this);
    centreWindow();
}

void FrmOrderLog::operateClearing()
{
    panel->operateClearing(true);
}
