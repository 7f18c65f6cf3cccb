#pragma once
// The docks of a real main window as the tests reach them: the window made ready and shown, the
// inspection sheets "1" opened from the menu, the work plans "2", and a row of a head's list
// clicked; whether closing a window would ask.
#include "questionanswer.h"

#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelis.h"
#include "panelworkplan.h"
#include "panelwp.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvinspectionsheets.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "startup.h"
#include "workpanelregistry.h"

#include "appglobals.h"

#include <QDockWidget>
#include <QtTest>

#include <memory>

namespace MainDocks {

// What the main window needs once a program (a test's initTestCase): its resources and the
// windows of its menus.
inline void registerWindows()
{
    registerShellResources();
    registerBuiltInWindows();
}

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

// The window's dock `code`; null when it is not open.
inline QDockWidget *dockOf(const MainWindow *window, const QString &code)
{
    const int index = window->panelCodes.indexOf(code);
    return index < 0 ? nullptr : window->dockWidgets.at(index);
}

// The panel of the window's dock "2"; null when it is not open.
inline PanelWP *plansOf(const MainWindow *window)
{
    QDockWidget *dock = dockOf(window, QStringLiteral("2"));
    return dock ? qobject_cast<PanelWP *>(dock->widget()) : nullptr;
}

// The plans' panel once its deferred start and that of its summary (built just after the
// head, starting 100 ms after its construction too) have run; null when it is not open.
inline PanelWP *openedPlans(const MainWindow *window)
{
    PanelWP *panel = plansOf(window);
    if (!panel || !QTest::qWaitFor([panel] { return !panel->pnlWorkPlan->firstClearing; }, 5000))
        return nullptr;
    QTest::qWait(150);
    return panel;
}

// The inspection sheets opened from the menu, once their head and lines have started; null
// when they do not open.
inline PanelIS *openedSheets(MainWindow *window)
{
    window->ui->actInspection->trigger();
    QDockWidget *dock = dockOf(window, QStringLiteral("1"));
    auto *sheets = dock ? qobject_cast<PanelIS *>(dock->widget()) : nullptr;
    if (!sheets
        || !QTest::qWaitFor([sheets] { return !sheets->pnlInspectionSheets->firstClearing
                                              && sheets->pnlInspectionSheetLines->actDelete; }, 5000))
        return nullptr;
    QTest::qWait(150);
    return sheets;
}

// A click on the row of `key` in the list of a head.
inline void clickListRow(QPopTableView *table, QPopComboBox *list, const QString &key)
{
    int row = -1;
    for (int r = 0; r < list->count(); ++r) {
        if (list->codeAt(r) == key)
            row = r;
    }
    QVERIFY2(row >= 0, qPrintable(key));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(row, 2)).center());
}

// Whether closing the panel's window now would ask (answered "Нет").
inline bool closingAsks(QWidget *panel)
{
    return !answerQuestions([panel] { QAbstractBasePanel::windowInputMayGo(panel, QAbstractBasePanel::closingQuestion()); },
                            false)
                .texts.isEmpty();
}

} // namespace MainDocks
