/*
 * Loads a workbook in spreadsheet XML into sheets, rows, cells, column widths, page settings and
 * styles. PrintBook::load opens the file and drives PrintBookReader, one forward pass that tracks
 * the nesting depth and, per sheet, which elements are open or already met. Rows are gathered as
 * written and expanded when their table closes. Cells carry provisional style numbers until the
 * stream has ended, because number formats need the finished styles. A refusal empties the book
 * again, and fileFault then tells the reason.
 */
#include "printbook.h"

#include "filefaults.h"
#include "reportnumberformat.h"
#include "sheetgeometry.h"
#include "templatelimits.h"
#include "xmlreport.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

const QString BlockMarker = QStringLiteral("#BLOCK#");

// The whole rows a print-titles reference names ("=Лист1!R3:R4", "R5", "=C1:C2,R3:R4"), as
// a first row and a count counted from 0; false for a reference that names no rows.
bool titleRowsOf(const QString &reference, int *first, int *count)
{
    // The look-ahead demands a comma or the end after the row number, so a cell range such as
    // "R1C1:R2C2" names no rows. In "=C1:C2,R3:R4" the comma lets the second part match.
    static const QRegularExpression rows(QStringLiteral("(?:^|[!,=])R(\\d+)(?::R(\\d+))?(?=,|$)"));
    const QRegularExpressionMatch match = rows.match(reference.trimmed());
    if (!match.hasMatch())
        return false;
    const int top = match.captured(1).toInt();
    const int bottom = match.captured(2).isEmpty() ? top : match.captured(2).toInt();
    // A number too large for an int converts to 0 and is refused here as well. The outputs are
    // written after this test, so a refusal leaves them untouched. "R3:R4" gives first 2 and count
    // 2.
    if (top < 1 || bottom < top)
        return false;
    *first = top - 1;
    *count = bottom - top + 1;
    return true;
}

// An attribute that may be missing: present tells them apart from an empty one.
struct Attribute {
    bool present = false;
    QString text;
};

// An element the reader looks for: whether one was met, and the depth at which it is
// open (0 while it is not).
struct Tracked {
    // Remains true after the element has closed; this is how openFirst passes over later elements
    // of the same kind.
    bool seen = false;
    int depth = 0;

    bool isOpen() const { return depth > 0; }
    // Whether an element at that depth is a child of this one.
    bool holdsChildAt(int childDepth) const { return depth > 0 && childDepth == depth + 1; }
    void open(int at)
    {
        seen = true;
        depth = at;
    }
    // Opens the element when it is the first one met.
    bool openFirst(int at)
    {
        if (seen)
            return false;
        open(at);
        return true;
    }
    bool closesAt(int at)
    {
        // True just for the end tag of the open element itself. The depth alone identifies it,
        // since open elements lie inside one another and no two share a depth.
        if (depth == 0 || at != depth)
            return false;
        depth = 0;
        return true;
    }
};

// A row of a sheet's table as the file holds it, before the expansion.
struct SourceRow {
    // Presence is kept beside the text because RowExpander takes both, and because a row's
    // expansion also depends on whether its neighbours had a span or an index.
    bool hasIndex = false;
    bool hasSpan = false;
    QString index;
    QString span;
    PrintRow row;
    bool blockMarker = false;
};

} // namespace

// Lets QVector move the rows as raw memory when it grows. It stands outside the unnamed namespace
// because it specialises a global template of Qt.
Q_DECLARE_TYPEINFO(SourceRow, Q_MOVABLE_TYPE);

// Reads the stream into the book in one pass. Elements are recognised where the DOM
// walks of XmlReport find them: worksheets below the workbook, the first "Table" of a
// sheet with its "Column" and "Row" children, the cells of a row with their first
// "Data", the first "WorksheetOptions" with its first "PageSetup" and "Print", the first
// "PageBreaks" with its first "RowBreaks". Every table of a sheet is checked against the
// limits of a sheet.
class PrintBookReader
{
public:
    PrintBookReader(PrintBook &book, QXmlStreamReader &xml) : book(book), xml(xml) {}

