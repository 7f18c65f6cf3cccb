#pragma once
// A line edit without the keyboard focus shows the beginning of a text longer than it,
// never its end. QLineEdit puts its cursor after the last character whenever a text is
// set (also the text of an editable combo box's item) and scrolls the text so that the
// cursor stays in view: a name shows as "…ова Мария Андреевна", a phone as "7-01". Here
// the cursor of such a field goes back to the start of its text whenever it moves while
// the field has no focus, and when the user leaves the field. A field with the focus
// follows its cursor as before; a selection made in a field without the focus (all of
// its text selected before its window is shown) stays. A field left for a pop-up or for
// another window keeps its cursor too: it gets the focus back as it was.
class QApplication;

// For every line edit of the application from now on; a second call changes nothing.
void showLineTextBeginnings(QApplication &application);
