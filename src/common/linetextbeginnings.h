#pragma once
// A line edit the user is not working in shows the beginning of a text longer than it,
// never its end. QLineEdit puts its cursor after the last character whenever a text is
// set (also the text of an editable combo box's item) and scrolls the text so that the
// cursor stays in view: a name shows as "…ова Мария Андреевна", a phone as "7-01". Here
// the cursor of such a field goes back to the start of its text whenever it moves, and
// when the user leaves the field.
//
// The user works in a field while it has the keyboard focus, and also while it is the
// field its window gives the focus to (the window is not active yet or for a while, or is
// not shown yet): typed text goes where the cursor stands. Nor does the rule act while the
// mouse, a drag or a key works in a field, also in one that takes no focus: a click, a
// double click on a word, a selection dragged over the text and a text dropped onto it
// leave the cursor where the mouse placed it. A selection made in a field the user is not
// working in (all of its text selected before its window is shown) stays. A field left
// for a pop-up or for another window keeps its cursor: it gets the focus back as it was.
//
// Coming into a field with a key (Tab, Shift+Tab), the user finds its whole text selected,
// so that typing replaces it; a text longer than the field shows its beginning then, the
// cursor at its start, in a line edit as in the text field of an editable combo box.
//
// A text put into the field the user works in by the program (a record loaded, a name
// chosen from an editable combo box's list) is no text of the user's: a text that fits
// the field keeps the cursor after it, so that what the user types follows it; a longer
// one shows its beginning, selected whole, so that typing replaces it and never lands in
// front of it. Narrowed later by its layout, such a field keeps to that: a text that no
// longer fits shows its beginning, selected whole.
class QApplication;
class QLineEdit;

// For every line edit of the application from now on; a second call changes nothing.
void showLineTextBeginnings(QApplication &application);

// Selects the whole text of the edit so that typing replaces it: a text longer than the
// edit with the cursor at its start, so that its beginning shows, any other at its end.
void selectWholeText(QLineEdit *edit);

// Selects the whole text of the edit without scrolling what it shows (for a click that
// selects the whole text: a double click that follows it takes the word under the
// pointer): the cursor at the start of the text when its beginning is in view and its end
// is not, at its end otherwise.
void selectWholeTextInView(QLineEdit *edit);
