#pragma once
// Keyboard policy of every window: Enter moves to the next field (or presses the
// focused button); Esc, Alt+D, Alt+R, F11 and Alt+F1 become command codes. While a
// pop-up is open (a list, a completer, a menu) Esc is left to it: it closes the pop-up
// and clears nothing.
class QEvent;
class QObject;
class QWidget;

enum KeyFilterCode {
    KeyNotHandled = 0,
    KeyHandled = 1,
    KeyClear = 2,
    KeyDelete = 3,
    KeyRefresh = 4,
    KeyHelp = 5
};

int enterKeyFilter(QObject *watched, QEvent *event);
void installFilterRecursive(QObject *filter, QWidget *root);
