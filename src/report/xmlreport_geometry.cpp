// Page geometry and pagination: scale, column widths, row heights, row-index
// normalisation, orientation, margins, printable size, page counter and breaks.
#include "xmlreport.h"

#include "printerpage.h"
#include "reportdom.h"
#include "sheetgeometry.h"

using ReportFormat::numberText;

using ReportDom::RowTag;

namespace {
// The workbook keeps page margins in inches, while setPageMargins takes centimetres and divides by
// this: 2 cm becomes about 0.787.
const double CmPerInch = 2.54;
} // namespace

// Both factors are points per pixel. They must be set before the division below, and the refill
// overwrites widths taken from the table, so readColumnWidths has to run after a change of scale.
// At 0.75 a width of 48 points is 64 pixels, at 0.87 it is 55 after truncation.
void XmlReport::setScreenScale(bool standard)
{
    rowPointsPerPixel = 0.75f;
    columnPointsPerPixel = standard ? 0.75f : 0.87f;
    setAllColumnWidths(int(SheetGeometry::DefaultColumnPoints / columnPointsPerPixel));
}

// Only rows fitted later by fitRowHeight see the new factor; heights already written stay. Text 20
// pixels high at 0.75 points per pixel gives 20.25 points when wide, 16.5 otherwise.
void XmlReport::setRowFitSpacing(bool wide)
{
    rowFitFactor = wide ? 1.35f : 1.1f;
}

void XmlReport::setAllColumnWidths(int pixels)
{
    // Filling with a size also resizes the list, so index c - 1 is valid for columns 1 to
    // MaxColumns.
    columnWidths.fill(pixels, MaxColumns);
}

int XmlReport::defaultColumnWidth() const
{
    if (tableElement.isNull())
        return 0;
    return SheetGeometry::columnPixels(
        tableElement.attribute(QStringLiteral("ss:DefaultColumnWidth"), QStringLiteral("48")), columnPointsPerPixel);
}

void XmlReport::readColumnWidths()
{
    const int d = defaultColumnWidth();
    // The default goes in before the table is tested, so a report without a table ends with zero
    // widths instead of those of an earlier table.
    setAllColumnWidths(d);
    if (tableElement.isNull())
        return;
    ReportDom::forEachPlaced(tableElement, ReportDom::ColumnTag, ReportDom::SpanAttr,
                             [&](const QDomElement &column, int first, int last) {
        // A Column element without ss:Width still claims its range and gives it the default width.
        const int width = column.hasAttribute(QStringLiteral("ss:Width"))
                              ? SheetGeometry::columnPixels(column.attribute(QStringLiteral("ss:Width")),
                                                            columnPointsPerPixel)
                              : d;
        SheetGeometry::setColumnWidths(&columnWidths, SheetGeometry::Placement{first, last}, width);
    });
}

// Rewrites the table so that each sheet row has its own Row element, with gaps and spans written
// out. rowNumber and pageOverflow simply step from sibling to sibling and depend on this.
void XmlReport::expandRows()
{
    const QString &indexAttr = ReportDom::IndexAttr;
    const QString &spanAttr = ReportDom::SpanAttr;
    resetCursor();
    if (tableElement.isNull())
        return;
    SheetGeometry::RowExpander expander(MaxRows);
    QDomElement row = tableElement.firstChildElement(RowTag);
    while (!row.isNull()) {
        // Taken before anything is inserted, because the copies added after this row would
        // otherwise be visited as further rows to place.
        const QDomElement next = row.nextSiblingElement(RowTag);
        QDomElement previous = row.previousSiblingElement(RowTag);
        const SheetGeometry::RowExpansion expansion =
            expander.place(row.hasAttribute(indexAttr), row.attribute(indexAttr), row.hasAttribute(spanAttr),
                           row.attribute(spanAttr), !previous.isNull() && previous.hasAttribute(spanAttr),
                           !next.isNull() && next.hasAttribute(indexAttr));
        // A spanned row followed by an indexed one keeps its span until this point, since the
        // index of the follower has a say in how many copies fit. The span is removed before
        // cloning so that the copies do not carry it.
        if (expansion.previousCopiesBefore > 0) {
            previous.removeAttribute(spanAttr);
            QDomNode after = previous;
            for (int i = 0; i < expansion.previousCopiesBefore; ++i)
                after = tableElement.insertAfter(previous.cloneNode(true), after);
        }
        // These land directly before the row and so after the copies of the previous one: copies,
        // blank rows, then the row itself.
        for (int i = 0; i < expansion.emptyBefore; ++i)
            tableElement.insertBefore(document.createElement(RowTag), row);
        // The position among the siblings now gives the row number, so the index is no longer
        // needed.
        row.removeAttribute(indexAttr);
        // A spanned row that no indexed row follows stands for itself and its span
        // further rows. Kept as one row, it would be drawn once while a spreadsheet
        // program shows all of them, and every page break below it would be numbered
        // wrongly for that program.
        if (row.hasAttribute(spanAttr) && (next.isNull() || !next.hasAttribute(indexAttr))) {
            row.removeAttribute(spanAttr);
            QDomNode after = row;
            for (int i = 0; i < expansion.copiesAfter; ++i)
                after = tableElement.insertAfter(row.cloneNode(true), after);
        }
        row = next;
    }
    resetCursor();
}

