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
// pasting that would make the text no number, a number beyond the field or a number
// longer than the field's character limit is refused whole with a message beside the
// field; a field left holding a text that is no number keeps the text and the focus
// and says so. A field emptied by the user reads as zero and announces the end of
// its edit (editingFinished) as a changed number does.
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

    // The character limit of the field counts the number, not its text: the sign, the
    // digits and the decimal point; the blanks between groups of thousands do not count.
    // The line edit's own limit, which would cut a paste before anything looks at it,
    // stays lifted (a limit given to it through a QLineEdit pointer is taken over at the
    // next event), and a text the program sets is never cut. A text already longer than
    // the limit (a computed value) may be edited but not made longer.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
    // The length of a text as the limit counts it.
    static int numberLength(const QString &text);
    // Whether a text the user makes is short enough: within the limit, or no longer than
    // the number the program showed in the field last.
    bool fitsLength(const QString &text) const;

    int digits() const { return m_digits; }
    int decimals() const { return m_decimals; }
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

public slots:
    void setText(QString str);

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The text read as a number (0 when it is none) and rounded to the decimals,
    // with "." as the point.
    QString roundedText(const QString &text) const;
    // Tells beside the field why the last key or paste was refused.
    void explainRefusedInput();
    void refuseLeaving(QFocusEvent *event, const QString &message);
    // The least and greatest widths of the field: the form's, widened to what its number
    // needs.
    void keepNumberWhole();

    int m_digits = 0;
    int m_decimals = 0;
    int m_leastShownDecimals = -1;
    int m_maxLength;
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
