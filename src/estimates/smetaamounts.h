#pragma once
// The amounts of an estimate as its tables show and compute them: decimal texts that
// the cells show with a comma and the database keeps with a point, and the product of
// the estimate, rounded to four places first and that result to two.
#include <QString>

namespace SmetaAmounts {

// a × b rounded half away from zero to 4 places, then to 2 (1 × 1.234951 gives 1.24).
QString product(const QString &a, const QString &b);
// The text with every "." turned into "," (the form of a filled cell).
QString shown(const QString &number);
// A typed or shown amount as the database takes it: "," becomes "." and blanks go
// ("1 234,5" gives "1234.5"); empty stays empty. `ok` is false when the text is no
// decimal number (the text is then returned unchanged).
QString stored(const QString &text, bool *ok = nullptr);
// The stored form as an SQL literal: NULL for an empty text, else the number between
// single quotes. `ok` as for stored; an empty text when it is false.
QString literal(const QString &text, bool *ok);

} // namespace SmetaAmounts
