#pragma once
// The work-plan dock "2" of a real main window, as the tests reach it.
#include "mainwindow.h"
#include "panelworkplan.h"
#include "panelwp.h"

#include "appglobals.h"

#include <QDockWidget>
#include <QtTest>

#include <memory>

namespace WorkPlanDock {

// The main window of an ordinary user (no request desk), shown; null when it is not
// exposed.
inline std::unique_ptr<MainWindow> shownMainWindow()
{
    userOkCode.clear();
    std::unique_ptr<MainWindow> window(new MainWindow(nullptr));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        window.reset();
    return window;
}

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
