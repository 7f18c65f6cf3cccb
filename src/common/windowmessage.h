#pragma once
// The one way the program shows a message box: over the window of the widget that has
// something to say, that window being the box's parent, so that the box is modal to that
// window and stays above it (a box without a parent can fall behind the window it blocks,
// or open where the window is not). Code that has no widget at hand (a print, a report's
// data) gives none: its box belongs to the window the user works in, the active one.
//
// The box is made on the heap and freed when it closes, never twice. A window that the
// program closes and frees while the box waits ends the wait, unanswered; it is freed once
// the wait is over, so that the code that showed the box (and the toolkit's code around
// it) meets its widgets still there. Esc closes a box with its escape button: Ok where
// Ok is its only button, «Нет» of a question.
#include <QMessageBox>

class QString;
class QWidget;

namespace WindowMessage {

// The window a box about `widget` belongs to: the widget's window (for a pop-up, the window
// it drops from), or without a widget the window the user works in (none when no plain
// window or dialog of the program is active).
QWidget *windowOf(QWidget *widget);

// Shows the box over `widget`'s window and waits for its answer; NoButton when the window
// was closed and freed before the box was answered (the window is then freed soon after).
QMessageBox::StandardButton show(QWidget *widget, QMessageBox::Icon icon, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A box of `widget`'s window made on the heap, for the caller to give its own button texts
// or details before exec() shows it.
QMessageBox *make(QWidget *widget, QMessageBox::Icon icon, const QString &title, const QString &text,
                  QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// Shows a box that make() gave, over its window as above, and frees it once answered.
QMessageBox::StandardButton exec(QMessageBox *box);

inline QMessageBox::StandardButton critical(QWidget *widget, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    return show(widget, QMessageBox::Critical, title, text, buttons, defaultButton);
}

inline QMessageBox::StandardButton warning(QWidget *widget, const QString &title, const QString &text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    return show(widget, QMessageBox::Warning, title, text, buttons, defaultButton);
}

inline QMessageBox::StandardButton information(QWidget *widget, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    return show(widget, QMessageBox::Information, title, text, buttons, defaultButton);
}

// A question of the program: «Да» and «Нет», «Нет» chosen beforehand (Enter and Esc alike
// keep things as they are).
inline QMessageBox::StandardButton question(QWidget *widget, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::No)
{
    return show(widget, QMessageBox::Question, title, text, buttons, defaultButton);
}

} // namespace WindowMessage
