#include "smetaamounts.h"

#include "columnfigures.h"
#include "decimaltext.h"
#include "shownnumbers.h"

#include <QCoreApplication>

namespace SmetaAmounts {

QString product(const QString &a, const QString &b)
{
    return roundNumber(multiplyNumbers(a, b, 4), 2);
}

const Form money{2, 2, true, 12, true, true};
const Form volume{0, 4, false, 8, false, false};
const Form share{2, 6, false, 4, false, true};
const Form quantity{0, 7, false, 8, false, true};

namespace {

// A plain decimal text ("-0123.4500", as stored() gives one) in its parts: the sign, the
// integer digits without leading zeros and the fraction without trailing zeros. False
// for anything else.
struct Parts
{
    bool minus = false;
    QStringRef integer;
    QStringRef fraction;
    bool isZero() const { return integer.isEmpty() && fraction.isEmpty(); }
};

bool split(const QString &number, Parts *parts)
{
    const int size = number.size();
    int i = 0;
    if (i < size && number.at(i) == QLatin1Char('-')) {
        parts->minus = true;
        ++i;
    }
    const int integerStart = i;
    while (i < size && number.at(i).isDigit() && number.at(i).unicode() < 128)
        ++i;
    const int integerEnd = i;
    int fractionStart = i;
    int fractionEnd = i;
    if (i < size && number.at(i) == QLatin1Char('.')) {
        fractionStart = ++i;
        while (i < size && number.at(i).isDigit() && number.at(i).unicode() < 128)
            ++i;
        fractionEnd = i;
    }
    if (i != size || (integerEnd == integerStart && fractionEnd == fractionStart))
        return false;
    int first = integerStart;
    while (first < integerEnd && number.at(first) == QLatin1Char('0'))
        ++first;
    int last = fractionEnd;
    while (last > fractionStart && number.at(last - 1) == QLatin1Char('0'))
        --last;
    parts->integer = number.midRef(first, integerEnd - first);
    parts->fraction = number.midRef(fractionStart, last - fractionStart);
    return true;
}

// The figure laid out in the form, when nothing needs rounding.
QString laidOut(const Parts &parts, const Form &form)
{
    const int digits = qMax(1, parts.integer.size());
    const int decimals = qMax(form.minDecimals, parts.fraction.size());
    QString text(1 + digits + digits / 3 + (decimals > 0 ? 1 + decimals : 0), Qt::Uninitialized);
    QChar *out = text.data();
    if (parts.minus && !parts.isZero())
        *out++ = QLatin1Char('-');
    if (parts.integer.isEmpty())
        *out++ = QLatin1Char('0');
    for (int i = 0; i < parts.integer.size(); ++i) {
        if (form.grouped && i > 0 && (parts.integer.size() - i) % 3 == 0)
            *out++ = QLatin1Char(' ');
        *out++ = parts.integer.at(i);
    }
    if (decimals > 0) {
        *out++ = QLatin1Char(',');
        for (int i = 0; i < decimals; ++i)
            *out++ = i < parts.fraction.size() ? parts.fraction.at(i) : QLatin1Char('0');
    }
    text.truncate(int(out - text.constData()));
    return text;
}

QString boundText(const Form &form, bool lowest)
{
    const QString nines = QString(form.integerDigits, QLatin1Char('9')) + QLatin1Char('.')
                          + QString(form.maxDecimals, QLatin1Char('9'));
    if (!lowest)
        return nines;
    if (form.negative)
        return QLatin1Char('-') + nines;
    if (form.zero || form.maxDecimals == 0)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(form.maxDecimals - 1, QLatin1Char('0')) + QLatin1Char('1');
}

} // namespace

QString shown(const QString &number, const Form &form)
{
    // Most figures need no rounding: their digits are laid out as they stand.
    Parts parts;
    if (split(number, &parts) && parts.fraction.size() <= form.maxDecimals)
        return laidOut(parts, form);
    return shownFigure(number, form.minDecimals, form.maxDecimals, form.grouped);
}

QString shownTyped(const QString &text, const Form &form)
{
    bool ok = false;
    const QString number = stored(text, &ok);
    Parts parts;
    if (!ok || number.isEmpty() || !split(number, &parts) || parts.fraction.size() > form.maxDecimals)
        return text;
    return laidOut(parts, form);
}

QString refusal(const QString &text, const Form &form)
{
    QString literalText;
    return checkedLiteral(text, form, &literalText);
}

QString checkedLiteral(const QString &text, const Form &form, QString *literalText)
{
    literalText->clear();
    bool ok = false;
    const QString number = stored(text, &ok);
    Parts parts;
    if (!ok || (!number.isEmpty() && !split(number, &parts)))
        return QCoreApplication::translate("SmetaAmounts", "«%1» — не число.").arg(text);
    if (number.isEmpty()) {
        *literalText = QStringLiteral("NULL");
        return QString();
    }
    const bool zero = parts.isZero();
    // The column keeps it by the one rule of every written figure (ColumnFigures).
    if (parts.fraction.size() <= form.maxDecimals && ColumnFigures::fits(number, {form.integerDigits, form.maxDecimals})
        && (form.negative || !parts.minus || zero) && (form.zero || !zero)) {
        // Digits, a sign and a point only: nothing in it needs escaping.
        *literalText = QLatin1Char('\'') + number + QLatin1Char('\'');
        return QString();
    }
    const int decimals = form.maxDecimals;
    return QCoreApplication::translate("SmetaAmounts", "«%1» — введите число от %2 до %3, не более %4 %5 после запятой.")
        .arg(text, shownFigure(boundText(form, true), 0, decimals, true),
             shownFigure(boundText(form, false), 0, decimals, true))
        .arg(decimals)
        .arg(decimals == 1 ? QCoreApplication::translate("SmetaAmounts", "знака")
                           : QCoreApplication::translate("SmetaAmounts", "знаков"));
}

namespace {

// The digits of a typed amount with "." as the point, after `prefix`; false when the
// text is no plain decimal (digits with one "." or ",", a leading sign, blanks and
// no-break spaces between them; an exponent is no amount a user types into an
// estimate). `empty` tells a text without a digit, sign or point.
bool normalised(const QString &text, QString *number, bool *empty)
{
    bool digits = false;
    bool separator = false;
    bool sign = false;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u >= '0' && u <= '9') {
            number->append(ch);
            digits = true;
        } else if (u == ' ' || u == 0x00A0) {
            continue;
        } else if ((u == '.' || u == ',') && !separator) {
            if (!digits)
                number->append(QLatin1Char('0'));
            number->append(QLatin1Char('.'));
            separator = true;
        } else if ((u == '-' || u == '+') && !sign && !digits && !separator) {
            if (u == '-')
                number->append(ch);
            sign = true;
        } else {
            *empty = false;
            return false;
        }
    }
    *empty = !digits && !separator && !sign;
    return digits || *empty;
}

} // namespace

QString stored(const QString &text, bool *ok)
{
    QString number;
    number.reserve(text.size() + 1);
    bool empty = false;
    const bool valid = normalised(text, &number, &empty);
    if (ok)
        *ok = valid;
    if (!valid)
        return text;
    return empty ? QString() : number;
}

QString literal(const QString &text, bool *ok)
{
    QString number;
    number.reserve(text.size() + 3);
    number.append(QLatin1Char('\''));
    bool empty = false;
    *ok = normalised(text, &number, &empty);
    if (!*ok)
        return QString();
    if (empty)
        return QStringLiteral("NULL");
    // Digits, a sign and a point only: nothing in it needs escaping.
    number.append(QLatin1Char('\''));
    return number;
}

} // namespace SmetaAmounts
