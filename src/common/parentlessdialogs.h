#pragma once
// A dialog opened without a parent (a message box of a check, a question for a text, an
// error report) belongs to the window the user works in when it appears: the window
// system is told so and keeps it above that window, as it keeps a dialog with a parent
// above its parent's window. Without it a click on the main window would put the main
// window over the dialog that blocks it.
class QApplication;

// For every dialog the application shows from now on; a second call changes nothing.
void keepParentlessDialogsAboveTheirWindow(QApplication &application);
