// The XLSX copy of a report: every worksheet rebuilt cell by cell through
// XlsxBookWriter with widths, heights, texts and numbers, formats (number formats
// included) and merged ranges, and with the page that the report is drawn on
// (orientation, paper, margins, page breaks), so that a spreadsheet program shows the
// same figures and prints them on the same pages.
#include "xmlreport.h"

#include "reportdom.h"
#include "reportformula.h"
#include "reportnumberformat.h"
#include "xlsxbookwriter.h"

#include <QHash>

using namespace ReportFormat;
using namespace ReportDom;

namespace {

const QString FormulaAttr = QStringLiteral("ss:Formula");

int xlsxHorizontal(int alignment)
{
    switch (alignment) {
    case AlignLeft: return XlsxCellFormat::HAlignLeft;
    case AlignCenter: return XlsxCellFormat::HAlignCenter;
    case AlignRight: return XlsxCellFormat::HAlignRight;
    default: return XlsxCellFormat::HAlignNone;
    }
}

int xlsxVertical(int alignment)
{
    switch (alignment) {
    case AlignTop: return XlsxCellFormat::VAlignTop;
    case AlignCenter: return XlsxCellFormat::VAlignCenter;
    case AlignBottom: return XlsxCellFormat::VAlignBottom;
    default: return XlsxCellFormat::VAlignNone;
    }
}
// The page of a worksheet as the drawing of reports takes it: orientation, paper (A4
// unless the sheet names another), margins (none unless given) and the row breaks.
XlsxPageSetup xlsxPage(const QDomElement &worksheet)
{
    XlsxPageSetup page;
    const QDomElement options = worksheet.firstChildElement(QStringLiteral("WorksheetOptions"));
    const QDomElement setup = options.firstChildElement(QStringLiteral("PageSetup"));
    page.landscape = ReportDom::firstDescendant(setup, QStringLiteral("Layout")).attribute(QStringLiteral("x:Orientation"))
                     == QLatin1String("Landscape");
    const QDomElement paper = ReportDom::firstDescendant(options.firstChildElement(QStringLiteral("Print")),
                                                         QStringLiteral("PaperSizeIndex"));
    if (!paper.isNull())
        page.paperSize = paper.text().trimmed().toInt();
    const QDomElement margins = ReportDom::firstDescendant(setup, QStringLiteral("PageMargins"));
    page.hasMargins = true;
    page.left = margins.attribute(QStringLiteral("x:Left"), QStringLiteral("0")).toDouble();
    page.right = margins.attribute(QStringLiteral("x:Right"), QStringLiteral("0")).toDouble();
    page.top = margins.attribute(QStringLiteral("x:Top"), QStringLiteral("0")).toDouble();
    page.bottom = margins.attribute(QStringLiteral("x:Bottom"), QStringLiteral("0")).toDouble();
    const QDomElement breaks = worksheet.firstChildElement(QStringLiteral("PageBreaks"))
                                   .firstChildElement(QStringLiteral("RowBreaks"));
    for (QDomElement b = breaks.firstChildElement(QStringLiteral("RowBreak")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("RowBreak")))
        page.rowBreaks.append(b.firstChildElement(QStringLiteral("Row")).text().trimmed().toInt());
    // The drawing of reports never spreads a row over two pages side by side.
    page.fitToWidth = true;
    return page;
}
} // namespace

int XmlReport::xlsxBorderStyle(int lineStyle, int weight)
{
    const bool medium = (weight == 2);
    switch (lineStyle) {
    case LineDash: return medium ? 8 : 3;
    case LineDashDot: return medium ? 10 : 9;
    case LineDashDotDot: return medium ? 12 : 11;
    case LineDot: return 4;
    case LineDouble: return 6;
    case LineSlantDashDot: return 13;
    default:
        switch (weight) {
        case 0: return 7;
        case 1: return 1;
        case 2: return 2;
        case 3: return 5;
        default: return 0;
        }
    }
}

