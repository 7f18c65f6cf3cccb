/*
 * Builds the window around one panel made from the constructor's arguments and passes clearing,
 * deletion and refreshing straight on to it.
 */
#include "dlgworkplanlines.h"

#include "keyfilter.h"
#include "panelworkplanlines.h"

DlgWorkPlanLines::DlgWorkPlanLines(QWidget *parent, QString code, bool notifySaved, QString PlanKey,
                                   QString TypePlanLine, QString PlanLineKey)
    : QModMainWindow(parent, 1200, 800)
{
    setupWindow(tr("Работы плана работ"));
    setWindowModality(Qt::WindowModal);
    // Must be set before the window is used: the three slots below call through this pointer
    // without checking it.
    panel = new PanelWorkPlanLines(centralWidget, code, notifySaved, PlanKey, TypePlanLine, PlanLineKey);
    mainHLayout->addWidget(panel);
    installFilterRecursive(this, this);
    centreWindow();
}

void DlgWorkPlanLines::operateClearing()
{
    panel->operateClearing(false);
}

void DlgWorkPlanLines::operateDeletion()
{
    panel->operateDeletion();
}

void DlgWorkPlanLines::operateRefreshing()
{
    panel->operateRefreshing();
}
