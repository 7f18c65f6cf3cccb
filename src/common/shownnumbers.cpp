/*
 * Turns stored decimal texts into display text. shownMoney goes through shownNumber to
 * shownFigure, which checks the text, rounds it, drops the sign of a zero, formats it and changes
 * the point to a comma last. unbrokenFigures stands apart and works on whole messages.
 */
#include "shownnumbers.h"

#include "decimaltext.h"

#include <QRegularExpression>

bool isShownNumberText(const QString &text)
{
    bool digit = false;
    bool separator = false;
    bool sign = false;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u >= '0' && u <= '9') {
            digit = true;
        } else if (u == ' ' || u == 0x00A0) {
            if (!digit)
                return false;
        } else if ((u == '.' || u == ',') && !separator) {
            // A second separator of either kind falls through to the refusal, so "1.234,5" is no
            // number here.
            separator = true;
        } else if (u == '-' && !sign && !digit && !separator) {
            sign = true;
        } else {
            return false;
        }
    }
    return digit;
}

QString shownFigure(const QString &number, int minDecimals, int maxDecimals, bool groupThousands)
{
    const QString trimmed = number.trimmed();
    if (!isShownNumberText(trimmed))
        return number;
    // A negative count becomes 0 and the minimum is capped by the maximum: 4 and 2 format as 2 and
    // 2.
    const int decimals = qMax(0, maxDecimals);
    QString text = roundNumber(trimmed, decimals);
    // "-0,00" is no figure anybody reads: a zero shows without its sign.
    if (text.startsWith(QLatin1Char('-')) && !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.remove(0, 1);
    return formatDecimals(text, qMin(qMax(0, minDecimals), decimals), decimals, groupThousands)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

QString shownNumber(const QString &number, int decimals, bool groupThousands)
{
    return shownFigure(number, decimals, decimals, groupThousands);
}

QString shownMoney(const QString &number)
{
    return shownNumber(number, 2, true);
}

QString unbrokenFigures(const QString &text)
{
    QString result = text;
    // The bounds leave out the first and last characters, so both neighbours exist.
    for (int i = 1; i + 1 < result.size(); ++i) {
        if (result.at(i) == QLatin1Char(' ') && result.at(i - 1).isDigit() && result.at(i + 1).isDigit())
            result[i] = QChar(0x00A0);
    }
    return result;
}