    bool read();
    // Why read() failed, as the words of a damaged file (FileFaults::damagedText).
    QString damage() const;

private:
    // An element whose text is being collected, and where it goes.
    enum class TextFor { Nothing, Cell, RowBreak, PaperSize };

    Attribute attribute(const QXmlStreamAttributes &attributes, QLatin1String name) const;
    bool startElement();
    void endElement();
    void startSheet();
    void collectText(TextFor target);
    bool startTable();
    bool startRow();
    bool startCell();
    void startColumn();
    void startStyleElement();
    void finishTable();
    // Gives each style id a number in order of first use; "s21", "s22", "s21" become 0, 1, 0.
    int styleName(const QString &id);

    PrintBook &book;
    QXmlStreamReader &xml;
    int depth = 0;
    bool refused = false;  // a table whose row expansion would add too many rows

    // The "Styles" element, copied into a small document for XmlReport's style readers.
    XmlReport styleSource;
    Tracked styles;
    // The element that receives the next style child or text; null outside "Styles".
    QDomElement styleParent;

    // The sheet being read, with the elements of it that the reader is in or has met.
    PrintSheet *sheet = nullptr;
    // Kept in one struct so that a new sheet resets it in one assignment.
    struct SheetElements {
        Tracked sheet;
        Tracked table;       // any table of the sheet; every one is checked
        Tracked row;
        Tracked cell;
        Tracked cellData;
        Tracked options;
        Tracked pageSetup;
        Tracked layout;
        Tracked margins;
        Tracked print;
        Tracked paper;
        Tracked names;
        Tracked pageBreaks;
        Tracked rowBreaks;
        Tracked rowBreak;
        Tracked rowBreakRow;
        bool modelTable = false;  // the table being read is the sheet's first, read into the sheet
        bool breaksEnded = false;
    } in;

    QString tableStyle;
    qint64 lastColumn = 0;
    int defaultColumnWidth = 0;
    // The checks run for every table, with positions of their own; lastColumn and lastCellColumn
    // advance for the table that is read into the sheet.
    TemplateLimits::PlacementCheck columnCheck{TemplateLimits::SheetColumns};
    TemplateLimits::PlacementCheck rowCheck{XmlReport::MaxRows};
    TemplateLimits::ExpansionCount expansion;
    QVector<SourceRow> sourceRows;

    qint64 rowPosition = 0;
    TemplateLimits::PlacementCheck cellCheck{TemplateLimits::SheetColumns};
    qint64 lastCellColumn = 0;
    QString rowStyle;

    TextFor textFor = TextFor::Nothing;
    // The depth of the element being collected, by which its end tag is told from those of
    // elements inside it.
    int textDepth = 0;
    QString text;

    QHash<QString, int> styleNames;
    // The reverse of styleNames: the id at each provisional number, in step with the map.
    QVector<QString> styleIds;
};

Attribute PrintBookReader::attribute(const QXmlStreamAttributes &attributes, QLatin1String name) const
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.qualifiedName() == name) {
            const QStringRef value = a.value();
            // An attribute written as empty gives an empty string that is not null, while a
            // missing one leaves the text null.
            return Attribute{true, value.isEmpty() ? QString(QLatin1String("")) : value.toString()};
        }
    }
    return Attribute{};
}

int PrintBookReader::styleName(const QString &id)
{
    const auto found = styleNames.constFind(id);
    if (found != styleNames.constEnd())
        return found.value();
    styleIds.append(id);
    styleNames.insert(id, styleIds.size() - 1);
    return styleIds.size() - 1;
}

