#include "reportnumberformat.h"

#include "decimaltext.h"
#include "realtext.h"

#include <QStringList>

namespace {

// Excel's named formats as their format codes; the empty code is the general format (the
// named formats of dates, times and truth values show the figure in the general way too).
struct NamedFormat {
    const char *name;
    const char *code;
};
const NamedFormat namedFormats[] = {
    {"General", ""},           {"General Number", ""},       {"Fixed", "0.00"},     {"Standard", "#,##0.00"},
    {"Percent", "0.00%"},      {"Scientific", "0.00E+00"},   {"Currency", "#,##0.00"},
    {"Euro Currency", "#,##0.00"}, {"General Date", ""},     {"Long Date", ""},     {"Medium Date", ""},
    {"Short Date", ""},        {"Long Time", ""},            {"Medium Time", ""},   {"Short Time", ""},
    {"Yes/No", ""},            {"True/False", ""},           {"On/Off", ""},
};

bool isNamed(const QString &format, QString *code)
{
    const QString name = format.trimmed();
    for (const NamedFormat &n : namedFormats) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *code = QLatin1String(n.code);
            return true;
        }
    }
    return false;
}

// One section of a format code, as it shapes a figure.
struct Section {
    QString prefix;          // text before the figure
    QString suffix;          // text after its first digit
    bool hasDigits = false;  // holds a digit placeholder or a point
    bool general = false;    // "General" in place of the digits
    bool understood = true;  // false for dates, times and texts
    int integerZeros = 0;    // the integer digits always shown
    bool grouped = false;    // a blank between thousands
    int minDecimals = 0;
    int maxDecimals = 0;
    int percent = 0;         // each "%" counts the figure in hundredths
    int thousands = 0;       // each trailing comma counts it in thousands
    bool exponent = false;
    bool exponentPlus = false;  // "E+": the sign of a positive exponent shown too
    int exponentDigits = 0;
};

