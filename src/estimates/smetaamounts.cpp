#include "smetaamounts.h"

#include "decimaltext.h"
#include "realtext.h"

#include <QRegularExpression>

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

QString stored(const QString &text, bool *ok)
{
    if (ok)
        *ok = true;
    if (text.trimmed().isEmpty())
        return QString();
    // Plain decimals only: an exponent is no amount a user types into an estimate.
    static const QRegularExpression plain(QStringLiteral("^\\s*[-+]?[\\d\\s\\x{00A0}]*[.,]?[\\d\\s\\x{00A0}]*$"));
    bool valid = false;
    const QString number = plain.match(text).hasMatch() ? plainNumberText(text, &valid) : QString();
    if (!valid) {
        if (ok)
            *ok = false;
        return text;
    }
    return number;
}

} // namespace SmetaAmounts
