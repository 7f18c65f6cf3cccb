#pragma once
// The keys of the windows (Alt+R, Alt+D, F11 and Alt+F1, in either keyboard layout) in a
// question of one text field asked over a window: they type no letter into the answer, and
// do nothing there (the question has nothing to read anew or delete). Esc and Enter stay
// the question's own: they cancel it and accept it.
class QInputDialog;

void keepWindowKeysOutOf(QInputDialog *question);
