#pragma once
// A message box of the window the user works in: the window of the widget that has
// something to say is the box's parent, so that the box is modal to that window and stays
// above it (a box without a parent can fall behind the window it blocks, or open where the
// window is not). The box is made on the heap and freed when it closes, never twice. A
// window that the program closes and frees while the box waits ends the wait, unanswered;
// it is freed once the wait is over, so that the code that showed the box (and the
// toolkit's code around it) meets its widgets still there.
#include <QMessageBox>

class QString;
class QWidget;

namespace WindowMessage {

// Shows the box over `widget`'s window and waits for its answer; NoButton when the window
// was closed and freed before the box was answered (the window is then freed soon after).
QMessageBox::StandardButton show(QWidget *widget, QMessageBox::Icon icon, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok);

inline QMessageBox::StandardButton critical(QWidget *widget, const QString &title, const QString &text)
{
    return show(widget, QMessageBox::Critical, title, text);
}

} // namespace WindowMessage