// The code cut at its ";" outside quotes, brackets and escapes.
QStringList sectionsOf(const QString &code)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (!quoted && !bracket && c == QLatin1Char('\\') && i + 1 < code.size()) {
            current += c;
            current += code.at(++i);
            continue;
        }
        if (!bracket && c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            bracket = true;
        else if (!quoted && c == QLatin1Char(']'))
            bracket = false;
        if (!quoted && !bracket && c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

Section parseSection(const QString &code)
{
    Section s;
    bool afterPoint = false;
    bool inExponent = false;
    int pendingCommas = 0;
    const auto literal = [&s](const QString &text) { (s.hasDigits || s.general ? s.suffix : s.prefix) += text; };
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        const ushort u = c.unicode();
        if (u == '"') {
            const int end = code.indexOf(QLatin1Char('"'), i + 1);
            literal(code.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? code.size() : end;
        } else if (u == '\\' || u == '_' || u == '*') {
            // An escaped character; the room of a character (a blank); a fill character.
            if (i + 1 < code.size()) {
                ++i;
                if (u == '\\')
                    literal(code.at(i));
                else if (u == '_')
                    literal(QStringLiteral(" "));
            }
        } else if (u == '[') {
            const int end = code.indexOf(QLatin1Char(']'), i + 1);
            const QString inside = code.mid(i + 1, end < 0 ? -1 : end - i - 1);
            // "[$₽-419]" names a currency symbol; colours, conditions and locales show nothing.
            if (inside.startsWith(QLatin1Char('$')))
                literal(inside.mid(1).section(QLatin1Char('-'), 0, 0));
            i = end < 0 ? code.size() : end;
        } else if (u == '0' || u == '#' || u == '?') {
            if (inExponent) {
                ++s.exponentDigits;
            } else if (afterPoint) {
                ++s.maxDecimals;
                if (u == '0')
                    ++s.minDecimals;
            } else {
                if (u == '0')
                    ++s.integerZeros;
                if (pendingCommas > 0)
                    s.grouped = true;
                pendingCommas = 0;
            }
            s.hasDigits = true;
        } else if (u == '.' && !afterPoint && !inExponent && !s.general) {
            afterPoint = true;
            s.hasDigits = true;
            s.thousands += pendingCommas;
            pendingCommas = 0;
        } else if (u == ',' && s.hasDigits && !inExponent) {
            ++pendingCommas;
        } else if ((u == 'E' || u == 'e') && s.hasDigits && !inExponent && i + 1 < code.size()
                   && (code.at(i + 1) == QLatin1Char('+') || code.at(i + 1) == QLatin1Char('-'))) {
            s.exponent = inExponent = true;
            s.exponentPlus = code.at(++i) == QLatin1Char('+');
        } else if (u == '%') {
            ++s.percent;
            literal(QStringLiteral("%"));
        } else if (code.midRef(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            s.general = true;
            i += 6;
        } else if (u == '@' || QStringLiteral("dDmMyYhHsSaApP").contains(c)) {
            s.understood = false;
        } else {
            literal(c);
        }
    }
    s.thousands += pendingCommas;
    return s;
}

// A non-negative plain decimal text split into its integer and fraction digits.
struct Digits {
    QString integer;
    QString fraction;
};

Digits splitDigits(const QString &plain)
{
    const int point = plain.indexOf(QLatin1Char('.'));
    Digits d;
    d.integer = point < 0 ? plain : plain.left(point);
    d.fraction = point < 0 ? QString() : plain.mid(point + 1);
    int lead = 0;
    while (lead < d.integer.size() && d.integer.at(lead) == QLatin1Char('0'))
        ++lead;
    d.integer.remove(0, lead);
    return d;
}

// The figure times 10 to the power n, as a plain text.
QString shifted(const Digits &d, int n)
{
    QString all = d.integer + d.fraction;
    int point = d.integer.size() + n;
    if (point < 0) {
        all.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    if (point > all.size())
        all += QString(point - all.size(), QLatin1Char('0'));
    const QString integer = point == 0 ? QStringLiteral("0") : all.left(point);
    return point == all.size() ? integer : integer + QLatin1Char('.') + all.mid(point);
}

bool allZeros(const QString &digits)
{
    for (const QChar c : digits) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

// The digits of a rounded plain figure as the section shows them; `zero` tells whether
// nothing but zeros is shown.
QString shownDigits(const QString &rounded, const Section &s, bool *zero)
{
    Digits d = splitDigits(rounded);
    *zero = allZeros(d.integer) && allZeros(d.fraction);
    if (d.integer.size() < s.integerZeros)
        d.integer.prepend(QString(s.integerZeros - d.integer.size(), QLatin1Char('0')));
    const QString plain = d.fraction.isEmpty() ? d.integer : d.integer + QLatin1Char('.') + d.fraction;
    return formatDecimals(plain, s.minDecimals, s.maxDecimals, s.grouped).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString scientific(const Digits &d, const Section &s, bool *zero)
{
    const QString all = d.integer + d.fraction;
    int first = 0;
    while (first < all.size() && all.at(first) == QLatin1Char('0'))
        ++first;
    if (first == all.size())
        first = -1;
    const int integerDigits = qMax(1, s.integerZeros);
    // The power of ten of the figure's first digit; the mantissa shows integerDigits digits.
    int exponent = first < 0 ? 0 : d.integer.size() - first - 1 - (integerDigits - 1);
    QString mantissa = roundNumber(shifted(d, -exponent), s.maxDecimals);
    if (first >= 0 && splitDigits(mantissa).integer.size() > integerDigits) {
        ++exponent;
        mantissa = roundNumber(shifted(d, -exponent), s.maxDecimals);
    }
    QString power = QString::number(qAbs(exponent));
    if (power.size() < s.exponentDigits)
        power.prepend(QString(s.exponentDigits - power.size(), QLatin1Char('0')));
    const QString sign = exponent < 0 ? QStringLiteral("-") : s.exponentPlus ? QStringLiteral("+") : QString();
    return shownDigits(mantissa, s, zero) + QLatin1Char('E') + sign + power;
}

// All digits of the figure, a decimal comma and no trailing zeros of its fraction.
QString generalDigits(const Digits &d, bool *zero)
{
    QString fraction = d.fraction;
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const QString integer = d.integer.isEmpty() ? QStringLiteral("0") : d.integer;
    *zero = allZeros(integer) && fraction.isEmpty();
    return fraction.isEmpty() ? integer : integer + QLatin1Char(',') + fraction;
}

} // namespace

namespace ReportNumberFormat {

QString xlsxCode(const QString &format)
{
    QString code;
    if (isNamed(format, &code))
        return code;
    return format;
}

QString displayText(const QString &number, const QString &format)
{
    bool ok = false;
    const QString plain = plainNumberText(number.trimmed(), &ok);
    if (!ok)
        return number;
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const Digits digits = splitDigits(negative ? plain.mid(1) : plain);
    const bool exactZero = allZeros(digits.integer) && allZeros(digits.fraction);

    QString code;
    if (!isNamed(format, &code))
        code = format;
    const QStringList codes = code.trimmed().isEmpty() ? QStringList() : sectionsOf(code);
    // The first section shows every figure with its minus, unless a second one shows the
    // negative figures (without a minus of its own) and a third one zero.
    Section section;
    bool minus = negative;
    if (!codes.isEmpty()) {
        int chosen = 0;
        if (exactZero && codes.size() >= 3)
            chosen = 2;
        else if (negative && !exactZero && codes.size() >= 2)
            chosen = 1;
        // An empty section hides its figures.
        if (codes.at(chosen).isEmpty())
            return QString();
        section = parseSection(codes.at(chosen));
        minus = negative && chosen == 0;
        if (!section.understood)
            section = Section{};
    }
    if (!section.hasDigits && !section.general && section.prefix.isEmpty() && section.suffix.isEmpty())
        section.general = true;

    bool zero = false;
    QString shown;
    if (section.general)
        shown = generalDigits(digits, &zero);
    else if (section.exponent)
        shown = scientific(digits, section, &zero);
    else if (section.hasDigits)
        shown = shownDigits(roundNumber(shifted(digits, 2 * section.percent - 3 * section.thousands),
                                        section.maxDecimals),
                            section, &zero);
    // A figure that rounds to zero shows no minus.
    return (minus && !zero && !exactZero ? QStringLiteral("-") : QString()) + section.prefix + shown
           + section.suffix;
}

bool exactValue(const QString &number, double *value)
{
    bool ok = false;
    const QString plain = plainNumberText(number.trimmed(), &ok);
    if (!ok)
        return false;
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const Digits digits = splitDigits(negative ? plain.mid(1) : plain);
    bool zero = false;
    const QString figure = generalDigits(digits, &zero).replace(QLatin1Char(','), QLatin1Char('.'));
    const QString signedFigure = negative && !zero ? QLatin1Char('-') + figure : figure;
    const double converted = signedFigure.toDouble(&ok);
    if (!ok || realText(converted) != signedFigure)
        return false;
    *value = converted;
    return true;
}

bool heldValue(const QString &number, double *value)
{
    if (exactValue(number, value))
        return true;
    bool ok = false;
    const QString plain = plainNumberText(number.trimmed(), &ok);
    if (!ok)
        return false;
    const Digits digits = splitDigits(plain.startsWith(QLatin1Char('-')) ? plain.mid(1) : plain);
    int decimals = 15 - digits.integer.size();
    if (digits.integer.isEmpty()) {
        int zeros = 0;
        while (zeros < digits.fraction.size() && digits.fraction.at(zeros) == QLatin1Char('0'))
            ++zeros;
        decimals += zeros;
    }
    return decimals >= 0 && exactValue(roundNumber(plain, decimals), value);
}

} // namespace ReportNumberFormat
