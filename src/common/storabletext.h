#pragma once
// What a text typed or pasted may be when it is stored: every character whole (no half of
// a surrogate pair, which neither database can store as it stands: SQLite would read the
// next unit of the statement as its other half, PostgreSQL would store «?»), no NUL (no
// column stores it), and no more characters than its column holds. Characters are counted
// as the user sees them (code points): an emoji is one character, though two UTF-16 units.
#include <QString>

namespace StorableText {

// The number of characters (code points) of the text; a half surrogate counts as one.
int characters(const QString &text);

// True when the text holds only whole characters and no NUL.
bool isWhole(const QString &text);

// Why the text cannot be stored in the field `caption` whose column holds `length`
// characters (0: any number), the field named by its caption whatever the fault (a NUL,
// half a character, a length); empty when it can. The text is never changed: it is stored as
// it stands or refused whole.
QString refusal(const QString &caption, const QString &text, int length);

// What keeps the text from being stored whole in a column of `length` characters (0: any
// number), in words that follow the name of the value ("единица измерения: 315 знаков, а
// помещается не более 250"): a NUL, half a character, more characters than the column
// holds. Empty when nothing does. For texts no user typed into a field (a document read).
QString fault(const QString &text, int length);

} // namespace StorableText
