#pragma once

#include "qsellineedit.h"

class QDoubleValidator;

// Decimal number field limited to a count of digits and decimals. It shows
// the number with the system locale's decimal point and exactly the set
// number of decimals; dbText gives the number with a full stop for SQL. The
// number stays a decimal text all the way (never a binary double), rounded half
// away from zero to the decimals.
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

public slots:
    void setText(QString str);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The text read as a number (0 when it is none) and rounded to the decimals,
    // with "." as the point.
    QString roundedText(const QString &text) const;

    int m_digits = 0;
    int m_decimals = 0;
    QDoubleValidator *m_validator = nullptr;
};