void XmlReport::addColumn(int widthPixels, int span)
{
    if (tableElement.isNull())
        return;
    QDomElement column = document.createElement(QStringLiteral("Column"));
    column.setAttribute(QStringLiteral("ss:AutoFitWidth"), QStringLiteral("0"));
    // Converts pixels back to points, the unit of the file: 100 pixels at 0.75 are stored as 75.
    column.setAttribute(QStringLiteral("ss:Width"), numberText(widthPixels * double(columnPointsPerPixel)));
    // The span counts further columns, so 0 means one column and needs no attribute.
    if (span > 0)
        column.setAttribute(QStringLiteral("ss:Span"), span);
    // Columns without an index are placed in document order, so going after the last one makes
    // this the next column to the right. With no columns yet it goes before the first row, as the
    // format wants columns ahead of rows.
    const QDomElement lastColumn = tableElement.lastChildElement(QStringLiteral("Column"));
    if (!lastColumn.isNull())
        tableElement.insertAfter(column, lastColumn);
    else {
        const QDomElement firstRow = tableElement.firstChildElement(RowTag);
        if (firstRow.isNull())
            tableElement.appendChild(column);
        else
            tableElement.insertBefore(column, firstRow);
    }
    readColumnWidths();
}

// Adds up the widths of the columns before this one, so column 1 starts at 0. With two columns of
// 64 pixels, column 3 starts at 128. Columns beyond MaxColumns add nothing.
int XmlReport::columnLeft(int column) const
{
    int left = 0;
    for (int c = 1; c < column && c <= MaxColumns; ++c)
        left += columnWidths.at(c - 1);
    return left;
}

// With explicitOnly, 0 tells the caller that the row has no height of its own; otherwise the
// table's default is used, or 12.75 points when the table names none.
float XmlReport::rowHeightPoints(const QDomElement &row, bool explicitOnly) const
{
    if (row.isNull())
        return 0;
    if (row.hasAttribute(QStringLiteral("ss:Height")))
        return row.attribute(QStringLiteral("ss:Height")).toFloat();
    if (explicitOnly)
        return 0;
    return tableElement.attribute(QStringLiteral("ss:DefaultRowHeight"), QStringLiteral("12.75")).toFloat();
}

int XmlReport::rowHeight(const QDomElement &row, bool explicitOnly) const
{
    if (row.isNull())
        return 0;
    if (row.hasAttribute(QStringLiteral("ss:Height")))
        return SheetGeometry::rowPixels(row.attribute(QStringLiteral("ss:Height")), rowPointsPerPixel);
    if (explicitOnly)
        return 0;
    return SheetGeometry::rowPixels(
        tableElement.attribute(QStringLiteral("ss:DefaultRowHeight"), QStringLiteral("12.75")), rowPointsPerPixel);
}

bool XmlReport::isLandscape() const
{
    const QDomElement layout = ReportDom::firstDescendant(pageSetupElement, QStringLiteral("Layout"));
    // A missing Layout yields an empty attribute and therefore reads as portrait, which is why
    // setOrientation can store portrait by removing the element.
    return layout.attribute(QStringLiteral("x:Orientation")) == QLatin1String("Landscape");
}

void XmlReport::setOrientation(bool landscape)
{
    if (pageSetupElement.isNull())
        return;
    QDomElement layout = pageSetupElement.firstChildElement(QStringLiteral("Layout"));
    if (landscape) {
        if (layout.isNull())
            layout = pageSetupElement.appendChild(document.createElement(QStringLiteral("Layout"))).toElement();
        layout.setAttribute(QStringLiteral("x:Orientation"), QStringLiteral("Landscape"));
    } else if (!layout.isNull()) {
        pageSetupElement.removeChild(layout);
    }
    // The cached printable size depends on the orientation and the margins, and pageOverflow
    // compares against it, so it is renewed after either changes.
    printableSize(&printableWidth, &printableHeight);
}