bool XmlReport::convertToXlsx(const QString &fileName)
{
    XlsxBookWriter writer(fileName);
    if (!writer.isOpen()) {
        noteFault(fileName, FileFaults::Access::Write, writer.systemError());
        return false;
    }
    const QDomElement workbook = ReportDom::firstDescendant(document, QStringLiteral("Workbook"));
    const QDomElement currentTable = tableElement;
    const QList<QDomElement> sheets = ReportDom::worksheets(workbook);

    // A formula names the other sheets as the copy names them.
    QStringList names;
    for (const QDomElement &worksheet : sheets)
        names << worksheet.attribute(QStringLiteral("ss:Name"));
    const QStringList copyNames = writer.sheetNamesFor(names);
    const auto copyName = [&names, &copyNames](const QString &sheet) {
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(sheet, Qt::CaseInsensitive) == 0)
                return copyNames.at(i);
        }
        return QString();
    };

    for (const QDomElement &worksheet : sheets) {
        writer.addSheet(worksheet.attribute(QStringLiteral("ss:Name")));
        writer.setPageSetup(xlsxPage(worksheet));
        tableElement = ReportDom::firstDescendant(worksheet, QStringLiteral("Table"));
        if (tableElement.isNull())
            continue;

        // Columns honour "ss:Index" and "ss:Span"; a column without a width has the
        // table's default width.
        const double defaultWidth = tableElement.attribute(QStringLiteral("ss:DefaultColumnWidth"),
                                                           QStringLiteral("48")).toDouble();
        forEachPlaced(tableElement, ColumnTag, SpanAttr, [&](const QDomElement &column, int first, int last) {
            const double width = column.hasAttribute(QStringLiteral("ss:Width"))
                                     ? column.attribute(QStringLiteral("ss:Width")).toDouble()
                                     : defaultWidth;
            writer.setColumnWidth(first, last, width);
        });

        // Formats depend on the cell's own style only: one per style (and the cells of a
        // row mostly share the style of the cell before them).
        QHash<QString, int> styleFormats;
        QString lastStyleId;
        int lastFormat = -1;
        forEachPlaced(tableElement, RowTag, SpanAttr, [&](const QDomElement &row, int r, int lastRow) {
            const double height = rowHeightPoints(row, false);
            for (int i = r; i <= lastRow && i <= MaxRows; ++i)
                writer.setRowHeight(i, height);

            qint64 lastCell = 0;
            for (QDomElement cell = row.firstChildElement(CellTag); !cell.isNull();
                 cell = cell.nextSiblingElement(CellTag)) {
                const CellAttributes a = readCellAttributes(cell);
                const SheetGeometry::Placement placed =
                    SheetGeometry::placeNext(&lastCell, a.hasIndex, a.index, a.mergeAcross);
                const int down = a.mergeDown.toInt();
                int format = -1;
                if (!a.styleId.isEmpty()) {
                    if (a.styleId == lastStyleId) {
                        format = lastFormat;
                    } else {
                        const auto known = styleFormats.constFind(a.styleId);
                        if (known != styleFormats.constEnd()) {
                            format = known.value();
                        } else {
                            format = writer.addFormat(xlsxFormat(findStyle(a.styleId)));
                            styleFormats.insert(a.styleId, format);
                        }
                        lastStyleId = a.styleId;
                        lastFormat = format;
                    }
                }
                const QDomElement data = cell.firstChildElement(QStringLiteral("Data"));
                const QString value = elementText(data);
                // A "Number" cell stays a number that the spreadsheet shows in its format
                // and adds up; a figure a double cannot hold stays the text it is.
                double number = 0;
                const bool asNumber = data.attribute(QStringLiteral("ss:Type")) == QLatin1String("Number")
                                      && ReportNumberFormat::exactValue(value, &number);
                const bool merged = placed.last != placed.first || down != 0;
                // A formula is kept with its result (writeFormulaResults), for a program
                // that shows the copy without computing it; one that the A1 notation
                // cannot hold is written as its result alone.
                // A quotient's result may have more digits than a double holds: the copy
                // keeps it to the digits a double holds, rounded in its decimal text.
                const bool numberData = data.attribute(QStringLiteral("ss:Type")) == QLatin1String("Number");
                const QString formula = cell.attribute(FormulaAttr);
                const QString a1 = formula.isEmpty() || (numberData && !asNumber
                                                         && !ReportNumberFormat::heldValue(value, &number))
                                       ? QString()
                                       : ReportFormula::a1Formula(formula, r, placed.first, copyName);
                if (!a1.isEmpty()) {
                    if (merged)
                        writer.mergeRange(r, placed.first, r + down, placed.last, QString(), format);
                    if (numberData) {
                        writer.writeFormula(r, placed.first, a1, number, format);
                    } else {
                        writer.writeFormulaText(r, placed.first, a1, value, format);
                    }
                } else if (merged && asNumber)
                    writer.mergeNumberRange(r, placed.first, r + down, placed.last, number, format);
                else if (merged)
                    writer.mergeRange(r, placed.first, r + down, placed.last, value, format);
                else if (asNumber)
                    writer.writeNumber(r, placed.first, number, format);
                else
                    writer.writeText(r, placed.first, value, format);
            }
        });
    }
    tableElement = currentTable;
    if (writer.close())
        return true;
    noteFault(fileName, FileFaults::Access::Write, writer.systemError());
    return false;
}

XlsxCellFormat XmlReport::xlsxFormat(const QDomElement &style) const
{
    XlsxCellFormat format;
    if (style.isNull())
        return format;
    quint32 fill = 0;
    if (readInterior(style, &fill)) {
        format.hasFill = true;
        format.fillColor = fill;
    }
    CellAlignment alignment;
    if (readAlignment(style, &alignment)) {
        format.hasAlignment = true;
        format.horizontal = xlsxHorizontal(alignment.horizontal);
        format.vertical = xlsxVertical(alignment.vertical);
        format.wrapText = alignment.wrapText;
        format.rotation = alignment.rotate;
    }
    CellFont font;
    if (readFont(style, &font)) {
        format.hasFont = true;
        format.fontName = font.name;
        format.fontSize = font.size;
        format.bold = font.flags & FontBold;
        format.italic = font.flags & FontItalic;
        format.underline = font.flags & FontUnderline;
    }
    format.numberFormat = ReportNumberFormat::xlsxCode(readNumberFormat(style));
    const int sides[4] = {BorderLeft, BorderTop, BorderRight, BorderBottom};
    for (int i = 0; i < 4; ++i) {
        CellBorder border;
        if (readBorder(style, sides[i], &border)) {
            format.borderStyle[i] = xlsxBorderStyle(border.lineStyle, border.weight);
            format.borderColor[i] = border.color;
        }
    }
    return format;
}
