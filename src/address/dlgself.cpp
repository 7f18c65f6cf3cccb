/*
 * Builds the organisations window: its panel is created on the central widget, then hosted.
 */
#include "dlgself.h"

#include "panelself.h"

DlgSelf::DlgSelf(QWidget *parent, QString code, bool notifySaved)
    : RefBookWindow(parent, 1024, 768, tr("Организации"))
{
    panel = new PanelSelf(centralWidget, code, notifySaved);
    hostPanel(panel);
}
