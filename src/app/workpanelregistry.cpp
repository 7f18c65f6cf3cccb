/*
 * Keeps two tables for the whole run, one from panel codes to panel factories and one from action
 * names to window openers; an entry must be registered before create or open can use it. A
 * finished container's inner panels are recognised by the signals in their meta-objects, so this
 * code needs none of their classes.
 */
#include "workpanelregistry.h"

#include <QHash>
#include <QMetaMethod>
#include <QWidget>

namespace {

// The table is built on the first call, so it exists however early a registration comes.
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

bool declaresSignal(const QObject *object, const char *signature)
{
    // indexOfSignal compares with the normalised signature: no blanks after commas, no "const &".
    // Inherited signals count too.
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfSignal(signature);
    return index >= 0 && meta->method(index).methodType() == QMetaMethod::Signal;
}

} // namespace

WorkPanel WorkPanel::ofContainer(QWidget *container)
{
    WorkPanel parts;
    parts.panel = container;
    if (!container)
        return parts;
    // The search goes through all levels below the container but does not test the container
    // itself.
    const QList<QObject *> inner = container->findChildren<QObject *>();
    for (QObject *object : inner) {
        if (!parts.sheetHead && declaresSignal(object, "SheetKeyChanged(QString,bool,QString)"))
            parts.sheetHead = object;
        if (!parts.planHead && declaresSignal(object, "PlanKeyChanged(QString,bool)"))
            parts.planHead = object;
    }
    for (QObject *object : inner) {
        // The plan head can declare GoToOrder as well; it is already held in planHead and stays
        // out of this list.
        if (object != parts.planHead && declaresSignal(object, "GoToOrder(QString,QString,QString,QString)"))
            parts.expensePanels.append(object);
    }
    return parts;
}

void WorkPanels::registerPanel(const QString &code, WorkPanelFactory factory)
{
    // A second registration under the same code replaces the first.
    panelFactories().insert(code, std::move(factory));
}

bool WorkPanels::has(const QString &code)
{
    return panelFactories().contains(code);
}

WorkPanel WorkPanels::create(const QString &code, QWidget *parent, const QString &key)
{
    // An unknown code yields an empty function, which must be tested because calling it would
    // throw; the caller then gets a WorkPanel with a null panel.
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
