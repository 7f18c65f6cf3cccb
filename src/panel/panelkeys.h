#pragma once
// The one place where the keyboard commands of a window or panel are carried out: the
// event filter that every window and panel puts on its widgets (installFilterRecursive)
// hands each key event here with what the window does on each command. Esc clears,
// Alt+D deletes, Alt+R reads anew (as the context menu's "Обновить"), F11 and Alt+F1
// show help; a command the window has no action for is taken all the same, so that its
// letter never lands in a field. Before Alt+D or Alt+R an open cell editor ends its
// editing, its text kept in its cell as leaving the cell keeps it: what was typed there
// is input of the window like any other (a re-read asks first, "Нет" keeps it), and no
// editor stays open over a row deleted or read anew. In an open cell editor Esc and
// Enter stay the editor's (enterKeyFilter).
#include <functional>

class QAbstractBasePanel;
class QEvent;
class QObject;

struct KeyCommands {
    std::function<void()> clear;     // Esc
    std::function<void()> deletion;  // Alt+D, Alt+В
    std::function<void()> refresh;   // Alt+R, Alt+К
    std::function<void()> help;      // F11, Alt+F1
};

// True when the event was a command (or Enter moving on) and has been taken; false
// passes it on.
bool takeKeyCommand(QObject *watched, QEvent *event, const KeyCommands &commands);

// The commands of a work panel: Esc clears it for a new record (moving the focus; typed
// input goes only after the question, clearAtUsersCommand), Alt+D
// runs its deletion, Alt+R its refreshing; help is the host window's, here taken without
// an action.
KeyCommands panelKeyCommands(QAbstractBasePanel *panel);
bool takePanelKey(QAbstractBasePanel *panel, QObject *watched, QEvent *event);