// Runs the pass, then settles what needs the complete styles. False means that the book is half
// filled and must be cleared, as load does.
bool PrintBookReader::read()
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // Counted before the call, so the root is handled at depth 1. On a refusal the count
            // stays as it is, and damage() reads it to tell excessive nesting from other causes.
            if (++depth > TemplateLimits::MaxNesting || !startElement())
                return false;
            break;
        case QXmlStreamReader::EndElement:
            endElement();
            // Counted down after the call, so that an element's end sees the same depth as its
            // start.
            --depth;
            // endElement returns nothing; finishTable reports too many expanded rows through this
            // flag.
            if (refused)
                return false;
            break;
        case QXmlStreamReader::Characters:
            // The DOM drops text that is only white space.
            if (xml.isWhitespace() && !xml.isCDATA())
                break;
            // One text may arrive in several pieces, for instance around CDATA, hence the append.
            if (textFor != TextFor::Nothing)
                text.append(xml.text());
            else if (styles.isOpen() && !styleParent.isNull())
                styleParent.appendChild(styleSource.document.createTextNode(xml.text().toString()));
            break;
        default:
            break;
        }
    }
    // The loop also ends at malformed or truncated XML, which has to be told from a proper end.
    if (xml.hasError())
        return false;
    book.drawStyles.read(styleSource);
    // Translates provisional numbers into indexes of drawStyles, so that each distinct id is
    // looked up once rather than once per cell.
    QVector<int> styleOfName(styleIds.size());
    for (int i = 0; i < styleIds.size(); ++i)
        styleOfName[i] = book.drawStyles.indexOf(styleIds.at(i));
    for (PrintSheet &s : book.sheetList) {
        for (PrintCell &cell : s.cells) {
            // Must come before the number is formatted, since the next step takes the format from
            // the final style.
            cell.style = styleOfName.value(cell.style, 0);
            if (cell.number)
                cell.text = ReportNumberFormat::displayText(cell.text, book.drawStyles.at(cell.style).numberFormat);
        }
    }
    return true;
}

