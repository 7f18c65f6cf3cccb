#pragma once

#include "qsellineedit.h"

class QValidator;

// Decimal number field limited to a count of digits and decimals. It shows
// the number with the decimal point of the program's locale and exactly the set
// number of decimals; dbText gives the number with a full stop for SQL. The
// number stays a decimal text all the way (never a binary double), rounded half
// away from zero to the decimals.
//
// Whatever the locale, a comma and a full stop typed both mean the decimal point
// and blanks between the digits are thousands separators ("1 234,5"). Typing that
// would make the text no number, or a number beyond the field, is refused with a
// message beside the field; a field left holding a text that is no number keeps
// the text and the focus and says so.
class QDoubleEdit : public QSelLineEdit
{
    Q_OBJECT
public:
    QDoubleEdit(int digits, int decimals, QWidget *parent = nullptr);

    void setPrecision(int digits, int decimals);
    QString dbText() const;

    int digits() const { return m_digits; }
    int decimals() const { return m_decimals; }
    // The largest allowed magnitude written with a full stop, e.g. "999.99".
    QString largestMagnitudeText() const;
    // The message shown for a number outside the range.
    QString rangeMessage() const;
    // The message shown for a text that is no number, e.g. "«abc» — не число. Введите
    // число в диапазоне от -999.99 до 999.99".
    QString notANumberMessage(const QString &text) const;

public slots:
    void setText(QString str);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The text read as a number (0 when it is none) and rounded to the decimals,
    // with "." as the point.
    QString roundedText(const QString &text) const;
    // Tells beside the field why the last key or paste was refused.
    void explainRefusedInput();
    void refuseLeaving(QFocusEvent *event, const QString &message);

    int m_digits = 0;
    int m_decimals = 0;
    QValidator *m_validator = nullptr;
};
