#pragma once
// Keyboard policy of every window: Enter moves to the next field (or presses the
// focused button); Esc, Alt+D, Alt+R, F11 and Alt+F1 become command codes. While a
// pop-up is open (a list, a completer, a menu) Esc is left to it: it closes the pop-up
// and clears nothing. In the editor an item view has open on a cell, Esc and Enter are
// the editor's (they end the edit, dropping or keeping what was typed, as item views
// do); the other commands are the window's there too.
//
// installFilterRecursive puts a window's filter on every widget within it: those there
// now and those made in it later (a cell's editor, a field added to a form), so that
// the policy holds wherever the focus is. Widgets made later get the filters of every
// window and panel that holds them, in the order those installed theirs, as the widgets
// made before did; a window made within another (a dialog, a menu, a pop-up) gets none.
class QAbstractItemView;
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

// The editor an item view has open on its current cell, when `widget` is that editor or
// lies within it (and the view in `view` when asked); null otherwise. (The program's views
// keep no widgets in their cells for good, which would count as well.)
QWidget *openCellEditor(QWidget *widget, QAbstractItemView **view = nullptr);
// Ends the editing of the cell whose open editor holds `widget` as leaving the cell does:
// what the editor holds is written to the cell and the editor closed, the focus going
// back to the view. False when no open cell editor holds it.
bool finishCellEdit(QWidget *widget);
