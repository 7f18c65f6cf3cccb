#pragma once
// The windows of the menus and the windows the work panels and the reference books open,
// each opened as the user opens it in a program started on its own start-up road: from
// its menu entry, or from the first order, plan, estimate, organisation or person of the
// demo database.
#include "database.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "panelsmetalines.h"
#include "planexpensepanel.h"
#include "qaddresslineedit.h"
#include "qfiasaddresslineedit.h"
#include "qsumtablewidget.h"
#include "screenfitjudging.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>

namespace ScreenFit {

// The windows the work panels and the reference windows open on the user's way, by the
// names of the tests' rows.
const QString orderStatus = QStringLiteral("order status");
const QString planJobs = QStringLiteral("work-plan jobs");
const QString materialsCalculator = QStringLiteral("materials calculator");
const QString fiasAddress = QStringLiteral("organisation address");
const QString kladrAddress = QStringLiteral("person address");

inline QStringList panelWindows()
{
    return {orderStatus, planJobs, materialsCalculator, fiasAddress, kladrAddress};
}

// The actions of the main window's menus that open a window of their own: the reference
// books and the about box.
inline QStringList menuWindowEntries()
{
    QMainWindow scratch;
    MainWindowForm form;
    form.setupUi(&scratch);
    registerBuiltInWindows();
    QStringList entries;
    for (QAction *action : form.actions()) {
        if (ReferenceWindows::has(action->objectName()) || action == form.actAbout)
            entries << action->objectName();
    }
    return entries;
}

class WindowOpeners
{
public:
    explicit WindowOpeners(ProgramOnScreen &program)
        : program(program)
    {
    }

    // The window that appeared since `before` was taken, once it is on the screen.
    static QWidget *newWindow(const QWidgetList &before)
    {
        QWidget *found = nullptr;
        (void)QTest::qWaitFor([&]() {
            for (QWidget *each : QApplication::topLevelWidgets()) {
                if (!before.contains(each) && each->isVisible() && !qobject_cast<QMenu *>(each))
                    found = each;
            }
            return found != nullptr;
        });
        if (found && !QTest::qWaitForWindowExposed(found))
            return nullptr;
        settle();
        return found;
    }

    // The window of a menu entry (an action's name) or of the panels (a name above).
    QWidget *open(const QString &name)
    {
        return name.startsWith(QLatin1String("act")) ? triggerMenuEntry(name) : openFromPanel(name);
    }

    QWidget *triggerMenuEntry(const QString &actionName)
    {
        QAction *action = nullptr;
        for (QAction *each : program.window->ui->actions()) {
            if (each->objectName() == actionName)
                action = each;
        }
        if (!action || !action->isEnabled())
            return nullptr;
        const QWidgetList before = QApplication::topLevelWidgets();
        opener = program.window.get();
        action->trigger();
        return newWindow(before);
    }

    QWidget *openedDock(const QString &code)
    {
        QDockWidget *dock = program.openedDock(code);
        if (dock)
            chooseFirstRecord(dock);
        settle();
        return dock;
    }

    // A window of the panels, opened as the user opens it: from the first order, plan,
    // estimate, organisation or person of the demo database.
    QWidget *openFromPanel(const QString &name)
    {
        opener = program.window.get();
        if (name == orderStatus) {
            QWidget *dock = openedDock(QStringLiteral("3"));
            auto *status = dock ? dock->findChild<QPushButton *>(QStringLiteral("pbStatus")) : nullptr;
            if (!status)
                return nullptr;
            const QWidgetList before = QApplication::topLevelWidgets();
            status->click();
            return newWindow(before);
        }
        if (name == planJobs) {
            // The jobs of the first expense line any expense tab of the plan lists.
            QWidget *dock = openedDock(QStringLiteral("2"));
            for (PlanExpensePanel *expenses : dock ? dock->findChildren<PlanExpensePanel *>() : QList<PlanExpensePanel *>()) {
                if (expenses->tblReference->model()->rowCount() == 0)
                    continue;
                expenses->tblReference->setCurrentIndex(expenses->tblReference->model()->index(0, 0));
                const QWidgetList before = QApplication::topLevelWidgets();
                expenses->TabDblClicked();
                return newWindow(before);
            }
            return nullptr;
        }
        if (name == materialsCalculator) {
            QWidget *dock = openedDock(QStringLiteral("5"));
            auto *lines = dock ? dock->findChild<PanelSmetaLines *>() : nullptr;
            if (!lines || lines->tblReference->rowCount() == 0)
                return nullptr;
            const QWidgetList before = QApplication::topLevelWidgets();
            lines->CalcMaterials(0, PanelSmetaLines::ColMaterials);
            return newWindow(before);
        }
        // The address buttons of the organisations' and the persons' books.
        const bool fias = name == fiasAddress;
        QWidget *book = triggerMenuEntry(fias ? QStringLiteral("actSelf") : QStringLiteral("actPersons"));
        if (!book)
            return nullptr;
        chooseFirstRecord(book);
        settle();
        QWidget *field = fias ? static_cast<QWidget *>(book->findChild<QFIASAddressLineEdit *>())
                              : static_cast<QWidget *>(book->findChild<QAddressLineEdit *>());
        auto *button = field ? field->findChild<QPushButton *>(QStringLiteral("pbAddress")) : nullptr;
        if (!button)
            return nullptr;
        const QWidgetList before = QApplication::topLevelWidgets();
        opener = book;
        button->click();
        return newWindow(before);
    }

    // The window the last window was opened from: the main window, or the book whose
    // address button was pressed.
    QWidget *opener = nullptr;

private:
    ProgramOnScreen &program;
};

} // namespace ScreenFit
