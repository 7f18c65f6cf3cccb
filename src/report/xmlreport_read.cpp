// Read operations for drawing a saved report, and the clean-up done before saving.
#include "xmlreport.h"

#include "reportdom.h"
#include "sheetgeometry.h"

namespace {

// The rows, columns and merged ranges a table really uses; "Number" cells whose
// text is no number become "String" on the way.
struct TableExtent {
    int rows = 0;
    int columns = 0;
};

TableExtent measureTable(const QDomElement &table)
{
    using namespace ReportDom;
    TableExtent extent;
    forEachPlaced(table, ColumnTag, SpanAttr, [&](const QDomElement &, int, int last) {
        extent.columns = qMax(extent.columns, last);
    });
    forEachPlaced(table, RowTag, SpanAttr, [&](const QDomElement &row, int first, int last) {
        forEachPlaced(row, CellTag, MergeAcrossAttr, [&](const QDomElement &cell, int, int lastColumn) {
            extent.columns = qMax(extent.columns, lastColumn);
            extent.rows = qMax(extent.rows, first + cell.attribute(MergeDownAttr).toInt());
            QDomElement data = cell.firstChildElement(QStringLiteral("Data"));
            if (!data.isNull() && data.attribute(QStringLiteral("ss:Type")) == QLatin1String("Number")
                && !ReportFormat::isNumberText(XmlReport::elementText(data)))
                data.setAttribute(QStringLiteral("ss:Type"), QStringLiteral("String"));
        });
        extent.rows = qMax(extent.rows, last);
    });
    return extent;
}
} // namespace

void XmlReport::normalizeForSave()
{
    int columns = columnCount();
    int rows = rowCount();
    const QDomElement workbook = ReportDom::firstDescendant(document, QStringLiteral("Workbook"));
    for (const QDomElement &worksheet : ReportDom::worksheets(workbook)) {
        QDomElement table = ReportDom::firstDescendant(worksheet, QStringLiteral("Table"));
        if (table.isNull())
            continue;
        const TableExtent extent = measureTable(table);
        if (table == tableElement) {
            // The selected sheet declares its real row count and at least the columns it uses.
            columns = qMax(qMax(columns, extent.columns), 1);
            rows = qMax(rows, extent.rows);
            continue;
        }
        const int declaredColumns = table.attribute(QStringLiteral("ss:ExpandedColumnCount")).toInt();
        if (table.hasAttribute(QStringLiteral("ss:ExpandedColumnCount")) && declaredColumns < extent.columns)
            table.setAttribute(QStringLiteral("ss:ExpandedColumnCount"), extent.columns);
        const int declaredRows = table.attribute(QStringLiteral("ss:ExpandedRowCount")).toInt();
        if (table.hasAttribute(QStringLiteral("ss:ExpandedRowCount")) && declaredRows < extent.rows)
            table.setAttribute(QStringLiteral("ss:ExpandedRowCount"), extent.rows);
    }
    setTableSize(rows, columns, false);
}

void XmlReport::resetCursor()
{
    rowNumbers->row = QDomElement();
    currentRow = QDomElement();
    lastMeasuredRow = QDomElement();
    pageBreakRow = QDomElement();
    pageHeightUsed = pageStartHeight;
}

void XmlReport::setCurrentRow(const QDomElement &row)
{
    currentRow = row;
}

void XmlReport::markPageStart()
{
    lastMeasuredRow = currentRow;
    pageHeightUsed = pageStartHeight;
}

int XmlReport::tableDefaultRowHeight(bool forPrint) const
{
    if (tableElement.isNull())
        return 0;
    return SheetGeometry::defaultRowPixels(tableElement.attribute(QStringLiteral("ss:DefaultRowHeight"),
                                                                QStringLiteral("12.75")),
                                           rowPointsPerPixel, forPrint);
}

int XmlReport::currentRowHeight(bool explicitOnly) const
{
    return rowHeight(currentRow, explicitOnly);
}

int XmlReport::cellHeight(const QDomElement &cell, bool useDefault, int defaultHeight) const
{
    defaultHeight = SheetGeometry::usableDefaultRowHeight(defaultHeight, rowPointsPerPixel);
    if (cell.isNull())
        return 0;
    const int span = cell.attribute(QStringLiteral("ss:MergeDown"), QStringLiteral("0")).toInt();
    int sum = 0;
    QDomElement row = cell.parentNode().toElement();
    for (int i = 0; i <= span && !row.isNull(); ++i) {
        int h = rowHeight(row, useDefault);
        if (h == 0 && useDefault)
            h = defaultHeight;
        sum += h;
        row = row.nextSiblingElement(ReportDom::RowTag);
    }
    return sum;
}

QString XmlReport::cellData(const QDomElement &cell)
{
    return elementText(cell.firstChildElement(QStringLiteral("Data")));
}

QDomElement XmlReport::firstRowBreak() const
{
    return worksheetElement.firstChildElement(QStringLiteral("PageBreaks"))
        .firstChildElement(QStringLiteral("RowBreaks"))
        .firstChildElement(QStringLiteral("RowBreak"));
}

int XmlReport::paperSizeIndex() const
{
    if (printElement.isNull())
        return 9;
    const QDomElement size = ReportDom::firstDescendant(printElement, QStringLiteral("PaperSizeIndex"));
    if (size.isNull())
        return 9;
    return size.text().toInt();
}

void XmlReport::pageMarginsPixels(int *left, int *right, int *top, int *bottom) const
{
    float cm[4];
    pageMargins(&cm[0], &cm[1], &cm[2], &cm[3]);
    int *out[4] = {left, right, top, bottom};
    for (int i = 0; i < 4; ++i) {
        if (!out[i])
            continue;
        *out[i] = SheetGeometry::marginPixels(cm[i], printerDotsPerCm, printerDotsPerPixel);
    }
}