bool PrintBookReader::startElement()
{
    const QStringRef name = xml.qualifiedName();
    if (depth == 1) {
        // Another root is no failure here: the elements below it are passed over and the book ends
        // up without sheets.
        book.workbook = name == QLatin1String("Workbook");
        return true;
    }
    if (!book.workbook)
        return true;
    // Tested before the sheets, so that whatever lies inside "Styles" is copied and not
    // interpreted.
    if (styles.isOpen()) {
        startStyleElement();
        return true;
    }
    if (depth == 2 && name == QLatin1String("Styles") && styles.openFirst(depth)) {
        startStyleElement();
        styleSource.stylesElement = styleParent;
        return true;
    }
    // A worksheet is accepted at any depth below the root, but not inside another one; topLevel
    // records whether it was a direct child.
    if (!sheet) {
        if (name == QLatin1String("Worksheet"))
            startSheet();
        return true;
    }
    // Elements inside the collected one change no state, yet their characters are still added:
    // "a<B>b</B>" in a cell gives "ab".
    if (textFor != TextFor::Nothing)
        return true;

    // While a table is open, everything below it is dealt with here, so a table nested in it is
    // passed over.
    if (in.table.isOpen()) {
        if (in.table.holdsChildAt(depth) && name == QLatin1String("Row"))
            return startRow();
        if (in.table.holdsChildAt(depth) && name == QLatin1String("Column")) {
            qint64 first = 0;
            const QXmlStreamAttributes attributes = xml.attributes();
            // A position outside the sheet refuses the whole file, even when it stands in a table
            // that is not read into the sheet.
            if (!columnCheck.place(attribute(attributes, QLatin1String("ss:Index")).text,
                                   attribute(attributes, QLatin1String("ss:Span")).text, &first))
                return false;
            if (in.modelTable)
                startColumn();
            return true;
        }
        if (in.row.holdsChildAt(depth) && name == QLatin1String("Cell"))
            return startCell();
        // openFirst stands before the test of modelTable, so the first "Data" is tracked in every
        // table, while its text is taken for the sheet's first table alone.
        if (in.cell.holdsChildAt(depth) && name == QLatin1String("Data") && in.cellData.openFirst(depth)
            && in.modelTable) {
            sheet->cells.last().number =
                attribute(xml.attributes(), QLatin1String("ss:Type")).text == QLatin1String("Number");
            collectText(TextFor::Cell);
        }
        return true;
    }
    if (name == QLatin1String("Table"))
        return startTable();

    if (in.sheet.holdsChildAt(depth)) {
        if (name == QLatin1String("WorksheetOptions"))
            in.options.openFirst(depth);
        else if (name == QLatin1String("PageBreaks"))
            in.pageBreaks.openFirst(depth);
        else if (name == QLatin1String("Names"))
            in.names.openFirst(depth);
        return true;
    }
    if (in.names.holdsChildAt(depth)) {
        const QXmlStreamAttributes attributes = xml.attributes();
        // The condition does the work: titleRowsOf, called last, fills the two fields. The body
        // runs when the reference names no rows and clears what an earlier "Print_Titles" may have
        // set.
        if (name == QLatin1String("NamedRange")
            && attribute(attributes, QLatin1String("ss:Name")).text == QLatin1String("Print_Titles")
            && !titleRowsOf(attribute(attributes, QLatin1String("ss:RefersTo")).text, &sheet->titleFirst,
                            &sheet->titleRows)) {
            sheet->titleFirst = 0;
            sheet->titleRows = 0;
        }
        return true;
    }
    if (in.options.holdsChildAt(depth)) {
        if (name == QLatin1String("PageSetup"))
            in.pageSetup.openFirst(depth);
        else if (name == QLatin1String("Print"))
            in.print.openFirst(depth);
        return true;
    }
    if (in.pageSetup.isOpen()) {
        if (name == QLatin1String("Layout") && in.layout.openFirst(depth)) {
            sheet->landscape = attribute(xml.attributes(), QLatin1String("x:Orientation")).text
                               == QLatin1String("Landscape");
        } else if (name == QLatin1String("PageMargins") && in.margins.openFirst(depth)) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // The order fixes the meaning of the margins array: left, right, top, bottom.
            const QLatin1String names[4] = {QLatin1String("x:Left"), QLatin1String("x:Right"),
                                            QLatin1String("x:Top"), QLatin1String("x:Bottom")};
            for (int i = 0; i < 4; ++i)
                sheet->margins[i] = SheetGeometry::marginCentimetres(attribute(attributes, names[i]).text);
        }
        return true;
    }
    if (in.print.isOpen()) {
        if (name == QLatin1String("PaperSizeIndex") && in.paper.openFirst(depth))
            collectText(TextFor::PaperSize);
        return true;
    }
    if (in.pageBreaks.holdsChildAt(depth) && name == QLatin1String("RowBreaks")) {
        in.rowBreaks.openFirst(depth);
    } else if (in.rowBreaks.holdsChildAt(depth) && name == QLatin1String("RowBreak")) {
        // Each break counts, hence open and not openFirst. Its "Row" tracking starts afresh so
        // that the first "Row" of every break is taken.
        in.rowBreak.open(depth);
        in.rowBreakRow = Tracked();
    } else if (in.rowBreak.holdsChildAt(depth) && name == QLatin1String("Row") && in.rowBreakRow.openFirst(depth)) {
        collectText(TextFor::RowBreak);
    }
    return true;
}

void PrintBookReader::collectText(TextFor target)
{
    textFor = target;
    textDepth = depth;
    text.clear();
}

