#pragma once
// The work-plan dock "2" of a real main window, as the tests reach it.
#include "mainwindow.h"
#include "panelworkplan.h"
#include "panelwp.h"

#include <QDockWidget>
#include <QtTest>

namespace WorkPlanDock {

// The panel of the window's dock "2"; null when it is not open.
inline PanelWP *panelOf(const MainWindow *window)
{
    const int index = window->panelCodes.indexOf(QStringLiteral("2"));
    return index < 0 ? nullptr : qobject_cast<PanelWP *>(window->dockWidgets.at(index)->widget());
}

// The dock's panel once its deferred start and that of its summary (built just after the
// head, starting 100 ms after its construction too) have run; null when it is not open.
inline PanelWP *openedPanel(const MainWindow *window)
{
    PanelWP *panel = panelOf(window);
    if (!panel || !QTest::qWaitFor([panel] { return !panel->pnlWorkPlan->firstClearing; }, 5000))
        return nullptr;
    QTest::qWait(150);
    return panel;
}

} // namespace WorkPlanDock
