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
// mouse or a drag works in a field, also in one that takes no focus: a click, a double
// click on a word, a selection dragged over the text and a text dropped onto it leave the
// cursor where the mouse placed it. A selection made in a field the user is not working in
// (all of its text selected before its window is shown) stays. A field left for a pop-up
// or for another window keeps its cursor: it gets the focus back as it was. A name chosen
// from an editable combo box's list replaces its text whole, so it shows from its
// beginning also in the combo box the user is in.
class QApplication;

// For every line edit of the application from now on; a second call changes nothing.
void showLineTextBeginnings(QApplication &application);
