/*
 * Builds the window around its single panel and hands a clearing on to it, with the focus going
 * back to the first criterion.
 */
#include "frmactssummarity.h"

#include "keyfilter.h"
#include "panelactssummarity.h"

FrmActsSummarity::FrmActsSummarity(QWidget *parent) : QModMainWindow(parent, 1024, 768)
{
    setupWindow(tr("Акты выполненных работ"));
    setWindowModality(Qt::WindowModal);
    panel = new PanelActsSummarity(centralWidget);
    mainHLayout->addWidget(panel);
    installFilterRecursive(this, this);
    centreWindow();
}

void FrmActsSummarity::operateClearing()
{
    panel->operateClearing(true);
}
