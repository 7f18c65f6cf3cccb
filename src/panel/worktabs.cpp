/*
 * Swaps the panel's "Ok" row for a grid at the top of its main layout and returns the grid with
 * its tabs.
 */
#include "worktabs.h"

#include "qabstractbasepanel.h"

#include <QGridLayout>
#include <QTabWidget>

WorkTabs createWorkTabs(QAbstractBasePanel *panel)
{
    panel->mainVLayout->removeItem(panel->pbOkLayout);
    panel->pbOk->hide();

    WorkTabs frame;
    frame.grid = new QGridLayout();
    frame.grid->setHorizontalSpacing(3);
    frame.grid->setVerticalSpacing(3);
    frame.grid->setColumnStretch(0, 0);
    frame.grid->setColumnStretch(1, 1);
    panel->mainVLayout->insertLayout(0, frame.grid);

    frame.tabs = new QTabWidget(panel);
    frame.tabs->setObjectName(QStringLiteral("tabWidget"));
    frame.tabs->setFocusPolicy(Qt::NoFocus);
    // Row 1, across both columns; row 0 is left empty here for the caller.
    frame.grid->addWidget(frame.tabs, 1, 0, 1, 2);
    return frame;
}
