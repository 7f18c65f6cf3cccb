/*
 * Loads number texts into fixed 8-bit buffers, runs the digit routines on them and turns the
 * result back into a QString. The four operations meet in calculateNumbers, which checks both
 * operands before it picks a routine. isNonZero and sameFigure rest on compareNumbers, and
 * exactProduct on multiplyNumbers. formatDecimals, fractionDigits and withoutTrailingZeros work on
 * the text as it stands, so spaces and commas are not normalised there. No state is kept between
 * calls.
 */
#include "decimaltext.h"

#include "decimaldigits.h"

using namespace DecimalDigits;

namespace {

// Removes no-break spaces and spaces, turns "," into "." and keeps the first
// kMaxTextBytes characters as 8-bit text. Returns false when the text holds anything
// but digits, "-" and "." (characters outside ASCII are kept as "?").
bool loadNumber(const QString &text, NumberText &out, bool emptyAsZero)
{
    const ushort *chars = text.utf16();
    const int length = text.size();
    char *data = out.data;
    int size = 0;
    bool wellFormed = true;
    for (int i = 0; i < length && size < kMaxTextBytes; ++i) {
        ushort u = chars[i];
        // The unsigned cast lets one comparison cover both ends of the digit range: "/" is 47, and
        // 47 - 48 wraps to 65535, which is above 9.
        if (static_cast<ushort>(u - '0') > 9 && u != '.' && u != '-') {
            if (u == 0x00A0 || u == 0x0020)
                continue;
            if (u == ',') {
                u = '.';
            } else {
                wellFormed = false;
                if (u >= 0x80)
                    u = '?';
            }
        }
        data[size++] = static_cast<char>(u);
    }
    out.size = size;
    if (size == 0 && emptyAsZero)
        setZero(out);
    return wellFormed;
}

QString toText(const NumberText &number)
{
    return QString::fromLatin1(number.data, number.size);
}

const char *operatorCode(const QString &op)
{
    static const char *const operators[] = {"<", "<=", "=", ">", ">=", "!="};
    for (const char *candidate : operators) {
        if (op == QLatin1String(candidate))
            return candidate;
    }
    return nullptr;
}

} // namespace

QString calculateNumbers(int operation, const QString &a, const QString &b, int decimals)
{
    NumberText x, y;
    // A plain & loads both operands even when the first is malformed, since checkOperands reads
    // both buffers.
    const bool wellFormed = loadNumber(a, x, false) & loadNumber(b, y, false);
    if (operation < 1 || operation > 4)
        return toText(x);
    const int code = checkOperands(x, y, true);
    if (code == 0)
        return toText(x);
    // Code 2, a second operand of only "0" and ".", is not stopped here and goes on to the chosen
    // routine.
    if (code < 0 || !wellFormed)
        return QStringLiteral("0");
    // The bool results can be dropped, because a failure leaves "0" in the buffer.
    switch (operation) {
    case 1:
        addInPlace(x, y);
        break;
    case 2:
        subtractInPlace(x, y);
        break;
    case 3:
        multiplyInPlace(x, y, decimals);
        break;
    default:
        divideDigits(x, y);
        break;
    }
    return toText(x);
}

QString addNumbers(const QString &a, const QString &b)
{
    return calculateNumbers(1, a, b, 0);
}

QString subtractNumbers(const QString &a, const QString &b)
{
    return calculateNumbers(2, a, b, 0);
}

QString multiplyNumbers(const QString &a, const QString &b, int decimals)
{
    return calculateNumbers(3, a, b, decimals);
}

QString divideNumbers(const QString &a, const QString &b)
{
    return calculateNumbers(4, a, b, 0);
}

QString roundNumber(const QString &number, int decimals)
{
    NumberText x;
    // A text of nothing but spaces also loads as 0 and is then rounded, while a malformed one
    // gives a bare "0" whatever `decimals` is.
    if (!loadNumber(number, x, true))
        return QStringLiteral("0");
    roundDigits(x, decimals);
    return toText(x);
}

bool compareNumbers(const QString &a, const QString &op, const QString &b)
{
    const char *code = operatorCode(op);
    if (!code)
        return false;
    NumberText x, y;
    const bool wellFormed = loadNumber(a, x, false) & loadNumber(b, y, false);
    if (!wellFormed)
        return false;
    return compareDigits(x, code, y);
}

bool isNonZero(const QString &number)
{
    if (number.isEmpty())
        return false;
    return compareNumbers(number, QStringLiteral("!="), QStringLiteral("0"));
}

QString formatDecimals(const QString &number, int minDecimals, int maxDecimals, bool groupThousands)
{
    if (number.isEmpty())
        return QString();
    QString text = number;
    int separator = -1;
    const QChar *chars = text.constData();
    for (int i = 0, size = text.size(); i < size; ++i) {
        if (chars[i] == QLatin1Char(',') || chars[i] == QLatin1Char('.')) {
            separator = i;
            break;
        }
    }
    if (separator >= 0) {
        if (text.size() - separator - 1 > minDecimals) {
            // With 2 to 4 decimals, "12.34500" is cut to "12.3450" and then loses one more zero:
            // "12.345".
            text.truncate(separator + 1 + qMax(0, maxDecimals));
            while (text.size() - separator - 1 > minDecimals && text.endsWith(QLatin1Char('0')))
                text.chop(1);
            // A minimum of 0 can leave a bare separator, as in "5.", which goes too.
            if (text.size() == separator + 1)
                text.chop(1);
        } else {
            text += QString(minDecimals - (text.size() - separator - 1), QLatin1Char('0'));
        }
    } else if (minDecimals > 0) {
        // The position is kept so that the grouping below counts from the end of the integer part
        // and not from the added zeros.
        separator = text.size();
        text += QLatin1Char('.') + QString(minDecimals, QLatin1Char('0'));
    }
    if (groupThousands) {
        const int end = separator >= 0 && separator < text.size() ? separator : text.size();
        const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Working from right to left keeps the remaining positions valid after each insertion.
        // "-123456" gets a space at 4 and stops at 1, because `start` keeps a space from following
        // the minus.
        for (int pos = end - 3; pos > start; pos -= 3)
            text.insert(pos, QLatin1Char(' '));
    }
    return text;
}

QString absoluteNumber(const QString &number)
{
    return number.startsWith(QLatin1Char('-')) ? number.mid(1) : number;
}

int fractionDigits(const QString &number)
{
    const int point = number.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : number.size() - point - 1;
}

QString exactProduct(const QString &a, const QString &b)
{
    // 1.25 and 0.5 have 2 + 1 places, so their product is written to 3: 0.625.
    return multiplyNumbers(a, b, fractionDigits(a) + fractionDigits(b));
}

QString withoutTrailingZeros(const QString &number)
{
    const int point = number.indexOf(QLatin1Char('.'));
    if (point < 0)
        return number;
    for (int i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        // isDigit also accepts digits of other scripts, hence the limit to ASCII. A second point
        // is not at `point`, so it returns the text unchanged.
        if (!(c.isDigit() && c.unicode() < 128) && i != point && !(i == 0 && c == QLatin1Char('-')))
            return number;
    }
    int end = number.size();
    while (end > point + 1 && number.at(end - 1) == QLatin1Char('0'))
        --end;
    // For "2000.00" the loop stops at 5, just after the point at 4, and the cut at 4 drops the
    // point as well.
    return number.left(end == point + 1 ? point : end);
}

bool sameFigure(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    // A malformed text is alike to nothing, not even to itself, because compareNumbers gives false
    // for it.
    return compareNumbers(a, QStringLiteral("="), b);
}