void PrintBookReader::endElement()
{
    if (styles.isOpen()) {
        // Steps back up the copied tree. At the end of "Styles" the parent is the document, which
        // is no element, so styleParent becomes null.
        styleParent = styleParent.parentNode().toElement();
        styles.closesAt(depth);
        return;
    }
    if (!sheet)
        return;
    if (textFor != TextFor::Nothing) {
        // The end of an element inside the collected one; collecting goes on.
        if (depth != textDepth)
            return;
        if (textFor == TextFor::Cell) {
            // The last cell is the one whose "Data" has just ended, because no cell can start
            // while its text is being collected.
            PrintCell &cell = sheet->cells.last();
            cell.text = text;
            if (text.contains(BlockMarker))
                sourceRows.last().blockMarker = true;
        } else if (textFor == TextFor::PaperSize) {
            sheet->paperSizeIndex = text.toInt();
        } else if (textFor == TextFor::RowBreak && !in.breaksEnded) {
            // A break without a number ends the series, as does one without a "Row".
            if (text.isEmpty())
                in.breaksEnded = true;
            else
                sheet->rowBreaks.append(text.toInt());
        }
        textFor = TextFor::Nothing;
        text.clear();
        // Closes the element below like any other.
    }
    if (in.cell.closesAt(depth) || in.row.closesAt(depth))
        return;
    if (in.table.closesAt(depth)) {
        finishTable();
    } else if (in.rowBreak.closesAt(depth)) {
        // A "RowBreak" that closes without having met a "Row" ends the series too.
        if (!in.rowBreakRow.seen)
            in.breaksEnded = true;
    } else if (in.sheet.closesAt(depth)) {
        sheet = nullptr;
    } else {
        // The order of this list does not matter, since at most one open element has this depth.
        for (Tracked *element : {&in.cellData, &in.rowBreakRow, &in.rowBreaks, &in.pageBreaks, &in.names, &in.pageSetup,
                                 &in.layout, &in.margins, &in.paper, &in.print, &in.options}) {
            if (element->closesAt(depth))
                break;
        }
    }
}

void PrintBookReader::startStyleElement()
{
    QDomElement element = styleSource.document.createElement(xml.qualifiedName().toString());
    // Attributes keep their names with the prefix, as this reader sees them.
    for (const QXmlStreamAttribute &a : xml.attributes())
        element.setAttribute(a.qualifiedName().toString(), a.value().toString());
    if (styleParent.isNull())
        styleSource.document.appendChild(element);
    else
        styleParent.appendChild(element);
    styleParent = element;
}

void PrintBookReader::startSheet()
{
    book.sheetList.append(PrintSheet());
    // Points into the list and holds until the next append, which cannot come before this sheet
    // has closed and reset the pointer.
    sheet = &book.sheetList.last();
    sheet->name = attribute(xml.attributes(), QLatin1String("ss:Name")).text;
    sheet->topLevel = depth == 2;
    // Zero widths stand for a sheet without a table; startTable replaces them with the default
    // width.
    sheet->columnWidths.fill(0, XmlReport::MaxColumns);
    in = SheetElements();
    in.sheet.open(depth);
    sourceRows.clear();
}

bool PrintBookReader::startTable()
{
    // The first table met in the sheet becomes its model. This must be read before open() marks a
    // table as seen.
    in.modelTable = !in.table.seen;
    in.table.open(depth);
    // Positions and row counts start anew for each table; they do not add up over a sheet.
    columnCheck = TemplateLimits::PlacementCheck(TemplateLimits::SheetColumns);
    rowCheck = TemplateLimits::PlacementCheck(XmlReport::MaxRows);
    expansion = TemplateLimits::ExpansionCount();
    if (!in.modelTable)
        return true;
    const QXmlStreamAttributes attributes = xml.attributes();
    const Attribute columnWidth = attribute(attributes, QLatin1String("ss:DefaultColumnWidth"));
    const Attribute rowHeight = attribute(attributes, QLatin1String("ss:DefaultRowHeight"));
    sheet->hasTable = true;
    // The fallbacks of 48 and 12.75 apply when the attribute is missing; one that is present but
    // empty is passed on as empty.
    defaultColumnWidth = SheetGeometry::columnPixels(columnWidth.present ? columnWidth.text : QStringLiteral("48"),
                                                     PrintBook::ColumnPointsPerPixel);
    sheet->columnWidths.fill(defaultColumnWidth, XmlReport::MaxColumns);
    sheet->defaultRowHeight = SheetGeometry::defaultRowPixels(
        rowHeight.present ? rowHeight.text : QStringLiteral("12.75"), PrintBook::RowPointsPerPixel, true);
    tableStyle = attribute(attributes, QLatin1String("ss:StyleID")).text;
    lastColumn = 0;
    return true;
}

