#pragma once
// A text field takes no more characters (code points: an emoji is one) than its database
// column stores, and never cuts
// what the user types or pastes without a word: a key that would make the text longer is
// refused, and so is a paste or a drop that would, whole (the field keeps its text), each
// with a note beside the field that names the limit. A text the program puts in is shown
// as it stands. A field that judges its text itself (a validator: digits only, a time)
// keeps its judge and gets the limit beside it; a number field (QDoubleEdit) counts its
// digits itself. No field is limited by the line edit's own maximum length, which cuts a
// paste and counts an emoji as two.
class QLineEdit;
class QPlainTextEdit;
class QString;
class QTextDocument;
class QTextEdit;
class QWidget;

namespace TextLimits {

// The note beside a field that refused an input for its limit.
QString limitMessage(int length);

// The field takes at most `length` characters (0: any number).
void limit(QLineEdit *edit, int length);
void limit(QPlainTextEdit *edit, int length);
void limit(QTextEdit *edit, int length);

// The field (a line edit, an editable combo box's text field, a plain or rich text edit)
// takes at most what the column of the table holds (textcolumnlength.h), and no more than
// `most` when that is given; where the column holds any length, `most` alone (nothing
// changes without it). Returns the limit (0 for none).
int limitToColumn(QWidget *field, const QString &table, const QString &column, int most = 0);

// The characters the field's column holds, as a limit above gave it (0: none known). The
// saves check each field's text against it (checkStorableTexts in guifunctions.h).
int columnLength(const QWidget *field);

// The text of a multi-line field as the user typed or pasted it: a no-break space stays a
// no-break space and a line separator (U+2028) a line separator (toPlainText makes spaces
// and line breaks of them); the breaks between the field's paragraphs are line breaks
// ("\n"), as setPlainText reads them back.
QString typedText(const QTextDocument *document);
QString typedText(const QPlainTextEdit *edit);
QString typedText(const QTextEdit *edit);

} // namespace TextLimits
