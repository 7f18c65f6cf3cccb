#include "workpanelregistry.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<QString, WorkPanelFactory> &panelFactories()
{
    static QHash<QString, WorkPanelFactory> factories;
    return factories;
}

QHash<QString, WindowOpener> &windowOpeners()
{
    static QHash<QString, WindowOpener> openers;
    return openers;
}

} // namespace

void WorkPanels::registerPanel(const QString &code, WorkPanelFactory factory)
{
    panelFactories().insert(code, std::move(factory));
}

bool WorkPanels::has(const QString &code)
{
    return panelFactories().contains(code);
}

WorkPanel WorkPanels::create(const QString &code, QWidget *parent, const QString &key)
{
    const auto factory = panelFactories().value(code);
    return factory ? factory(parent, key) : WorkPanel();
}

void WorkPanels::clear()
{
    panelFactories().clear();
}

void ReferenceWindows::registerWindow(const QString &actionName, WindowOpener opener)
{
    windowOpeners().insert(actionName, std::move(opener));
}

bool ReferenceWindows::has(const QString &actionName)
{
    return windowOpeners().contains(actionName);
}

QWidget *ReferenceWindows::open(const QString &actionName, QWidget *parent)
{
    const auto opener = windowOpeners().value(actionName);
    if (!opener)
        return nullptr;
    QWidget *window = opener(parent);
    if (window)
        window->show();
    return window;
}

void ReferenceWindows::clear()
{
    windowOpeners().clear();
}