// Gives centimetres. Any pointer may be null, and without a PageMargins element all four values
// are 0.
void XmlReport::pageMargins(float *left, float *right, float *top, float *bottom) const
{
    float values[4] = {0, 0, 0, 0};
    const QDomElement margins = ReportDom::firstDescendant(pageSetupElement, QStringLiteral("PageMargins"));
    if (!margins.isNull()) {
        const char *names[4] = {"x:Left", "x:Right", "x:Top", "x:Bottom"};
        for (int i = 0; i < 4; ++i)
            values[i] = SheetGeometry::marginCentimetres(margins.attribute(QLatin1String(names[i])));
    }
    if (left)
        *left = values[0];
    if (right)
        *right = values[1];
    if (top)
        *top = values[2];
    if (bottom)
        *bottom = values[3];
}

void XmlReport::setPageMargins(float left, float right, float top, float bottom)
{
    if (pageSetupElement.isNull())
        return;
    QDomElement margins = pageSetupElement.firstChildElement(QStringLiteral("PageMargins"));
    if (margins.isNull())
        margins = pageSetupElement.appendChild(document.createElement(QStringLiteral("PageMargins"))).toElement();
    margins.setAttribute(QStringLiteral("x:Bottom"), numberText(bottom / CmPerInch));
    margins.setAttribute(QStringLiteral("x:Left"), numberText(left / CmPerInch));
    margins.setAttribute(QStringLiteral("x:Right"), numberText(right / CmPerInch));
    margins.setAttribute(QStringLiteral("x:Top"), numberText(top / CmPerInch));
    printableSize(&printableWidth, &printableHeight);
}

// Besides the two results this refreshes printerDotsPerCm and printerDotsPerPixel, which
// pageMarginsPixels uses, so it must have run before that method is called.
bool XmlReport::printableSize(int *width, int *height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    const PrinterPage page = PrinterPage::defaultPrinter();
    double w = page.width;
    double h = page.height;
    if (isLandscape())
        std::swap(w, h);
    float left, right, top, bottom;
    pageMargins(&left, &right, &top, &bottom);
    printerDotsPerCm = page.dotsPerCm();
    printerDotsPerPixel = page.dotsPerPixel();
    // Margins are taken off in printer dots and the rest is converted to pixels: 4800 dots, 200
    // dots per cm, margins of 2 cm each side and 8 dots per pixel give (4800 - 800) / 8 = 500.
    if (width)
        *width = int((w - double(printerDotsPerCm) * (double(left) + right)) / double(printerDotsPerPixel));
    if (height)
        *height = int((h - double(printerDotsPerCm) * (double(top) + bottom)) / double(printerDotsPerPixel));
    return true;
}

// The height a new page starts with. It takes effect at the next reset of pageHeightUsed; the page
// in progress keeps its count.
void XmlReport::setPageStartHeight(int pixels)
{
    pageStartHeight = pixels;
}

