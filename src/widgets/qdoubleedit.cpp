#include "qdoubleedit.h"

#include "decimaltext.h"
#include "realtext.h"
#include "shownnumbers.h"
#include "textfitwidths.h"
#include "windowmessage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

namespace {

// Blanks a user or a locale puts between groups of thousands: the space, the no-break
// space and the narrow and thin spaces.
bool isGroupBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == 0x00A0 || u == 0x202F || u == 0x2009;
}

enum class NumberInput { Partial, Number, NoNumber, TooManyDecimals, BeyondRange, TooLong };

// The line edit's own limit when nobody sets one; the field keeps it, whatever limit it is
// given, so that the toolkit never cuts a text.
const int unlimitedLength = 32767;

// What a typed text is: a number within the field, a start of one ("", "-", ","), a
// number with more decimals or a larger magnitude than the field takes, or no number.
// A comma and a full stop both are the decimal point (one of them, once); blanks are
// thousands separators. The range is decided on the decimal digits as typed, since a
// binary double of the largest magnitude of a wide field (17 digits) rounds up to the
// next power of ten.
NumberInput judgeNumberInput(const QString &text, int decimals, const QString &largest)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (!isGroupBlank(c))
            compact += c;
    }
    int start = 0;
    if (compact.startsWith(QLatin1Char('-')) || compact.startsWith(QLatin1Char('+')))
        start = 1;
    int digitCount = 0;
    int fractionDigits = 0;
    int point = -1;
    for (int i = start; i < compact.size(); ++i) {
        const QChar c = compact.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digitCount;
            if (point >= 0)
                ++fractionDigits;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && point < 0) {
            point = i;
        } else {
            return NumberInput::NoNumber;
        }
    }
    if (digitCount == 0)
        return NumberInput::Partial;
    if (fractionDigits > decimals)
        return NumberInput::TooManyDecimals;
    QString magnitude = compact.mid(start);
    magnitude.replace(QLatin1Char(','), QLatin1Char('.'));
    if (magnitude.startsWith(QLatin1Char('.')))
        magnitude.prepend(QLatin1Char('0'));
    if (magnitude.endsWith(QLatin1Char('.')))
        magnitude.chop(1);
    if (compareNumbers(magnitude, QStringLiteral(">"), largest))
        return NumberInput::BeyondRange;
    return NumberInput::Number;
}

// What the user's text is for the field: judgeNumberInput, and a number (or the start of
// one) longer than the field's limit is too long.
NumberInput judgeInput(const QDoubleEdit *edit, const QString &text)
{
    const NumberInput judged = judgeNumberInput(text, edit->acceptedDecimals(), edit->largestMagnitudeText());
    if ((judged == NumberInput::Number || judged == NumberInput::Partial) && !edit->fitsLength(text))
        return NumberInput::TooLong;
    return judged;
}

bool isLineControl(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Lets through what is a number or may still become one, in any locale: a figure the
// field cannot hold stays as typed (it is refused when the field is left). A key or a
// paste that would make the text no number is taken back whole.
class NumberInputValidator : public QValidator
{
public:
    explicit NumberInputValidator(QDoubleEdit *edit)
        : QValidator(edit)
        , edit(edit)
    {
    }

    State validate(QString &input, int &position) const override
    {
        // A number copied from a spreadsheet cell comes with its tab or line end: they are
        // dropped (nobody types them into a line).
        while (!input.isEmpty() && isLineControl(input.at(input.size() - 1))) {
            input.chop(1);
            position = qMin(position, input.size());
        }
        while (!input.isEmpty() && isLineControl(input.at(0))) {
            input.remove(0, 1);
            position = qMax(0, position - 1);
        }
        switch (judgeInput(edit, input)) {
        case NumberInput::Number:
            return Acceptable;
        case NumberInput::NoNumber:
            return Invalid;
        default:
            return Intermediate;
        }
    }

private:
    const QDoubleEdit *edit;
};

// Takes the mouse press that moved the focus out of a field refusing to be left, and its
// release while the button is still held: the click that tried to leave the field does
// nothing further (a button it was meant for is not clicked, "Ok" stores nothing). Only
// what reaches widgets is taken, and only the press delivered before the event loop runs
// again; the next click of the user is a click as any other.
class RefusedClickEater : public QObject
{
public:
    RefusedClickEater()
        : QObject(qApp)
        , releasePending(QGuiApplication::mouseButtons() != Qt::NoButton)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this]() {
            pressPhase = false;
            if (!pressTaken || !releasePending)
                deleteLater();
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!pressPhase) {
                // A new click: the release of the refused one went elsewhere.
                deleteLater();
                return false;
            }
            pressTaken = true;
            return true;
        case QEvent::MouseButtonRelease:
            if (!pressTaken || !releasePending)
                return false;
            releasePending = false;
            deleteLater();
            return true;
        default:
            return false;
        }
    }

private:
    bool pressPhase = true;
    bool pressTaken = false;
    bool releasePending;
};

