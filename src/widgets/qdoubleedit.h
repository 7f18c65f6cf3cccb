#pragma once

#include "qsellineedit.h"

// Decimal number field limited to a count of digits and decimals. It shows
// the number with the decimal point of the program's locale and exactly the set
// number of decimals; dbText gives the number with a full stop for SQL. The
// number stays a decimal text all the way (never a binary double), rounded half
// away from zero to the decimals.
//
// Whatever the locale, a comma and a full stop typed both mean the decimal point
// and blanks between the digits are thousands separators ("1 234,5"). Typing or
// pasting that would make the text no number is refused whole with a message beside the
// field. A figure the field cannot hold (beyond its range, more decimals than it keeps)
// stays in the field as typed, never cut: a note beside the field tells it at once, and
// leaving the field is refused with a message that names the typed figure and the range;
// the field keeps the text and the focus for a correction, as it does for a text that is
// no number. A field emptied by the user reads as zero and announces the end of its edit
// (editingFinished) as a changed number does.
//
// A figure read from the database may carry more decimals than the field shows of its own
// (an hour price of four places written by another program into a field of kopecks): given
// through showStored, it is shown and kept whole, up to the decimals of the column it is
// stored in (setStoredDecimals), so that dbText gives it back as stored and what is computed
// from it uses it whole. The user may type such a figure back as the field showed it, with
// as many decimals; a figure the program computes or puts in otherwise, and the field
// cleared, take the field's own decimals again.
//
// The field is never narrower than the number it holds needs to be drawn whole: its least
// width follows its text (measured again only when the text, the font or the style
// changes), and a least or greatest width the form gives it yields to the number, so
// that a layout short of room cannot squeeze it to the end of its number.
class QDoubleEdit : public QSelLineEdit
{
    Q_OBJECT
public:
    QDoubleEdit(int digits, int decimals, QWidget *parent = nullptr);

    void setPrecision(int digits, int decimals);
    QString dbText() const;

    // The character limit of the field counts the digits of the number only: the sign, the
    // decimal point and the blanks between groups of thousands take no room of them. It
    // never narrows the field below its own digits, so that every figure of the range the
    // field states fits. The line edit's own limit, which would cut a paste before anything
    // looks at it, stays lifted (a limit given to it through a QLineEdit pointer is taken
    // over at the next event), and a text the program sets is never cut.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
    // The length of a text as the limit counts it: its digits.
    static int numberLength(const QString &text);
    // Whether a text the user makes is short enough: within the limit and the field's
    // digits, or no longer than the number the program showed in the field last.
    bool fitsLength(const QString &text) const;

    int digits() const { return m_digits; }
    int decimals() const { return m_decimals; }
    // The decimals of the column the field's figure is stored in; a stored figure given
    // through showStored keeps as many of its own (the field's decimals until set).
    void setStoredDecimals(int decimals) { m_storedDecimals = decimals; }
    int storedDecimals() const { return qMax(m_storedDecimals, m_decimals); }
    // The decimals a figure of the field may have: the field's own, or those of the stored
    // figure it was given last.
    int acceptedDecimals() const { return qMax(m_decimals, m_heldDecimals); }
    // Shows a figure as stored (a decimal text with ".", its decimals up to storedDecimals()),
    // taken as the unchanged text; an empty one clears the field.
    void showStored(const QString &value);
    // A number the program shows (setText) with its own decimals instead of the field's:
    // the zeros at the end of its fraction dropped, yet at least `least` decimals (kopecks
    // for money) where the field has them. What the field gives (dbText) and takes stays
    // as its decimals say. -1 (the default): the field's decimals exactly.
    void setLeastShownDecimals(int least) { m_leastShownDecimals = least; }
    // The largest allowed magnitude written with a full stop, e.g. "999999.99".
    QString largestMagnitudeText() const;
    // The same as the user reads it, e.g. "999 999,99".
    QString shownLargestMagnitude() const;
    // The message shown for a number outside the range, e.g. "Введите число в диапазоне от
    // -999 999,99 до 999 999,99".
    QString rangeMessage() const;
    // The message shown for a text that is no number, e.g. "«abc» — не число. Введите
    // число в диапазоне от -999,99 до 999,99".
    QString notANumberMessage(const QString &text) const;
    // The message shown for a number longer than the character limit.
    QString lengthMessage() const;
    // The message that refuses a typed figure the field cannot hold, naming the figure as
    // typed and the range, e.g. "«1 234 567» не помещается в поле. Введите число в
    // диапазоне от -999 999,9999 до 999 999,9999"; empty for a number of the field.
    QString figureRefusal(const QString &typed) const;

public slots:
    // Shows a figure the program computed or chose, with the field's decimals.
    void setText(QString str);
    void clear();

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The text read as a number (0 when it is none) and rounded to the decimals accepted,
    // with "." as the point.
    QString roundedText(const QString &text) const;
    // Shows a number as the field shows it (its decimals accepted, the least shown ones).
    void showNumber(const QString &str);
    // Tells beside the field why the last key or paste was refused.
    void explainRefusedInput();
    // Tells beside the field at once that the figure typed is one it cannot hold.
    void explainTypedFigure(const QString &text);
    void showNote(const QString &message);
    // Why the field cannot be left with `typed` (no number, a figure it cannot hold); empty
    // where it can.
    QString leavingRefusal(const QString &typed) const;
    void refuseLeaving(QFocusEvent *event, const QString &message);
    // The least and greatest widths of the field: the form's, widened to what its number
    // needs.
    void keepNumberWhole();

    int m_digits = 0;
    int m_decimals = 0;
    int m_leastShownDecimals = -1;
    int m_storedDecimals = 0;
    // The decimals of the stored figure shown last, beyond the field's own (0: none).
    int m_heldDecimals = 0;
    int m_maxLength;
    // A note on a typed figure the field cannot hold stands beside the field.
    bool m_figureNoteShown = false;
    // The length (as the limit counts it) of the number the program showed last; none once
    // the field is empty.
    int m_shownLength = 0;
    // The least and greatest widths the form gave the field, and those it was given to hold
    // its number (-1 before the first).
    int m_formMinimum = 0;
    int m_formMaximum = QWIDGETSIZE_MAX;
    int m_keptMinimum = -1;
    int m_keptMaximum = -1;
};