// Measures the rows after lastMeasuredRow up to currentRow and adds them to pageHeightUsed. On
// overflow it returns true with currentRow moved back to the row the break belongs after, which is
// the row insertPageBreak numbers. It writes no break itself. Rows beyond the new currentRow are
// measured again by the next call.
bool XmlReport::pageOverflow(bool wholeBlock)
{
    if (currentRow.isNull())
        return false;
    QDomElement row;
    if (lastMeasuredRow.isNull()) {
        row = tableElement.firstChildElement(RowTag);
        lastMeasuredRow = row;
    } else {
        row = lastMeasuredRow.nextSiblingElement(RowTag);
    }
    // A page break right after the row where this page began would leave an empty page
    // and write a break with the number of the one before, which ends the breaks a
    // renderer follows: what alone does not fit a page stays on the page it begins.
    const bool pageJustBegun = !pageBreakRow.isNull() && lastMeasuredRow == pageBreakRow;
    bool overflow = false;
    if (wholeBlock) {
        int sum = 0;
        bool blockStartInStretch = false;
        for (; !row.isNull(); row = row.nextSiblingElement(RowTag)) {
            sum += rowHeight(row, false);
            // Leaving before the block test keeps currentRow itself from counting as a block
            // start; the break would otherwise go after the very row that did not fit.
            if (row == currentRow)
                break;
            if (row == blockStartRow)
                blockStartInStretch = true;
        }
        pageHeightUsed += sum;
        if (pageHeightUsed > printableHeight) {
            if (!pageJustBegun) {
                // The break goes after the last row measured earlier, so the whole new stretch
                // moves to the next page together.
                currentRow = lastMeasuredRow;
                overflow = true;
            } else if (blockStartInStretch) {
                // The page holds its header and a block moved onto it: the last block
                // goes on to the next page.
                currentRow = blockStartRow;
                overflow = true;
            }
            // An oversized stretch left on its page keeps its height in the count, so the next
            // call can overflow at once and break after it.
            if (overflow)
                pageHeightUsed = pageStartHeight;
        }
    } else {
        for (; !row.isNull(); row = row.nextSiblingElement(RowTag)) {
            pageHeightUsed += rowHeight(row, false);
            const QDomElement previous = row.previousSiblingElement(RowTag);
            // Nothing goes before the table's first row: a break there would be numbered 0.
            const bool firstOnPage = previous.isNull() || (pageJustBegun && previous == pageBreakRow);
            // A row that fills the page exactly still fits. With a limit of 100, 80 used and rows
            // of 15 and 10, the first reaches 95 and stays, the second reaches 105 and the break
            // goes after the first.
            if (pageHeightUsed > printableHeight && !firstOnPage) {
                pageHeightUsed = pageStartHeight;
                currentRow = previous;
                overflow = true;
                break;
            }
            if (row == currentRow)
                break;
        }
    }
    lastMeasuredRow = currentRow;
    return overflow;
}

void XmlReport::insertPageBreak()
{
    addRowBreak(currentRowNumber());
    pageHeightUsed = pageStartHeight;
    lastMeasuredRow = currentRow;
    // Remembered so that pageOverflow can tell that nothing has been placed on the new page yet.
    pageBreakRow = currentRow;
}

// Numbers rows from 1 by counting Row elements, which matches the sheet only once expandRows has
// run. Returns 0 for a row that is not in the table.
int XmlReport::rowNumber(const QDomElement &row) const
{
    if (row.isNull() || tableElement.isNull())
        return 0;
    // From the row last numbered (normally the previous page break) when it is above this one.
    RowNumberAnchor &anchor = *rowNumbers;
    // The anchor counts only while its row is still a child of the same table. Its number holds as
    // long as the rows above it stay the same; resetCursor drops it.
    if (!anchor.row.isNull() && anchor.table == tableElement && anchor.row.parentNode() == tableElement) {
        int steps = 0;
        // Walks up from the row: with the anchor at 40 and three steps taken, the number is 43. If
        // the anchor lies below the row, the walk runs out at the top and the full count follows.
        for (QDomElement r = row; !r.isNull(); r = r.previousSiblingElement(RowTag), ++steps) {
            if (r == anchor.row) {
                anchor.row = row;
                anchor.number += steps;
                return anchor.number;
            }
        }
    }
    int number = 0;
    for (QDomElement r = tableElement.firstChildElement(RowTag); !r.isNull(); r = r.nextSiblingElement(RowTag)) {
        ++number;
        if (r == row) {
            anchor.table = tableElement;
            anchor.row = row;
            anchor.number = number;
            return number;
        }
    }
    return 0;
}

int XmlReport::currentRowNumber() const
{
    return rowNumber(currentRow);
}

// The number is that of the last row above the break. Breaks are appended in the order of the
// calls, neither sorted nor checked for duplicates.
void XmlReport::addRowBreak(int rowNumber)
{
    if (worksheetElement.isNull())
        return;
    QDomElement pageBreaks = worksheetElement.firstChildElement(QStringLiteral("PageBreaks"));
    if (pageBreaks.isNull()) {
        pageBreaks = document.createElement(QStringLiteral("PageBreaks"));
        pageBreaks.setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
        worksheetElement.appendChild(pageBreaks);
    }
    QDomElement rowBreaks = pageBreaks.firstChildElement(QStringLiteral("RowBreaks"));
    if (rowBreaks.isNull())
        rowBreaks = pageBreaks.appendChild(document.createElement(QStringLiteral("RowBreaks"))).toElement();
    QDomElement rowBreak = rowBreaks.appendChild(document.createElement(QStringLiteral("RowBreak"))).toElement();
    // This Row element only holds the number as text; it sits under the worksheet's PageBreaks, so
    // walks over the table's rows do not meet it.
    QDomElement row = rowBreak.appendChild(document.createElement(RowTag)).toElement();
    row.appendChild(document.createTextNode(QString::number(rowNumber)));
}
