#ifndef REPORTCELLFORMAT_H
#define REPORTCELLFORMAT_H

#include <QString>
#include <QtGlobal>

class QDomElement;

// Excel's numeric constants as the report sheets use them for alignment and
// border lines, and the bits that pack border sides and font flags into an int.
namespace ReportFormat {

enum Alignment {
    AlignLeft = -4131,
    AlignCenter = -4108,
    AlignRight = -4152,
    AlignTop = -4160,
    AlignBottom = -4107
};

enum LineStyle {
    LineContinuous = 1,
    LineDash = -4115,
    LineDashDot = 4,
    LineDashDotDot = 5,
    LineDot = -4118,
    LineDouble = -4119,
    LineSlantDashDot = 13,
    LineNone = -4142
};

enum BorderSide {
    BorderLeft = 1,
    BorderTop = 2,
    BorderRight = 4,
    BorderBottom = 8,
    BorderAll = 15
};

enum FontFlag {
    FontBold = 1,
    FontItalic = 2,
    FontStrikeThrough = 4,
    FontUnderline = 8
};

// "ss:Horizontal" text -> constant; any other text reads as left.
int horizontalFromText(const QString &text);
// "ss:Vertical" text -> constant; any other text reads as bottom.
int verticalFromText(const QString &text);
// Constant -> "ss:Horizontal" / "ss:Vertical" text; empty for a value of no meaning there.
QString horizontalText(int alignment);
QString verticalText(int alignment);

// "ss:LineStyle" text -> constant; 0 for any other or an empty text.
int lineStyleFromText(const QString &text);
// Constant -> "ss:LineStyle" text; empty for a value outside the known styles.
QString lineStyleText(int lineStyle);

// "Left", "Top", "Right", "Bottom" for one side bit; empty for anything else.
QString borderPositionText(int side);

// A colour attribute "#RRGGBB" read as opaque ARGB; the first character is skipped
// whatever it is, a missing or bad pair counts 0; defaultColor for a null element
// or an empty or absent attribute.
quint32 colorAttribute(const QDomElement &element, const QString &attribute, quint32 defaultColor);

// Whether a text is what spreadsheet programs accept in a "Number" cell: a plain
// number with "." as separator, no blanks around it.
bool isNumberText(const QString &text);

// Numbers written into the sheet: shortest form with at most 6 significant digits.
QString numberText(double value);

// An attribute read as a whole number (0 for a text that is no whole number).
int intAttribute(const QDomElement &element, const QString &attribute, int absentValue = 0);
// An attribute read as a number (0 for a text that is no number).
double numberAttribute(const QDomElement &element, const QString &attribute, double absentValue = 0);

} // namespace ReportFormat

// The alignment of a style as the readers of XmlReport fill it.
struct CellAlignment {
    int horizontal = ReportFormat::AlignLeft;
    int vertical = ReportFormat::AlignBottom;
    bool wrapText = false;
    bool shrinkToFit = false;
    int rotate = 0;
};

// The font of a style; size in points (fractional sizes such as 8.5 are kept).
struct CellFont {
    QString name = QStringLiteral("Arial Cyr");
    int charSet = 1;
    double size = 10;
    int flags = 0;
    quint32 color = 0;
};

// One side of a style's borders.
struct CellBorder {
    int position = 0;
    int lineStyle = 0;
    int weight = 0;
    quint32 color = 0;
};

#endif // REPORTCELLFORMAT_H
