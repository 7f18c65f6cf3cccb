#pragma once
// The widths a line edit needs for its text, as QLineEdit lays its text out in its own
// font and style: whole, or from its beginning.
#include <QString>

class QLineEdit;

// The width of a line edit that draws the text whole where its alignment puts it, as
// QLineEdit lays its text out: the text's natural width and the cursor with room for the
// font's largest overhangs on either side (short of that QLineEdit takes the text as too
// wide and scrolls it by its cursor, which hides the beginning of a number), the 2 px it
// keeps on either side, the text margins, and what the style and the contents margins
// keep around them.
int lineEditWholeTextWidth(const QLineEdit *edit, const QString &text);
// The width of a line edit that draws `beginning`, the beginning of a longer text, whole
// where it shows its text from the beginning (as a field without the focus does): the
// characters of the beginning with the overhangs of its first and last, and what the edit
// keeps around its text as above.
int lineEditBeginningWidth(const QLineEdit *edit, const QString &beginning);