void PrintBookReader::startColumn()
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const Attribute index = attribute(attributes, QLatin1String("ss:Index"));
    const Attribute width = attribute(attributes, QLatin1String("ss:Width"));
    // Moves lastColumn on, so that a following column without an index continues after this one
    // and its span.
    const SheetGeometry::Placement placed = SheetGeometry::placeNext(
        &lastColumn, index.present, index.text, attribute(attributes, QLatin1String("ss:Span")).text);
    const int pixels = width.present ? SheetGeometry::columnPixels(width.text, PrintBook::ColumnPointsPerPixel)
                                     : defaultColumnWidth;
    SheetGeometry::setColumnWidths(&sheet->columnWidths, placed, pixels);
}

bool PrintBookReader::startRow()
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const Attribute index = attribute(attributes, QLatin1String("ss:Index"));
    const Attribute span = attribute(attributes, QLatin1String("ss:Span"));
    // Also sets rowPosition, which startCell needs to check how far a merged cell reaches down.
    if (!rowCheck.place(index.text, span.text, &rowPosition))
        return false;
    // Only counted here; finishTable judges the total once the last row is known.
    expansion.addRow(index.present, index.text, span.text);
    in.row.open(depth);
    cellCheck = TemplateLimits::PlacementCheck(TemplateLimits::SheetColumns);
    lastCellColumn = 0;
    if (!in.modelTable)
        return true;
    SourceRow source;
    source.hasIndex = index.present;
    source.index = index.text;
    source.hasSpan = span.present;
    source.span = span.text;
    const Attribute height = attribute(attributes, QLatin1String("ss:Height"));
    if (height.present)
        source.row.height = SheetGeometry::rowPixels(height.text, PrintBook::RowPointsPerPixel);
    // The row's cells will lie in one unbroken run from here, with cellCount growing as they are
    // appended.
    source.row.firstCell = sheet->cells.size();
    sourceRows.append(source);
    // Assigned for every row, also when empty, so that a row without a style does not keep the one
    // of the row before.
    rowStyle = attribute(attributes, QLatin1String("ss:StyleID")).text;
    return true;
}

bool PrintBookReader::startCell()
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const Attribute index = attribute(attributes, QLatin1String("ss:Index"));
    const Attribute across = attribute(attributes, QLatin1String("ss:MergeAcross"));
    const Attribute down = attribute(attributes, QLatin1String("ss:MergeDown"));
    qint64 first = 0;
    // Checks the reach to the right against the sheet's columns and the reach downwards against
    // its rows before anything is stored.
    if (!cellCheck.place(index.text, across.text, &first)
        || !TemplateLimits::mergeDownFits(down.text, rowPosition, XmlReport::MaxRows))
        return false;
    in.cell.open(depth);
    in.cellData = Tracked();
    if (!in.modelTable)
        return true;
    PrintCell cell;
    const SheetGeometry::Placement placed = SheetGeometry::placeNext(&lastCellColumn, index.present, index.text,
                                                                     across.text);
    cell.column = placed.first;
    cell.lastColumn = placed.last;
    cell.mergeDown = down.text.toInt();
    // Chosen from the ids of the cell, its row and its table. The result is a provisional number
    // that read() exchanges later.
    cell.style = styleName(
        SheetGeometry::drawnStyleId(attribute(attributes, QLatin1String("ss:StyleID")).text, rowStyle, tableStyle));
    sheet->cells.append(cell);
    ++sourceRows.last().row.cellCount;
    return true;
}

