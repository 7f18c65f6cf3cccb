#pragma once
// Whether the user typed into an input is known where it is typed: the signals that only the
// user's edits give (a line edit's textEdited, a combo's activated or its choice made from its
// list or keys, a check mark's clicked, a text edit's own edits, a date picked from the
// calendar, an address chosen in its dialog, a spin box stepped by its keys, wheel or arrows)
// mark the input; the program's setText, setPlainText, setCurrentIndex, setChecked or setValue
// never do.
// Loading, saving, deleting and clearing a form unmark its inputs (forget), so that the
// program proposes a value only into an input not marked, and a form holds typed input exactly
// where an input is marked.
//
// A line edit marked is modified (isModified()) as well, and unmarked is not.
#include <functional>

class QLineEdit;
class QObject;
class QWidget;

namespace TypedInput {

// Connects the user's edit signals of `input` (a line edit, combo, check mark or radio button,
// text edit, spin box) to its mark; done once per input.
void watch(QWidget *input);
// Marks `input` as typed into by the user (a custom widget's own road: a calendar's date, a
// dialog's choice).
void mark(QWidget *input);
// Whether the user typed into `input` or an input within it since it was last unmarked.
bool typedInto(const QWidget *input);
// Unmarks `input` and every input within it.
void forget(QWidget *input);

// The one signal a calculator recomputes from: `changed` runs when the user leaves `field`
// (Tab, Enter, a click elsewhere) after typing into it since it was entered or since the
// last run (and since the field was last unmarked). The focus passing through the field,
// and the program's setText or clear, run nothing. The field is watched. Each call makes a
// connection of its own that ends with `receiver`; what the figure typed means (typed back
// to the stored one) is for `changed` to weigh.
void onTypedChange(QLineEdit *field, QObject *receiver, const std::function<void()> &changed);

} // namespace TypedInput
