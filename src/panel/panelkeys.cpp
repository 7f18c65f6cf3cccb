/*
 * Turns key events into a window's commands: enterKeyFilter gives the code of the key, and
 * takeKeyCommand runs the function set for it. For a panel, takePanelKey first binds those
 * functions to the panel's own methods. The returned bool says whether the event was taken.
 */
#include "panelkeys.h"

#include "keyfilter.h"
#include "qabstractbasepanel.h"

#include <QEvent>
#include <QWidget>

namespace {

bool keyEvent(const QEvent *event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

void run(const std::function<void()> &command)
{
    // Calling an empty std::function throws, and panelKeyCommands leaves help unset.
    if (command)
        command();
}

} // namespace

bool takeKeyCommand(QObject *watched, QEvent *event, const KeyCommands &commands)
{
    if (!keyEvent(event))
        return false;
    const int code = enterKeyFilter(watched, event);
    // Comes before the switch, so that the command finds the typed text already in its cell.
    if ((code == KeyDelete || code == KeyRefresh) && watched->isWidgetType())
        finishCellEdit(static_cast<QWidget *>(watched));
    switch (code) {
    case KeyNotHandled:
        return false;
    case KeyClear:
        run(commands.clear);
        return true;
    case KeyDelete:
        run(commands.deletion);
        return true;
    case KeyRefresh:
        run(commands.refresh);
        return true;
    case KeyHelp:
        run(commands.help);
        return true;
    default:
        return true;
    }
}

KeyCommands panelKeyCommands(QAbstractBasePanel *panel)
{
    KeyCommands commands;
    // The lambdas hold the bare pointer, so the commands must not outlive the panel.
    commands.clear = [panel] { panel->clearAtUsersCommand(); };
    commands.deletion = [panel] { panel->operateDeletion(); };
    commands.refresh = [panel] { panel->operateRefreshing(); };
    return commands;
}

bool takePanelKey(QAbstractBasePanel *panel, QObject *watched, QEvent *event)
{
    // Every event of the panel's widgets passes here: only keys make the commands.
    return keyEvent(event) && takeKeyCommand(watched, event, panelKeyCommands(panel));
}
