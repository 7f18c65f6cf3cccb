/*
 * Builds the jobs panel with the caller's key and selectMode, then gives it to hostPanel.
 */
#include "dlgzvjobs.h"

#include "panelzvjobs.h"

DlgZvJobs::DlgZvJobs(QWidget *parent, QString key, bool selectMode)
    : RefBookWindow(parent, 1400, 800, tr("Справочник работ"))
{
    panel = new PanelZvJobs(centralWidget, key, selectMode);
    hostPanel(panel);
}
