/*
 * Converts between the attribute texts of a SpreadsheetML workbook and the numeric values of the
 * report code, in both directions for alignments and line styles. The functions keep no state and
 * signal no errors: an unknown text falls back to a default, an unknown constant gives an empty
 * string. Colours and numbers are read from DOM attributes, and isNumberText tries a cheap digit
 * scan before a full conversion.
 */
#include "reportcellformat.h"

#include <QDomElement>
#include <QtMath>

namespace ReportFormat {

int horizontalFromText(const QString &text)
{
    if (text == QLatin1String("Center") || text == QLatin1String("CenterAcrossSelection"))
        return AlignCenter;
    if (text == QLatin1String("Right"))
        return AlignRight;
    return AlignLeft;
}

int verticalFromText(const QString &text)
{
    if (text == QLatin1String("Center") || text == QLatin1String("CenterAcrossSelection"))
        return AlignCenter;
    if (text == QLatin1String("Top"))
        return AlignTop;
    return AlignBottom;
}

QString horizontalText(int alignment)
{
    // "CenterAcrossSelection" was merged into AlignCenter on reading, so it is written back as
    // plain "Center".
    switch (alignment) {
    case AlignCenter: return QStringLiteral("Center");
    case AlignLeft: return QStringLiteral("Left");
    case AlignRight: return QStringLiteral("Right");
    default: return QString();
    }
}

QString verticalText(int alignment)
{
    switch (alignment) {
    case AlignCenter: return QStringLiteral("Center");
    case AlignBottom: return QStringLiteral("Bottom");
    case AlignTop: return QStringLiteral("Top");
    default: return QString();
    }
}

namespace {
struct LineStyleName {
    int value;
    const char *text;
};
const LineStyleName lineStyleNames[] = {
    {LineContinuous, "Continuous"}, {LineDash, "Dash"},     {LineDashDot, "DashDot"},
    {LineDashDotDot, "DashDotDot"}, {LineDot, "Dot"},       {LineDouble, "Double"},
    {LineSlantDashDot, "SlantDashDot"},
};
} // namespace

int lineStyleFromText(const QString &text)
{
    // The comparison is exact and case-sensitive; "None" is not in the table and so gives 0, not
    // LineNone.
    for (const LineStyleName &n : lineStyleNames) {
        if (text == QLatin1String(n.text))
            return n.value;
    }
    return 0;
}

QString lineStyleText(int lineStyle)
{
    for (const LineStyleName &n : lineStyleNames) {
        if (lineStyle == n.value)
            return QLatin1String(n.text);
    }
    return QString();
}

QString borderPositionText(int side)
{
    switch (side) {
    case BorderLeft: return QStringLiteral("Left");
    case BorderTop: return QStringLiteral("Top");
    case BorderRight: return QStringLiteral("Right");
    case BorderBottom: return QStringLiteral("Bottom");
    default: return QString();
    }
}

quint32 colorAttribute(const QDomElement &element, const QString &attribute, quint32 defaultColor)
{
    if (element.isNull())
        return defaultColor;
    const QString text = element.attribute(attribute);
    if (text.isEmpty())
        return defaultColor;
    // Starts as opaque black and ORs in red, green and blue. For "#FF8000" the pairs at 1, 3 and 5
    // give 0xFF0000, 0x8000 and 0, so the result is 0xFFFF8000.
    quint32 color = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const uint part = text.mid(1 + 2 * i, 2).toUInt(&ok, 16);
        if (ok)
            color |= (part & 0xFFu) << (16 - 8 * i);
    }
    return color;
}

namespace {
// Plain decimal digits with an optional minus and fraction ("-12", "1234.50"), which is
// what most number cells hold: such a text is a finite number without converting it.
// Longer texts could leave the range of a double and take the full conversion.
bool isPlainDecimal(const QString &text)
{
    const int length = text.size();
    if (length == 0 || length > 300)
        return false;
    const QChar *c = text.constData();
    int i = (c[0] == QLatin1Char('-')) ? 1 : 0;
    const int firstDigit = i;
    while (i < length && c[i].unicode() >= '0' && c[i].unicode() <= '9')
        ++i;
    if (i == firstDigit)
        return false;
    if (i == length)
        return true;
    // A point must be followed by a digit: "12." is turned down here and left to the full
    // conversion.
    if (c[i] != QLatin1Char('.') || ++i == length)
        return false;
    while (i < length && c[i].unicode() >= '0' && c[i].unicode() <= '9')
        ++i;
    return i == length;
}
} // namespace

bool isNumberText(const QString &text)
{
    if (isPlainDecimal(text))
        return true;
    if (text.isEmpty() || text.trimmed().size() != text.size())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && qIsFinite(value);
}

QString numberText(double value)
{
    // 1234567 becomes "1.23457e+06", so digits past the sixth are lost.
    return QString::number(value, 'g', 6);
}

int intAttribute(const QDomElement &element, const QString &attribute, int absentValue)
{
    if (!element.hasAttribute(attribute))
        return absentValue;
    // absentValue covers only a missing attribute; one that is present but empty or unreadable,
    // such as "12.5", gives 0.
    return element.attribute(attribute).toInt();
}

double numberAttribute(const QDomElement &element, const QString &attribute, double absentValue)
{
    if (!element.hasAttribute(attribute))
        return absentValue;
    return element.attribute(attribute).toDouble();
}

} // namespace ReportFormat
