#include "qdoubleedit.h"

#include "decimaltext.h"
#include "realtext.h"

#include <QDoubleValidator>
#include <QFocusEvent>
#include <QLocale>
#include <QMessageBox>

namespace {

// Refuses every readable number beyond the range, as well as texts that are no
// number at all: the toolkit's own validator calls an out-of-range number merely
// intermediate, which would let it pass when the field is left. The base validator
// only shapes the typing (digits, decimals, no exponent); the range is decided on the
// decimal digits as typed, since a binary double of the largest magnitude of a wide
// field (17 digits) rounds up to the next power of ten.
class RangeValidator : public QDoubleValidator
{
public:
    RangeValidator(const QString &largest, int decimals, QObject *parent)
        : QDoubleValidator(-QLocale::c().toDouble(largest), QLocale::c().toDouble(largest), decimals, parent)
        , largest(largest)
    {
        setNotation(QDoubleValidator::StandardNotation);
    }

    State validate(QString &input, int &pos) const override
    {
        const State state = QDoubleValidator::validate(input, pos);
        if (state == Invalid || beyondLargest(input))
            return Invalid;
        return state;
    }

private:
    bool beyondLargest(const QString &input) const
    {
        QString digits = input.trimmed();
        digits.remove(locale().groupSeparator());
        digits.replace(locale().decimalPoint(), QLatin1String("."));
        if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
            digits.remove(0, 1);
        return compareNumbers(digits, QStringLiteral(">"), largest);
    }

    QString largest;
};

// A number as the user or the program writes it, as a plain decimal text with "."
// as the point: a full stop and the system locale's decimal point both count as the
// point, the locale's group separators and blanks are dropped, an exponent is
// written out. An empty text for anything that is no number.
QString decimalOfText(const QString &text)
{
    const QLocale system = QLocale::system();
    const QString point = system.decimalPoint();
    QString normalised = text;
    normalised.replace(QLatin1Char('.'), point);
    if (system.groupSeparator() != point)
        normalised.remove(system.groupSeparator());
    normalised.replace(point, QLatin1String("."));
    bool readable = false;
    const QString plain = plainNumberText(normalised, &readable);
    return readable ? plain : QString();
}

} // namespace

QDoubleEdit::QDoubleEdit(int digits, int decimals, QWidget *parent)
    : QSelLineEdit(parent, 0)
{
    setPrecision(digits, decimals);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString QDoubleEdit::largestMagnitudeText() const
{
    const QString integral = m_digits > m_decimals ? QString(m_digits - m_decimals, QLatin1Char('9'))
                                                   : QStringLiteral("0");
    if (m_decimals == 0)
        return integral;
    return QStringLiteral("%1.%2").arg(integral, QString(m_decimals, QLatin1Char('9')));
}

QString QDoubleEdit::rangeMessage() const
{
    return tr("Введите число в диапазоне от -%1 до %1").arg(largestMagnitudeText());
}

void QDoubleEdit::setPrecision(int digits, int decimals)
{
    m_decimals = qMax(0, decimals);
    m_digits = digits < m_decimals ? m_decimals + 1 : digits;

    auto *validator = new RangeValidator(largestMagnitudeText(), m_decimals, this);
    setValidator(validator);
    delete m_validator;
    m_validator = validator;
}

QString QDoubleEdit::roundedText(const QString &text) const
{
    // An unreadable text counts as 0; rounding is half away from zero, on the digits.
    return roundNumber(decimalOfText(text), m_decimals);
}

void QDoubleEdit::setText(QString str)
{
    if (str.isEmpty()) {
        QSelLineEdit::setText(str);
        return;
    }
    QString shown = roundedText(str);
    shown.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    QSelLineEdit::setText(shown);
}

QString QDoubleEdit::dbText() const
{
    const QString shown = text();
    if (shown.isEmpty())
        return QString();
    return roundedText(shown);
}

void QDoubleEdit::focusOutEvent(QFocusEvent *event)
{
    if (focusOutToOwnPopup(event))
        return;
    const QString typed = text();
    const QString unchanged = savedText();
    setText(typed);
    setSavedText(unchanged);

    if (typed.isEmpty()) {
        QSelLineEdit::focusOutEvent(event);
        return;
    }

    QString judged = typed;
    int position = 0;
    if (m_validator->validate(judged, position) != QValidator::Invalid) {
        QSelLineEdit::focusOutEvent(event);
        return;
    }

    QMessageBox::critical(nullptr, tr("Ошибка ввода"), rangeMessage(), QMessageBox::Ok);
    event->ignore();
    setFocus();
}
