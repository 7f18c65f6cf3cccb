#pragma once
// The amounts of an estimate as its tables show and compute them: decimal texts that
// the cells show in the Russian form of their column (a comma, the column's decimals,
// money grouped by thousands) and the database keeps with a point, and the product of
// the estimate, rounded to four places first and that result to two.
#include <QString>

namespace SmetaAmounts {

// a × b rounded half away from zero to 4 places, then to 2 (1 × 1.234951 gives 1.24).
QString product(const QString &a, const QString &b);
// How a column of figures shows them and what it takes: its decimals (a figure is shown
// with at least the fewer, rounded to the more; more typed are refused), thousands
// grouped or not, and the range of its figures: at most `integerDigits` digits before the
// comma (which also keeps a figure exact on SQLite, whose numbers hold 15 digits), below
// zero or not, zero or not.
struct Form
{
    int minDecimals;
    int maxDecimals;
    bool grouped;
    int integerDigits;
    bool negative;
    bool zero;
};

// Money: kopecks, thousands grouped (507 795,20).
extern const Form money;
// A work volume, above zero: up to four decimals (2,5; 12,1234).
extern const Form volume;
// A share of the wages (overhead, profit) as the coefficients keep it: 0,90; 1,234951.
extern const Form share;
// A quantity of material per unit of work as the norms keep it: 0,022; 1,464.
extern const Form quantity;

// The figure in the Russian form of its column: decimal comma, rounded half away from
// zero to the column's decimals ("137805.82" gives "137 805,82" as money). An empty text,
// or one that is no number, is returned as it stands.
QString shown(const QString &number, const Form &form);
// A typed figure in that form when it fits the column's decimals (nothing of it rounded
// away); otherwise the text as typed, which the saving refuses.
QString shownTyped(const QString &text, const Form &form);
// Why a typed or shown text cannot be stored in a column of this form ("" when it can,
// and for an empty text): no number, more decimals than the column takes, or outside its
// range, told in Russian with the range.
QString refusal(const QString &text, const Form &form);
// refusal() of the text; when it is empty, *literalText is the text's literal() (read once
// for both).
QString checkedLiteral(const QString &text, const Form &form, QString *literalText);
// A typed or shown amount as the database takes it: "," becomes "." and blanks go
// ("1 234,5" gives "1234.5"); empty stays empty. `ok` is false when the text is no
// decimal number (the text is then returned unchanged).
QString stored(const QString &text, bool *ok = nullptr);
// The stored form as an SQL literal: NULL for an empty text, else the number between
// single quotes. `ok` as for stored; an empty text when it is false.
QString literal(const QString &text, bool *ok);

} // namespace SmetaAmounts
