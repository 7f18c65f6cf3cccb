#pragma once
// What the main window can open: the work panels of the panel codes "1" to "7" and the
// reference-book windows of its menu actions, registered by registerBuiltInWindows; a menu
// entry without a registration stays disabled.
#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// A work panel made for a dock, with the inner panels whose signals the main window relays.
struct WorkPanel
{
    QWidget *panel = nullptr;
    QObject *sheetHead = nullptr;       // code "1": the inspection sheet head (SheetKeyChanged)
    QObject *planHead = nullptr;        // code "2": the work-plan head (PlanKeyChanged, GoToOrder)
    QList<QObject *> expensePanels;     // code "2": the three expense panels (GoToOrder)

    // The container with the inner panels found by the signals they declare:
    // SheetKeyChanged(QString,bool,QString), PlanKeyChanged(QString,bool) and
    // GoToOrder(QString,QString,QString,QString).
    static WorkPanel ofContainer(QWidget *container);
};

using WorkPanelFactory = std::function<WorkPanel(QWidget *parent, const QString &key)>;
using WindowOpener = std::function<QWidget *(QWidget *parent)>;

namespace WorkPanels {
void registerPanel(const QString &code, WorkPanelFactory factory);
bool has(const QString &code);
WorkPanel create(const QString &code, QWidget *parent, const QString &key);
void clear();
}

namespace ReferenceWindows {
// Keyed by the object name of the menu action ("actDefects").
void registerWindow(const QString &actionName, WindowOpener opener);
bool has(const QString &actionName);
// Creates the window with the parent and shows it; null when none is registered.
QWidget *open(const QString &actionName, QWidget *parent);
void clear();
}

// Registers the panels and windows of the subsystems built into the program.
void registerBuiltInWindows();