// A number as the user or the program writes it, as a plain decimal text with "."
// as the point: a full stop and a comma both count as the point, blanks and the
// locale's group separator are dropped, an exponent is written out. An empty text for
// anything that is no number.
QString decimalOfText(const QString &text)
{
    const QString group = QLocale().groupSeparator();
    QString normalised;
    normalised.reserve(text.size());
    for (const QChar c : text) {
        if (!isGroupBlank(c))
            normalised += c;
    }
    if (group != QLatin1String(",") && group != QLatin1String("."))
        normalised.remove(group);
    bool readable = false;
    const QString plain = plainNumberText(normalised, &readable);
    return readable ? plain : QString();
}

} // namespace

QDoubleEdit::QDoubleEdit(int digits, int decimals, QWidget *parent)
    : QSelLineEdit(parent, 0)
    , m_maxLength(unlimitedLength)
{
    setPrecision(digits, decimals);
    setValidator(new NumberInputValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::inputRejected, this, &QDoubleEdit::explainRefusedInput);
    connect(this, &QLineEdit::textEdited, this, &QDoubleEdit::explainTypedFigure);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            m_shownLength = 0;
        keepNumberWhole();
    });
}

void QDoubleEdit::keepNumberWhole()
{
    const QString shown = displayText();
    // A figure the user typed that the field cannot hold is refused when the field is left:
    // the form is not widened for it.
    if (isModified()) {
        const NumberInput judged = judgeInput(this, shown);
        if (judged != NumberInput::Number && judged != NumberInput::Partial)
            return;
    }
    const int needed = shown.isEmpty() ? 0 : lineEditWholeTextWidth(this, shown);
    // A width set since the last keeping is the form's (or its style sheet's) own.
    if (minimumWidth() != m_keptMinimum)
        m_formMinimum = minimumWidth();
    if (maximumWidth() != m_keptMaximum)
        m_formMaximum = maximumWidth();
    m_keptMinimum = qMax(m_formMinimum, needed);
    m_keptMaximum = qMax(m_formMaximum, needed);
    if (minimumWidth() != m_keptMinimum)
        setMinimumWidth(m_keptMinimum);
    if (maximumWidth() != m_keptMaximum)
        setMaximumWidth(m_keptMaximum);
}

void QDoubleEdit::setMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    if (QLineEdit::maxLength() != unlimitedLength)
        QLineEdit::setMaxLength(unlimitedLength);
}

int QDoubleEdit::numberLength(const QString &text)
{
    int length = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++length;
    }
    return length;
}

bool QDoubleEdit::fitsLength(const QString &text) const
{
    return numberLength(text) <= qMax(qMax(m_maxLength, m_digits), m_shownLength);
}

bool QDoubleEdit::event(QEvent *event)
{
    // A limit given to the line edit itself (through a QLineEdit pointer) is taken over
    // before any input reaches the field.
    if (QLineEdit::maxLength() != unlimitedLength)
        setMaxLength(QLineEdit::maxLength());
    const bool handled = QSelLineEdit::event(event);
    // Another font or style measures the number anew; a style sheet polishes its widths in
    // before it tells the field.
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        keepNumberWhole();
        break;
    default:
        break;
    }
    return handled;
}

QString QDoubleEdit::largestMagnitudeText() const
{
    const QString integral = m_digits > m_decimals ? QString(m_digits - m_decimals, QLatin1Char('9'))
                                                   : QStringLiteral("0");
    if (m_decimals == 0)
        return integral;
    return QStringLiteral("%1.%2").arg(integral, QString(m_decimals, QLatin1Char('9')));
}

QString QDoubleEdit::shownLargestMagnitude() const
{
    return shownNumber(largestMagnitudeText(), m_decimals, true);
}

QString QDoubleEdit::rangeMessage() const
{
    return tr("Введите число в диапазоне от -%1 до %1").arg(shownLargestMagnitude());
}

QString QDoubleEdit::notANumberMessage(const QString &text) const
{
    return tr("«%1» — не число. %2").arg(text, rangeMessage());
}

QString QDoubleEdit::lengthMessage() const
{
    return tr("Число не помещается в поле. Наибольшее число цифр: %1").arg(qMax(m_maxLength, m_digits));
}

QString QDoubleEdit::figureRefusal(const QString &typed) const
{
    switch (judgeInput(this, typed)) {
    case NumberInput::TooManyDecimals:
        return acceptedDecimals() == 0 ? tr("«%1» — не целое число. %2").arg(typed, rangeMessage())
                                       : tr("«%1»: знаков после запятой не больше %2. %3")
                                             .arg(typed, QString::number(acceptedDecimals()), rangeMessage());
    case NumberInput::BeyondRange:
        return tr("«%1» не помещается в поле. %2").arg(typed, rangeMessage());
    case NumberInput::TooLong:
        return tr("«%1»: %2").arg(typed, lengthMessage());
    default:
        return QString();
    }
}

