#pragma once
// The keyboard commands of a work-plan panel that filters its own inputs: Esc clears the
// panel, Alt+D deletes, the other commands of the shared key filter are consumed.
class QAbstractBasePanel;
class QEvent;
class QObject;

namespace PanelKeys {

// True when the event was one of the shared key filter's commands (and has been acted
// on); false for an event that the panel should pass on.
bool handle(QAbstractBasePanel *panel, QObject *watched, QEvent *event);

} // namespace PanelKeys