void PrintBookReader::finishTable()
{
    // Applies to every table of the sheet, though rows are built from the first one alone.
    if (!expansion.within())
        refused = true;
    if (!in.modelTable)
        return;
    in.modelTable = false;
    // Rows from the first one that marks a template block ("#BLOCK#") on are a
    // template's blocks, not part of the report.
    SheetGeometry::RowExpander expander(XmlReport::MaxRows);
    QVector<PrintRow> &rows = sheet->rows;
    for (int i = 0; i < sourceRows.size(); ++i) {
        const SourceRow &source = sourceRows.at(i);
        // The neighbours decide together with the row itself how many copies and empty rows stand
        // between them, so the expansion has to wait until all rows are known.
        const bool previousHasSpan = i > 0 && sourceRows.at(i - 1).hasSpan;
        const bool nextHasIndex = i + 1 < sourceRows.size() && sourceRows.at(i + 1).hasIndex;
        const SheetGeometry::RowExpansion e = expander.place(source.hasIndex, source.index, source.hasSpan,
                                                             source.span, previousHasSpan, nextHasIndex);
        // Copies and gaps owed to the space above go in before the marker is tested, so they
        // remain even when this row starts the template blocks.
        for (int c = 0; c < e.previousCopiesBefore; ++c)
            rows.append(sourceRows.at(i - 1).row);
        rows.insert(rows.size(), e.emptyBefore, PrintRow());
        // Leaves before the row is appended. Cells from here on stay in the sheet's cell list, but
        // no row refers to them.
        if (source.blockMarker)
            break;
        rows.append(source.row);
        // Copies keep the same firstCell and cellCount: two copies make three rows that share one
        // set of cells, so a change to such a cell shows in all of them.
        rows.insert(rows.size(), e.copiesAfter, source.row);
    }
    sourceRows.clear();
}

PrintBook::PrintBook() = default;

void PrintBook::clear()
{
    fault = Fault();
    workbook = false;
    sheetList.clear();
    drawStyles = ReportDrawStyles();
}

QString PrintBookReader::damage() const
{
    // Asked first, because excessive nesting is a limit of this reader and leaves no error in the
    // XML stream.
    if (depth > TemplateLimits::MaxNesting)
        return QStringLiteral("его элементы вложены глубже %1 уровней").arg(TemplateLimits::MaxNesting);
    if (xml.hasError()) {
        if (xml.device() && xml.device()->size() == 0)
            return QStringLiteral("он пуст");
        return QStringLiteral("разметка нарушена в строке %1, позиция %2").arg(xml.lineNumber()).arg(xml.columnNumber());
    }
    // What remains is a refused placement or too many expanded rows.
    return QStringLiteral("его ячейки выходят за пределы листа");
}

bool PrintBook::load(const QString &fileName)
{
    clear();
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        fault = {fileName, file.errorString(), QString()};
        return false;
    }
    // Read from the file in small pieces: neither the file nor its decoded text is held
    // in memory as a whole.
    QXmlStreamReader xml(&file);
    // Names are compared with their prefix as written, such as "ss:Index", and an undeclared
    // prefix is no error.
    xml.setNamespaceProcessing(false);
    PrintBookReader reader(*this, xml);
    if (!reader.read()) {
        const QString damage = reader.damage();
        // Drops the sheets read so far. It also resets the fault, so the fault is set afterwards.
        clear();
        fault = {fileName, QString(), damage};
        return false;
    }
    return true;
}

QString PrintBook::fileFault() const
{
    if (fault.path.isEmpty() && fault.damage.isEmpty() && fault.systemText.isEmpty())
        return QString();
    // Damage goes before the system's text: it means that the file could be opened but its content
    // was refused.
    if (!fault.damage.isEmpty())
        return FileFaults::damagedText(fault.damage, FileFaults::Origin::Chosen);
    return FileFaults::reason(fault.path, fault.systemText, FileFaults::Access::Read);
}

const PrintSheet *PrintBook::sheet(const QString &name) const
{
    for (const PrintSheet &s : sheetList) {
        // An empty name takes the first sheet, and of several sheets with one name the first is
        // found. The pointer leads into the book, so a later load or clear ends its use.
        if (name.isEmpty() || s.name == name)
            return &s;
    }
    return nullptr;
}