void QDoubleEdit::setPrecision(int digits, int decimals)
{
    // The validator reads the limits from the field at every change.
    m_decimals = qMax(0, decimals);
    m_digits = digits < m_decimals ? m_decimals + 1 : digits;
}

QString QDoubleEdit::roundedText(const QString &text) const
{
    // An unreadable text counts as 0; rounding is half away from zero, on the digits.
    return roundNumber(decimalOfText(text), acceptedDecimals());
}

void QDoubleEdit::setText(QString str)
{
    m_heldDecimals = 0;
    showNumber(str);
}

void QDoubleEdit::clear()
{
    m_heldDecimals = 0;
    QSelLineEdit::clear();
}

void QDoubleEdit::showStored(const QString &value)
{
    // The decimals the figure has (the zeros of a column's scale not counted), as many as
    // its column keeps.
    const QString plain = decimalOfText(value);
    m_heldDecimals = plain.isEmpty() ? 0 : qMin(fractionDigits(withoutTrailingZeros(plain)), storedDecimals());
    if (m_heldDecimals <= m_decimals)
        m_heldDecimals = 0;
    showNumber(value);
}

void QDoubleEdit::showNumber(const QString &str)
{
    QString shown;
    if (!str.isEmpty()) {
        shown = roundedText(str);
        if (m_leastShownDecimals >= 0)
            shown = formatDecimals(shown, qMin(m_leastShownDecimals, m_decimals), acceptedDecimals(), false);
        shown.replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    // The program's number is shown whole, also where it is longer than the limit.
    m_shownLength = numberLength(shown);
    QSelLineEdit::setText(shown);
}

QString QDoubleEdit::dbText() const
{
    const QString shown = text();
    if (shown.isEmpty())
        return QString();
    return roundedText(shown);
}

void QDoubleEdit::showNote(const QString &message)
{
    QToolTip::showText(mapToGlobal(QPoint(0, height())), message, this);
}

void QDoubleEdit::explainRefusedInput()
{
    // The field still holds the text the key or the paste would have made until it takes
    // the refused input back.
    const QString wanted = text();
    if (judgeInput(this, wanted) == NumberInput::NoNumber)
        showNote(notANumberMessage(wanted.trimmed()));
}

void QDoubleEdit::explainTypedFigure(const QString &text)
{
    const QString message = figureRefusal(text.trimmed());
    if (!message.isEmpty()) {
        showNote(message);
        m_figureNoteShown = true;
    } else if (m_figureNoteShown) {
        // Corrected: the note on the earlier figure no longer holds.
        QToolTip::hideText();
        m_figureNoteShown = false;
    }
}

QString QDoubleEdit::leavingRefusal(const QString &typed) const
{
    if (typed.isEmpty())
        return QString();
    const NumberInput judged = judgeInput(this, typed);
    if (judged == NumberInput::NoNumber)
        return notANumberMessage(typed);
    if (judged != NumberInput::Number && judged != NumberInput::Partial)
        return figureRefusal(typed.trimmed());
    return QString();
}

void QDoubleEdit::refuseLeaving(QFocusEvent *event, const QString &message)
{
    keepSavedTextAtFocusIn();
    // Another window (a message box over this one) takes the activation for a while: the
    // user comes back to the field as it is, and is told when leaving it.
    if (event->reason() == Qt::ActiveWindowFocusReason) {
        completeFocusOut(event);
        return;
    }
    if (refuseAfterStep(event, [this] { return leavingRefusal(text()); }))
        return;
    // Over the field's window, whose closing while the box waits takes the field along.
    const QPointer<QDoubleEdit> field(this);
    WindowMessage::critical(this, tr("Ошибка ввода"), message);
    if (!field)
        return;
    if (event->reason() == Qt::MouseFocusReason)
        new RefusedClickEater;
    event->ignore();
    takeFocusBack();
}

void QDoubleEdit::focusOutEvent(QFocusEvent *event)
{
    if (focusOutToOwnPopup(event))
        return;
    // Leaving hides the notes beside the field.
    m_figureNoteShown = false;
    const QString typed = text();
    if (typed.isEmpty()) {
        // An empty field reads as zero, yet the line edit announces the end of an edit only
        // for an acceptable number: a field the user emptied announces it here, so that what
        // is computed from the number follows the emptying as it follows any other edit.
        const bool emptied = !savedText().isEmpty();
        QSelLineEdit::focusOutEvent(event);
        if (emptied)
            emit editingFinished();
        return;
    }

    // A text that is no number, or a figure the field cannot hold, stays as it was typed,
    // for the user to correct.
    const QString refusal = leavingRefusal(typed);
    if (!refusal.isEmpty()) {
        refuseLeaving(event, refusal);
        return;
    }

    // Rewritten with its decimals; the rewriting alone is no change, and what the user typed
    // stays the user's (isModified).
    const QString unchanged = savedText();
    const bool usersText = isModified();
    showNumber(typed);
    setModified(usersText);
    setSavedText(unchanged);
    QSelLineEdit::focusOutEvent(event);
}
