// Building workbooks, styles and blocks in code, and page header and footer texts.
#include "xmlreport.h"

#include "reportdom.h"

using namespace ReportFormat;

using ReportDom::RowTag;

namespace {
const double CmPerInch = 2.54;
} // namespace

// Builds the tree from the root down, because each step uses a handle set by the one before: the
// styles and the first sheet hang on workbookElement, and addStyle does nothing while
// stylesElement is null. The sheetName parameter hides the member of the same name, which
// addWorksheet sets.
void XmlReport::newWorkbook(const QString &sheetName, int rows, int columns)
{
    reset();
    // Assigning a new document only swaps this object's handle; a copy of the report still refers
    // to the former one.
    document = QDomDocument();
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version='1.0'")));
    // This instruction lets Windows open the .xml file in Excel rather than in a general XML
    // viewer.
    document.appendChild(document.createProcessingInstruction(QStringLiteral("mso-application"),
                                                              QStringLiteral("progid=\"Excel.Sheet\"")));
    workbookElement = document.appendChild(document.createElement(QStringLiteral("Workbook"))).toElement();
    if (workbookElement.isNull())
        return;
    // The "ss:" and "x:" prefixes are written as plain text in attribute names throughout, so they
    // mean something to a reader only through these declarations. The spreadsheet namespace is
    // declared twice because a default namespace covers elements but not attributes, which need
    // the "ss:" prefix.
    workbookElement.setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    workbookElement.setAttribute(QStringLiteral("xmlns:o"), QStringLiteral("urn:schemas-microsoft-com:office:office"));
    workbookElement.setAttribute(QStringLiteral("xmlns:x"), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
    workbookElement.setAttribute(QStringLiteral("xmlns:ss"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    workbookElement.setAttribute(QStringLiteral("xmlns:html"), QStringLiteral("http://www.w3.org/TR/REC-html40"));

    QDomElement properties = workbookElement.appendChild(
        document.createElement(QStringLiteral("DocumentProperties"))).toElement();
    if (!properties.isNull()) {
        // The element's own default namespace also covers its children, so Version needs no
        // prefix.
        properties.setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:office"));
        QDomElement version = properties.appendChild(document.createElement(QStringLiteral("Version"))).toElement();
        version.appendChild(document.createTextNode(QStringLiteral("11.5606")));
    }
    QDomElement excelWorkbook = workbookElement.appendChild(
        document.createElement(QStringLiteral("ExcelWorkbook"))).toElement();
    if (!excelWorkbook.isNull()) {
        excelWorkbook.setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
        excelWorkbook.appendChild(document.createElement(QStringLiteral("RefModeR1C1")));
    }
    stylesElement = workbookElement.appendChild(document.createElement(QStringLiteral("Styles"))).toElement();
    // Cells without a style of their own take the style "Default". The zeros and the empty font
    // name leave out the borders, the font name and the size, and with wrapText false the style
    // gets the "@" number format.
    addStyle(QStringLiteral("Default"), AlignLeft, AlignBottom, false, false, 0, 0, 0, QString(), 0, 0);
    addWorksheet(sheetName, rows, columns);
}

// The new sheet becomes the selected one: the worksheet, table and page setup handles move to it,
// so later appendTableRow and setPageHeader calls act on this sheet and no longer on the one added
// before.
void XmlReport::addWorksheet(const QString &name, int rows, int columns)
{
    // Set before addNamedRange runs, since that method puts the member sheetName in front of the
    // reference.
    sheetName = name;
    worksheetElement = workbookElement.appendChild(document.createElement(QStringLiteral("Worksheet"))).toElement();
    if (worksheetElement.isNull())
        return;
    worksheetElement.setAttribute(QStringLiteral("ss:Name"), name);
    worksheetElement.appendChild(document.createElement(QStringLiteral("Names")));
    addNamedRange(QStringLiteral("Print_Area"), QStringLiteral("R1C1:R%1C%2").arg(rows).arg(columns));

    tableElement = worksheetElement.appendChild(document.createElement(QStringLiteral("Table"))).toElement();
    if (!tableElement.isNull()) {
        // These are starting figures: appendTableRow adds rows without changing them.
        tableElement.setAttribute(QStringLiteral("ss:ExpandedColumnCount"), columns);
        tableElement.setAttribute(QStringLiteral("ss:ExpandedRowCount"), rows);
        tableElement.setAttribute(QStringLiteral("x:FullColumns"), QStringLiteral("1"));
        tableElement.setAttribute(QStringLiteral("x:FullRows"), QStringLiteral("1"));
    }
    QDomElement options = worksheetElement.appendChild(
        document.createElement(QStringLiteral("WorksheetOptions"))).toElement();
    if (!options.isNull()) {
        options.setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
        pageSetupElement = options.appendChild(document.createElement(QStringLiteral("PageSetup"))).toElement();
        // Left margin 2 cm; right, top and bottom 1 cm.
        setPageMargins(2, 1, 1, 1);
    }
}

QDomElement XmlReport::addNamedRange(const QString &name, const QString &reference)
{
    // The range is prepared only: a built sheet keeps an empty "Names", so its
    // print area is the whole table, whatever rows are added to it later.
    const QDomElement names = worksheetElement.firstChildElement(QStringLiteral("Names"));
    if (names.isNull())
        return QDomElement();
    QDomElement range = document.createElement(QStringLiteral("NamedRange"));
    range.setAttribute(QStringLiteral("ss:Name"), name);
    // Both values go in with one arg() call, so a "%2" inside a sheet name is not taken for a
    // placeholder. A sheet "Act" of 10 rows and 5 columns gives "Act!R1C1:R10C5".
    range.setAttribute(QStringLiteral("ss:RefersTo"), QStringLiteral("%1!%2").arg(sheetName, reference));
    return range;
}

// The id is not looked up first: a second call with the same id appends another Style instead of
// changing the first, so callers keep ids unique. To alter a border line of an existing style, use
// setStyleBorder.
void XmlReport::addStyle(const QString &id, int horizontal, int vertical, bool wrapText, bool shrinkToFit,
                         int borders, int lineStyle, int weight, const QString &fontName, int fontSize,
                         int fontFlags)
{
    if (stylesElement.isNull())
        return;
    QDomElement style = stylesElement.appendChild(document.createElement(QStringLiteral("Style"))).toElement();
    style.setAttribute(QStringLiteral("ss:ID"), id);
    writeAlignment(style, horizontal, vertical, wrapText, shrinkToFit);
    writeBorders(style, borders, lineStyle, weight);
    writeFont(style, fontName, fontSize, fontFlags);
    QDomElement format = style.appendChild(document.createElement(QStringLiteral("NumberFormat"))).toElement();
    // "@" is the text format, which shows a value as it was entered. A wrapping style keeps an
    // empty NumberFormat, which means the general format.
    if (!wrapText)
        format.setAttribute(QStringLiteral("ss:Format"), QStringLiteral("@"));
}

void XmlReport::writeAlignment(QDomElement &style, int horizontal, int vertical, bool wrapText, bool shrinkToFit)
{
    QDomElement alignment = style.appendChild(document.createElement(QStringLiteral("Alignment"))).toElement();
    alignment.setAttribute(QStringLiteral("ss:Horizontal"), horizontalText(horizontal));
    alignment.setAttribute(QStringLiteral("ss:Vertical"), verticalText(vertical));
    if (wrapText)
        alignment.setAttribute(QStringLiteral("ss:WrapText"), QStringLiteral("1"));
    if (shrinkToFit)
        alignment.setAttribute(QStringLiteral("ss:ShrinkToFit"), QStringLiteral("1"));
}

// The sides come as bit flags and share one line style and weight. BorderLeft | BorderBottom, for
// example, gives two Border elements, left first.
void XmlReport::writeBorders(QDomElement &style, int borders, int lineStyle, int weight)
{
    // Without a side or a line no Borders element is written at all, so setStyleBorder finds
    // nothing to change in such a style later.
    if (borders == 0 || lineStyle == 0 || lineStyle == LineNone)
        return;
    QDomElement element = style.appendChild(document.createElement(QStringLiteral("Borders"))).toElement();
    for (int side : {BorderLeft, BorderTop, BorderRight, BorderBottom}) {
        if (borders & side)
            addBorder(element, borderPositionText(side), lineStyle, weight);
    }
}

void XmlReport::addBorder(QDomElement &borders, const QString &position, int lineStyle, int weight)
{
    QDomElement border = borders.appendChild(document.createElement(QStringLiteral("Border"))).toElement();
    border.setAttribute(QStringLiteral("ss:Position"), position);
    setBorderLine(border, lineStyle, weight);
}

void XmlReport::setBorderLine(QDomElement &border, int lineStyle, int weight)
{
    border.setAttribute(QStringLiteral("ss:LineStyle"), lineStyleText(lineStyle));
    // Weight 0 leaves the attribute alone: a new border gets no weight, while a border changed
    // through setStyleBorder keeps the weight it had.
    if (weight != 0)
        border.setAttribute(QStringLiteral("ss:Weight"), weight);
}

void XmlReport::writeFont(QDomElement &style, const QString &fontName, int fontSize, int fontFlags)
{
    QDomElement font = style.appendChild(document.createElement(QStringLiteral("Font"))).toElement();
    font.setAttribute(QStringLiteral("x:CharSet"), QStringLiteral("204"));
    // Name and size go in together or not at all: a name with size 0 writes neither.
    if (!fontName.isEmpty() && fontSize != 0) {
        font.setAttribute(QStringLiteral("ss:FontName"), fontName);
        font.setAttribute(QStringLiteral("ss:Size"), fontSize);
    }
    if (fontFlags & FontBold)
        font.setAttribute(QStringLiteral("ss:Bold"), QStringLiteral("1"));
    if (fontFlags & FontItalic)
        font.setAttribute(QStringLiteral("ss:Italic"), QStringLiteral("1"));
    if (fontFlags & FontStrikeThrough)
        font.setAttribute(QStringLiteral("ss:StrikeThrough"), QStringLiteral("1"));
    if (fontFlags & FontUnderline)
        font.setAttribute(QStringLiteral("ss:Underline"), QStringLiteral("Single"));
}

// Changes a border line the style already has; it does not add a missing side. LineNone is ignored
// like 0, so this method cannot remove a line either.
void XmlReport::setStyleBorder(const QDomElement &style, int position, int lineStyle, int weight)
{
    if (style.isNull() || position == 0 || lineStyle == 0 || lineStyle == LineNone)
        return;
    QDomElement border = findStyleBorder(style, position);
    if (border.isNull())
        return;
    setBorderLine(border, lineStyle, weight);
}

// Starts an empty block whose name becomes its element tag in the block store. Call addBlockRow
// before the first addBlockCell: blockRow is not reset here and still points to the row built
// before. If the element cannot be added, the earlier block stays selected.
bool XmlReport::newBlock(const QString &blockName)
{
    QDomElement block = blockDocument.appendChild(blockDocument.createElement(blockName)).toElement();
    if (block.isNull())
        return false;
    block.setAttribute(QStringLiteral("Height"), 0);
    currentBlock = block;
    currentBlockName = blockName;
    return true;
}

void XmlReport::addBlockRow()
{
    if (currentBlock.isNull())
        return;
    appendRowTo(currentBlock);
    updateBlockHeight(currentBlock);
}

// Serves blocks and the sheet's table alike, and leaves the new row in blockRow, where
// addBlockCell puts its cells.
void XmlReport::appendRowTo(const QDomElement &parent)
{
    if (parent.isNull())
        return;
    // Blocks and sheets live in different documents, so the row is created by the document its
    // parent belongs to.
    QDomDocument owner = parent.ownerDocument();
    QDomElement row = owner.createElement(RowTag);
    QDomElement parentElement = parent;
    // The row goes right after the last Row, so other elements that follow the rows stay behind
    // them.
    const QDomElement lastRow = parent.lastChildElement(RowTag);
    if (lastRow.isNull())
        blockRow = parentElement.appendChild(row).toElement();
    else
        blockRow = parentElement.insertAfter(row, lastRow).toElement();
}

// Adds up all rows afresh, so repeated calls do not count a row twice: rows of 17 and 20 pixels
// give 37, a block without rows gives 0. A row height changed later reaches "Height" only with
// another call.
void XmlReport::updateBlockHeight(const QDomElement &block)
{
    if (block.isNull())
        return;
    int height = 0;
    for (QDomElement row = block.firstChildElement(RowTag); !row.isNull(); row = row.nextSiblingElement(RowTag))
        height += rowHeight(row, false);
    QDomElement element = block;
    element.setAttribute(QStringLiteral("Height"), height);
}

// Also moves blockRow to the new table row, so the addBlockCell calls that follow fill the sheet
// and not a block.
void XmlReport::appendTableRow()
{
    appendRowTo(tableElement);
}

bool XmlReport::addBlockCell(int mergeDown, int mergeAcross, const QString &styleId)
{
    // A cell merged over fewer than its own one column or row would make a workbook
    // that spreadsheet programs refuse or read with overlapping merges.
    if (blockRow.isNull() || mergeDown < 0 || mergeAcross < 0) {
        // Dropping the handle keeps the next setBlockCellText or setBlockCellName from writing
        // into the previous cell.
        blockCell = QDomElement();
        return false;
    }
    QDomDocument owner = blockRow.ownerDocument();
    blockCell = blockRow.appendChild(owner.createElement(QStringLiteral("Cell"))).toElement();
    // Merge counts are the rows or columns beyond the cell's own: mergeAcross 2 covers three
    // columns, and 0 needs no attribute.
    if (mergeDown != 0)
        blockCell.setAttribute(QStringLiteral("ss:MergeDown"), mergeDown);
    if (mergeAcross != 0)
        blockCell.setAttribute(QStringLiteral("ss:MergeAcross"), mergeAcross);
    blockCell.setAttribute(QStringLiteral("ss:StyleID"), styleId);
    return true;
}

// Call once per cell, after addBlockCell: each call appends another Data element and replaces
// none. The type is String even for digits, so "12" is stored as text.
void XmlReport::setBlockCellText(const QString &text)
{
    if (blockCell.isNull())
        return;
    QDomDocument owner = blockCell.ownerDocument();
    QDomElement data = blockCell.appendChild(owner.createElement(QStringLiteral("Data"))).toElement();
    data.setAttribute(QStringLiteral("ss:Type"), QStringLiteral("String"));
    data.appendChild(owner.createTextNode(text));
}

// Marks the cell as part of a named range; the range itself is not created here.
void XmlReport::setBlockCellName(const QString &name)
{
    if (blockCell.isNull())
        return;
    QDomDocument owner = blockCell.ownerDocument();
    QDomElement named = blockCell.appendChild(owner.createElement(QStringLiteral("NamedCell"))).toElement();
    named.setAttribute(QStringLiteral("ss:Name"), name);
}

void XmlReport::setPageHeader(float marginCm, const QString &left, const QString &centre, const QString &right)
{
    setHeaderFooter(QStringLiteral("Header"), marginCm, left, centre, right);
}

void XmlReport::setPageFooter(float marginCm, const QString &left, const QString &centre, const QString &right)
{
    setHeaderFooter(QStringLiteral("Footer"), marginCm, left, centre, right);
}

void XmlReport::setHeaderFooter(const QString &tag, float marginCm, const QString &left, const QString &centre,
                                const QString &right)
{
    if (pageSetupElement.isNull())
        return;
    // An existing element is reused, so a second call overwrites the margin and all three texts.
    QDomElement element = pageSetupElement.firstChildElement(tag);
    if (element.isNull())
        element = pageSetupElement.appendChild(document.createElement(tag)).toElement();
    // A margin of 1.27 cm becomes about 0.5 inch.
    element.setAttribute(QStringLiteral("x:Margin"), numberText(marginCm / CmPerInch));
    // The sections join in the order left, centre, right. Left "A" and right "B" with an empty
    // centre give "&ЛA&ПB"; three empty texts give an empty string, which clears an earlier header
    // or footer.
    element.setAttribute(QStringLiteral("x:Data"),
                         headerFooterSection(QStringLiteral("&Л"), left)
                             + headerFooterSection(QStringLiteral("&Ц"), centre)
                             + headerFooterSection(QStringLiteral("&П"), right));
}

QString XmlReport::headerFooterSection(const QString &code, const QString &text)
{
    // An empty section drops its code too, so no bare code stands in the string.
    if (text.isEmpty())
        return QString();
    return code + text;
}
