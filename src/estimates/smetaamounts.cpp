#include "smetaamounts.h"

#include "decimaltext.h"
#include "shownnumbers.h"

#include <QCoreApplication>

namespace SmetaAmounts {

QString product(const QString &a, const QString &b)
{
    return roundNumber(multiplyNumbers(a, b, 4), 2);
}

const Form money{2, 2, true, "-999999999999.99", "999999999999.99"};
const Form volume{0, 4, false, "0.0001", "99999999.9999"};
const Form share{2, 6, false, "0", "9999.999999"};
const Form quantity{0, 7, false, "0", "99999999.9999999"};

QString shown(const QString &number, const Form &form)
{
    return shownFigure(number, form.minDecimals, form.maxDecimals, form.grouped);
}

QString shownTyped(const QString &text, const Form &form)
{
    bool ok = false;
    const QString number = stored(text, &ok);
    if (!ok || number.isEmpty() || fractionDigits(withoutTrailingZeros(number)) > form.maxDecimals)
        return text;
    return shown(number, form);
}

QString refusal(const QString &text, const Form &form)
{
    bool ok = false;
    const QString number = stored(text, &ok);
    if (!ok)
        return QCoreApplication::translate("SmetaAmounts", "«%1» — не число.").arg(text);
    if (number.isEmpty())
        return QString();
    const QString lowest = QString::fromLatin1(form.lowest);
    const QString highest = QString::fromLatin1(form.highest);
    if (fractionDigits(withoutTrailingZeros(number)) <= form.maxDecimals
        && compareNumbers(number, QStringLiteral(">="), lowest) && compareNumbers(number, QStringLiteral("<="), highest))
        return QString();
    const int decimals = form.maxDecimals;
    return QCoreApplication::translate("SmetaAmounts", "«%1» — введите число от %2 до %3, не более %4 %5 после запятой.")
        .arg(text, shownFigure(lowest, 0, decimals, true), shownFigure(highest, 0, decimals, true))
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
