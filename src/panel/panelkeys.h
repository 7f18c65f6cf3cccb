#pragma once
// The keyboard of a work panel: Esc clears the panel for a new record (moving the
// focus), Alt+D deletes, Alt+R refreshes (operateRefreshing, as the context menu's
// "Обновить"), and every other command of enterKeyFilter is taken without an action of
// its own (Enter has already moved on).
class QAbstractBasePanel;
class QEvent;
class QObject;

// True when the event was a command and has been taken; false passes it on.
bool takePanelKey(QAbstractBasePanel *panel, QObject *watched, QEvent *event);
