#include "smetaamounts.h"

#include "decimaltext.h"

namespace SmetaAmounts {

QString product(const QString &a, const QString &b)
{
    return roundNumber(multiplyNumbers(a, b, 4), 2);
}

QString shown(const QString &number)
{
    QString text = number;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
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
