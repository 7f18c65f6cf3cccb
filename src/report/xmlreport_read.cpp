// Read operations for drawing a saved report, and the clean-up done before saving.
#include "xmlreport.h"

#include "reportdom.h"
#include "reportxmlwriter.h"
#include "sheetgeometry.h"

namespace {

// The rows, columns and merged ranges a table really uses, taken in as its columns,
// rows and cells are met in document order; "Number" cells whose text is no number
// become "String" on the way.
struct TableExtent {
    int rows = 0;
    int columns = 0;

    void column(const QDomElement &column)
    {
        columns = qMax(columns, ReportDom::placeElement(&lastColumn, column, ReportDom::SpanAttr).last);
    }
    void row(const QDomElement &row)
    {
        const SheetGeometry::Placement placed = ReportDom::placeElement(&lastRow, row, ReportDom::SpanAttr);
        rowFirst = placed.first;
        rows = qMax(rows, placed.last);
        lastCell = 0;
    }
    // A cell of the row met last.
    void cell(const QDomElement &cell)
    {
        const ReportDom::CellAttributes a = ReportDom::readCellAttributes(cell);
        const SheetGeometry::Placement placed = SheetGeometry::placeNext(&lastCell, a.hasIndex, a.index, a.mergeAcross);
        columns = qMax(columns, placed.last);
        rows = qMax(rows, rowFirst + a.mergeDown.toInt());
        QDomElement data = cell.firstChildElement(QStringLiteral("Data"));
        if (!data.isNull() && data.attribute(QStringLiteral("ss:Type")) == QLatin1String("Number")
            && !ReportFormat::isNumberText(XmlReport::elementText(data)))
            data.setAttribute(QStringLiteral("ss:Type"), QStringLiteral("String"));
    }
    // Raises the declared counts of a table that is not the selected one where they fall
    // short of what it uses (only the counts it declares).
    void raiseDeclared(QDomElement &table) const
    {
        const QString columnAttr = QStringLiteral("ss:ExpandedColumnCount");
        const QString rowAttr = QStringLiteral("ss:ExpandedRowCount");
        if (table.hasAttribute(columnAttr) && table.attribute(columnAttr).toInt() < columns)
            table.setAttribute(columnAttr, columns);
        if (table.hasAttribute(rowAttr) && table.attribute(rowAttr).toInt() < rows)
            table.setAttribute(rowAttr, rows);
    }

private:
    qint64 lastColumn = 0;
    qint64 lastRow = 0;
    qint64 lastCell = 0;
    int rowFirst = 0;
};

TableExtent measureTable(const QDomElement &table)
{
    using namespace ReportDom;
    TableExtent extent;
    for (QDomElement c = table.firstChildElement(ColumnTag); !c.isNull(); c = c.nextSiblingElement(ColumnTag))
        extent.column(c);
    for (QDomElement r = table.firstChildElement(RowTag); !r.isNull(); r = r.nextSiblingElement(RowTag)) {
        extent.row(r);
        for (QDomElement cell = r.firstChildElement(CellTag); !cell.isNull(); cell = cell.nextSiblingElement(CellTag))
            extent.cell(cell);
    }
    return extent;
}

// The clean-up before an XML save done while the writer walks the document, instead of
// in a walk of its own: each worksheet's output is held back until the worksheet is
// written, its first table measured on the way, and then the start tags of that table
// and of the selected sheet's named ranges are written with the counts they get.
class SaveNormalizer : public ReportXmlWriter::Visitor
{
public:
    SaveNormalizer(XmlReport &report, int columns, int rows) : report(report), columns(columns), rows(rows) {}

    int enter(const QDomElement &e, const QString &name, int depth) override
    {
        using namespace ReportDom;
        if (tableDepth >= 0) {
            if (depth == tableDepth + 1) {
                inRow = name == RowTag;
                if (inRow)
                    extent.row(e);
                else if (name == ColumnTag)
                    extent.column(e);
            } else if (inRow && depth == tableDepth + 2 && name == CellTag) {
                extent.cell(e);
            }
            return WriteOn;
        }
        if (sheetDepth >= 0) {
            if (!tableSeen && name == QLatin1String("Table")) {
                tableSeen = true;
                tableDepth = depth;
                extent = TableExtent();
                return RewriteStartTag;
            }
            return selected && name == QLatin1String("NamedRange") ? RewriteStartTag : WriteOn;
        }
        if (workbookDepth >= 0) {
            if (name != QLatin1String("Worksheet"))
                return WriteOn;
            sheetDepth = depth;
            selected = e == report.worksheetElement;
            tableSeen = false;
            return HoldOutput;
        }
        if (!workbookSeen && name == QLatin1String("Workbook")) {
            workbookSeen = true;
            workbookDepth = depth;
        }
        return WriteOn;
    }

    void leave(const QDomElement &e, int depth) override
    {
        if (depth == tableDepth) {
            tableDepth = -1;
            inRow = false;
            if (selected) {
                columns = qMax(qMax(columns, extent.columns), 1);
                rows = qMax(rows, extent.rows);
            } else {
                QDomElement table = e;
                extent.raiseDeclared(table);
            }
        } else if (tableDepth >= 0 && depth == tableDepth + 1) {
            inRow = false;
        } else if (depth == sheetDepth) {
            sheetDepth = -1;
            if (selected)
                report.setTableSize(rows, columns, false);
        } else if (depth == workbookDepth) {
            workbookDepth = -1;
        }
    }

private:
    XmlReport &report;
    int columns;
    int rows;
    bool workbookSeen = false;
    int workbookDepth = -1;  // -1: outside
    int sheetDepth = -1;
    bool selected = false;
    bool tableSeen = false;
    int tableDepth = -1;
    bool inRow = false;
    TableExtent extent;
};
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
        extent.raiseDeclared(table);
    }
    setTableSize(rows, columns, false);
}

bool XmlReport::saveXml(const QString &fileName)
{
    // The clean-up goes along with the writing when the selected sheet is one of the
    // workbook's and its table is the sheet's first (as selecting a sheet makes it);
    // otherwise it walks the document first.
    bool alongside = worksheetElement.isNull();
    if (!alongside) {
        const QDomElement workbook = ReportDom::firstDescendant(document, QStringLiteral("Workbook"));
        alongside = ReportDom::worksheets(workbook).contains(worksheetElement)
                    && tableElement == ReportDom::firstDescendant(worksheetElement, QStringLiteral("Table"));
    }
    QString systemText;
    bool written = false;
    if (!alongside) {
        normalizeForSave();
        written = ReportXmlWriter::writeFile(document, fileName, 4, nullptr, &systemText);
    } else {
        const int columns = columnCount();
        SaveNormalizer normalizer(*this, columns, rowCount());
        written = ReportXmlWriter::writeFile(document, fileName, 4, &normalizer, &systemText);
        // A file that did not open (or a write that broke off) leaves the clean-up undone
        // or half done; the workbook is cleaned up all the same, as callers may read it on.
        if (!written)
            normalizeForSave();
    }
    if (!written)
        noteFault(fileName, FileFaults::Access::Write, systemText);
    return written;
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
