/*
 * Adds two duration texts and tidies a time of day during typing. For a sum, each text is taken
 * apart from its end, since only the closing hh:mm has a fixed place; the parts are then added
 * from minutes up to years with a carry handed along, and the result is written in the same
 * format. Numbers stay texts throughout. A text that can't be read is signalled through the years
 * part.
 */
#include "durations.h"

#include "decimaltext.h"

#include <QRegExp>

namespace {

struct DurationParts
{
    QString minutes, hours, days, months, years;
};

// Moves characters from the end of `text` to the front of the number until the text
// is empty or ends with a blank, then drops that blank (or the rest, when no more than
// two characters are left).
QString takeNumberFromEnd(QString &text)
{
    QString number;
    while (!text.isEmpty() && !text.endsWith(QLatin1Char(' '))) {
        number.prepend(text.at(text.size() - 1));
        text.chop(1);
    }
    if (text.size() > 2)
        text.chop(1);
    else
        text.clear();
    return number;
}

// Reads "1 мес 3 д 04:05" from the right: 05, 04, then days 3 and months 1, each step cutting off
// what it has read along with the separator.
DurationParts readDuration(QString text)
{
    DurationParts parts;
    parts.minutes = text.right(2);
    text.chop(3);
    parts.hours = text.right(2);
    if (text.size() > 2)
        text.chop(3);
    else
        text.clear();
    if (text.endsWith(QStringLiteral("д"))) {
        text.chop(2);
        parts.days = takeNumberFromEnd(text);
    }
    if (text.endsWith(QStringLiteral("мес"))) {
        text.chop(4);
        parts.months = takeNumberFromEnd(text);
    }
    // Whatever is left counts as years, "2 г" being the shortest form. Other text ends up here too
    // and fails the digit check: "abc 04:05" leaves "a", so years becomes "--".
    if (text.size() > 2) {
        text.chop(2);
        parts.years = text;
    }
    for (const QChar c : qAsConst(parts.years)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            parts.years = QStringLiteral("--");
            break;
        }
    }
    return parts;
}

// Adds two parts and the carry; past `limit` the `base` is taken away and the carry is 1.
QString addPart(const QString &a, const QString &b, QString &carry, const char *limit, const char *base)
{
    QString sum = addNumbers(addNumbers(b, a), carry);
    carry = QStringLiteral("0");
    // One subtraction is enough for parts within their range: 59 + 59 + 1 minutes is 119, which
    // leaves 59 and carries 1. Years pass a null limit and never carry.
    if (limit && compareNumbers(sum, QStringLiteral(">"), QLatin1String(limit))) {
        sum = subtractNumbers(sum, QLatin1String(base));
        carry = QStringLiteral("1");
    }
    return sum;
}

bool shown(const QString &part)
{
    return !part.isEmpty() && compareNumbers(part, QStringLiteral("!="), QStringLiteral("0"));
}

} // namespace

QString durationText(const QString &a, const QString &b)
{
    const QString unreadable = QStringLiteral("--");
    // Tested before the empty texts, so "--" with an empty text stays "--".
    if (a == unreadable || b == unreadable)
        return unreadable;
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const DurationParts x = readDuration(a);
    const DurationParts y = readDuration(b);
    if (x.years == unreadable || y.years == unreadable)
        return unreadable;

    // The calls share `carry` and have to run from the smallest unit up. "1 д 23:50" and "1 д
    // 00:15" make 65 minutes, so 05 carry 1, then 24 hours, so 00 carry 1, and in the end "3 д
    // 00:05".
    QString carry = QStringLiteral("0");
    const QString minutes = addPart(x.minutes, y.minutes, carry, "59", "60");
    const QString hours = addPart(x.hours, y.hours, carry, "23", "24");
    const QString days = addPart(x.days, y.days, carry, "30", "31");
    const QString months = addPart(x.months, y.months, carry, "11", "12");
    const QString years = addPart(x.years, y.years, carry, nullptr, nullptr);

    QString result;
    if (shown(years))
        result += years + QStringLiteral(" г ");
    if (shown(months))
        result += months + QStringLiteral(" мес ");
    if (shown(days))
        result += days + QStringLiteral(" д ");
    // Two digits are required, because readDuration takes hours and minutes by position.
    result += hours.rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
              + minutes.rightJustified(2, QLatin1Char('0'));
    return result;
}

QString checkTimeOfDay(const QString &text)
{
    QRegExp pattern(QStringLiteral("^[0-1]{1,1}[0-9]{1,1}:[0-5]{1,1}[0-9]{1,1}$|"
                                   "^[2]{1,1}[0-3]{1,1}:[0-5]{1,1}[0-9]{1,1}$"));
    // After a failed exactMatch, QRegExp's matchedLength still tells how far the text fitted:
    // "25:00" is cut to "2", and "1299" to "12", which then gets its colon.
    pattern.exactMatch(text);
    const int length = pattern.matchedLength();
    QString result = length < 0 ? QString() : text.left(length);
    if (result.size() == 2)
        result += QLatin1Char(':');
    return result;
}
