#pragma once
// How a "Number" cell of a report shows its figure: by the number format of its style
// ("ss:Format" of the style's "NumberFormat"), in Russian, as a spreadsheet program set
// to Russian shows it: a decimal comma, a blank between thousands where the format
// groups them, the format's count of decimals ("#,##0.00": 126 801,20; "0.####": 2,5;
// "0": 12). The figure is rounded exactly on its decimal text, half away from zero.
//
// Understood: the digit placeholders 0, # and ?, the decimal point, the comma that groups
// thousands (and a trailing one that counts in thousands), per cent, an exponent
// ("0.00E+00"), texts in quotes or after "\", blanks "_x", currency symbols "[$₽-419]",
// up to three sections (positive; negative; zero) and Excel's named formats ("General",
// "General Number", "Fixed", "Standard", "Percent", "Scientific", "Currency"). A format
// of dates or times, the text format "@" and any format that is not understood show the
// figure in the general way: all its digits, a decimal comma, no blanks.
#include <QString>

namespace ReportNumberFormat {

// The text a cell holding the number text shows under the format. A text that is no
// number is returned as it stands.
QString displayText(const QString &number, const QString &format);

// The format as an XLSX file names it: the code of a named format ("Standard" is
// "#,##0.00"), a format code as it stands, and the empty text for the general format.
QString xlsxCode(const QString &format);

// The figure of a number text as a double, when the double gives the figure back (its 15
// significant digits are the figure's own): what a spreadsheet file holds as a number.
// False for a text that is no number or has more digits than a double keeps.
bool exactValue(const QString &number, double *value);
// The figure rounded (half away from zero, in its decimal text) to the 15 significant
// digits a double keeps, as a double: the value a spreadsheet file stores for a computed
// figure with more digits (a quotient). False for a text that is no number or whose whole
// part alone has more digits.
bool heldValue(const QString &number, double *value);

} // namespace ReportNumberFormat
