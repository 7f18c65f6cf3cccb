// Workbook, sheet selection, block store, row cursor, placeholders and saving.
#include "xmlreport.h"

#include "reportdom.h"
#include "reportfonts.h"
#include "reportxmlwriter.h"
#include "templatelimits.h"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>

#include <cstring>

using ReportDom::RowTag;
using ReportDom::CellTag;

namespace {
const QString DataTag = QStringLiteral("Data");
// A row with this text in a cell starts a block; the rows below it, up to the next such row or the
// end of the table, belong to the block.
const QString BlockMarker = QStringLiteral("#BLOCK#");
const QString TypeAttr = QStringLiteral("ss:Type");
const QString NumberType = QStringLiteral("Number");
const QString StringType = QStringLiteral("String");

// Whether text holds needle (not empty), as QString::contains does; most cell texts are
// short, where looking for the first character and comparing from there is quicker.
bool containsText(const QString &text, const QString &needle)
{
    const int length = text.size();
    const int size = needle.size();
    if (size > length)
        return false;
    const QChar *chars = text.constData();
    const QChar first = needle.at(0);
    const size_t bytes = size_t(size) * sizeof(QChar);
    // The bound keeps memcmp inside the text: with 10 characters and a needle of 4, the last start
    // tried is 6.
    for (int i = 0; i + size <= length; ++i) {
        if (chars[i] == first && std::memcmp(chars + i, needle.constData(), bytes) == 0)
            return true;
    }
    return false;
}
} // namespace

// The row number anchor has to exist from the start, because setCurrentSheet() and appendBlock()
// use it without a check.
XmlReport::XmlReport()
    : columnWidths(MaxColumns, 64),
      rowNumbers(std::make_shared<RowNumberAnchor>())
{
    ReportFonts::install();
    reset();
    setScreenScale(true);
}

// Drops the handles into the document and the measuring state. The document itself, the stored
// blocks and the placeholder index stay.
void XmlReport::reset()
{
    pageStartHeight = 0;
    workbookElement = QDomElement();
    stylesElement = QDomElement();
    worksheetElement = QDomElement();
    tableElement = QDomElement();
    pageSetupElement = QDomElement();
    printElement = QDomElement();
    currentRow = QDomElement();
    lastMeasuredRow = QDomElement();
    currentBlock = QDomElement();
    blockStartRow = QDomElement();
    blockRow = QDomElement();
    blockCell = QDomElement();
    pageHeightUsed = 0;
    currentBlockName.clear();
    rowFitFactor = 1.1f;
}

namespace {

QString markupBreak(qint64 line, qint64 column)
{
    return QStringLiteral("разметка нарушена в строке %1, позиция %2").arg(line).arg(column);
}

// Why a text refused for its document type is refused: its markup breaking off before the
// first element (where), or the entities it declares.
QString markupBreakBeforeRoot(const QByteArray &content)
{
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Reaching the first element means that the markup before it is sound, which leaves the
        // declared entities as the reason.
        if (token == QXmlStreamReader::StartElement)
            break;
        if (token == QXmlStreamReader::Invalid)
            return markupBreak(xml.lineNumber(), xml.columnNumber());
    }
    return QStringLiteral("в нём объявлены сущности, которых программа не читает");
}

} // namespace

// Reads the whole file, checks it, parses it and selects its first sheet. The fault is cleared
// first, so fileFault() tells about the latest load or save only.
bool XmlReport::load(const QString &fileName)
{
    lastFault = FileFault();
    if (fileName.isEmpty()) {
        noteFault(fileName, FileFaults::Access::Read, QString());
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        noteFault(fileName, FileFaults::Access::Read, file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    // readAll() reports no failure itself, so a read broken off halfway shows only here. Both
    // values are taken before close(), which resets the error state.
    const bool read = file.error() == QFileDevice::NoError;
    const QString readError = file.errorString();
    file.close();
    if (!read) {
        noteFault(fileName, FileFaults::Access::Read, readError);
        return false;
    }
    // A file that declares entities, is nested too deeply for the parser, or whose
    // positions and spans do not fit a sheet, is refused as an unreadable one.
    QString damage;
    // The order of the checks matters: entities and nesting are examined on the raw bytes before
    // the parser sees them, and the sheet limits need the parsed document. The first check that
    // fails gives the reason.
    QString parseError;
    int line = 0;
    int column = 0;
    if (content.trimmed().isEmpty())
        damage = QStringLiteral("он пуст");
    else if (!TemplateLimits::withoutEntityDeclarations(content))
        damage = markupBreakBeforeRoot(content);
    else if (!TemplateLimits::nestingWithin(content))
        damage = QStringLiteral("его элементы вложены глубже %1 уровней").arg(TemplateLimits::MaxNesting);
    else if (!document.setContent(content, &parseError, &line, &column))
        damage = markupBreak(line, column);
    else if (!TemplateLimits::sheetsFit(document, MaxRows))
        damage = QStringLiteral("его ячейки выходят за пределы листа");
    if (!damage.isEmpty()) {
        // Left empty, as a text that does not parse leaves it.
        document.setContent(QByteArray());
        noteFault(fileName, FileFaults::Access::Read, QString(), damage);
        return false;
    }
    workbookElement = document.firstChildElement(QStringLiteral("Workbook"));
    stylesElement = workbookElement.isNull()
                        ? QDomElement()
                        : workbookElement.firstChildElement(QStringLiteral("Styles"));
    // Blocks of an earlier file go before setCurrentSheet() cuts new ones. Otherwise findBlock(),
    // which takes the first match, would return the old block of the same name.
    clearBlocks();
    setCurrentSheet(QString());
    return true;
}

bool XmlReport::isSpreadsheet() const
{
    return !workbookElement.isNull() && !ReportDom::worksheets(workbookElement).isEmpty();
}

QString XmlReport::rootName() const
{
    return document.documentElement().tagName();
}

// Sets every field of the fault, so nothing of an earlier one shows through. An empty damage means
// that the file could not be read or written, a filled one that its content was refused.
void XmlReport::noteFault(const QString &path, FileFaults::Access access, const QString &systemText,
                          const QString &damage)
{
    lastFault.path = path;
    lastFault.access = access;
    lastFault.systemText = systemText;
    lastFault.damage = damage;
    lastFault.failed = true;
}

// Gives an empty string when nothing failed. Damaged content comes before any system text, and a
// write that failed without a system text gets the general wording.
QString XmlReport::fileFault(FileFaults::Origin origin) const
{
    if (!lastFault.failed)
        return QString();
    if (!lastFault.damage.isEmpty())
        return FileFaults::damagedText(lastFault.damage, origin);
    if (lastFault.systemText.isEmpty() && lastFault.access == FileFaults::Access::Write)
        return FileFaults::writeFailedText();
    return FileFaults::reason(lastFault.path, lastFault.systemText, lastFault.access, origin);
}

// The name goes both ways: an empty one picks the first worksheet and receives its name, any other
// must match exactly, letter case included. A null element means that there is no such sheet.
QDomElement XmlReport::worksheetByName(QString *name) const
{
    const QDomElement workbook = document.firstChildElement(QStringLiteral("Workbook"));
    if (workbook.isNull())
        return QDomElement();
    for (const QDomElement &sheet : ReportDom::worksheets(workbook)) {
        if (name->isEmpty()) {
            *name = sheet.attribute(QStringLiteral("ss:Name"));
            return sheet;
        }
        if (sheet.attribute(QStringLiteral("ss:Name")) == *name)
            return sheet;
    }
    return QDomElement();
}

// Points all the sheet handles at the named sheet, or at the first one for an empty name, and cuts
// its blocks out of the table. With an unknown name the handles stay null and no sheet is current.
// Blocks cut from sheets selected before are kept, so the store gathers those of each sheet
// visited since the load.
void XmlReport::setCurrentSheet(const QString &name)
{
    rowNumbers->row = QDomElement();
    sheetName = name;
    worksheetElement = worksheetByName(&sheetName);
    tableElement = QDomElement();
    pageSetupElement = QDomElement();
    printElement = QDomElement();
    if (!worksheetElement.isNull()) {
        tableElement = ReportDom::firstDescendant(worksheetElement, QStringLiteral("Table"));
        const QDomElement options = worksheetElement.firstChildElement(QStringLiteral("WorksheetOptions"));
        if (!options.isNull()) {
            pageSetupElement = options.firstChildElement(QStringLiteral("PageSetup"));
            printElement = options.firstChildElement(QStringLiteral("Print"));
        }
    }
    readColumnWidths();
    expandRows();
    cutBlocks();
    printableSize(&printableWidth, &printableHeight);
}

void XmlReport::clearBlockSelection()
{
    currentBlock = QDomElement();
    blockStartRow = QDomElement();
    currentBlockName.clear();
}

// Moves the template blocks out of the table into blockDocument, leaving only the rows that stand
// before the first marker. Selecting the same sheet again finds no markers, so its blocks are not
// stored twice.
void XmlReport::cutBlocks()
{
    resetCursor();
    clearBlockSelection();
    while (nextRow()) {
        const QDomElement marker = currentRow;
        const QDomElement markerData = findDataInRow(marker, BlockMarker);
        if (markerData.isNull())
            continue;
        // The whole text of the marker cell, #BLOCK# included, becomes the element name. A cell
        // "#BLOCK#Total" is therefore selected by "#BLOCK#Total", not by "Total".
        QDomElement block = blockDocument.createElement(markerData.text());
        blockDocument.appendChild(block);
        int height = 0;
        QDomElement row = marker.nextSiblingElement(RowTag);
        while (!row.isNull() && !rowContains(row, BlockMarker)) {
            // Taken before the row is removed, since a removed row has no next sibling.
            const QDomElement following = row.nextSiblingElement(RowTag);
            height += rowHeight(row, false);
            // importNode makes a deep copy owned by blockDocument; the original is then taken out
            // of the table.
            const QDomElement stored = block.appendChild(blockDocument.importNode(row, true)).toElement();
            ReportDom::dropAttributeTexts(stored);
            tableElement.removeChild(row);
            row = following;
        }
        block.setAttribute(QStringLiteral("Height"), height);
        // The cursor steps back before the marker goes, as nextRow() could not continue from a
        // removed row. With rows A, marker, B, C, marker, D the cursor returns to A and the next
        // step finds the second marker. When the marker was the first row, the cursor becomes null
        // and the walk starts again at the top.
        currentRow = marker.previousSiblingElement(RowTag);
        tableElement.removeChild(marker);
    }
    resetCursor();
}

// Removes the sheet of the given name, the first one for an empty name, and tells whether one was
// removed. In either case the first sheet left becomes current, because the old handles may point
// into the removed one.
bool XmlReport::removeCurrentSheet(const QString &name)
{
    sheetName = name;
    const QDomElement sheet = worksheetByName(&sheetName);
    bool found = false;
    if (!sheet.isNull()) {
        QDomNode parent = sheet.parentNode();
        found = !parent.removeChild(sheet).isNull();
    }
    setCurrentSheet(QString());
    return found;
}

// Makes the sheet current as well, with its blocks cut; an empty name renames the first sheet.
// When the name is not found, no sheet is current afterwards.
bool XmlReport::renameSheet(const QString &name, const QString &newName)
{
    setCurrentSheet(name);
    if (worksheetElement.isNull())
        return false;
    worksheetElement.setAttribute(QStringLiteral("ss:Name"), newName);
    return true;
}

// A null cursor stands before the first row. Stepping past the last row makes it null again, so a
// further call starts over from the top; loops have to stop at the first false. Without a table
// the cursor stays where it is.
bool XmlReport::nextRow()
{
    if (tableElement.isNull())
        return !currentRow.isNull();
    currentRow = currentRow.isNull() ? tableElement.firstChildElement(RowTag)
                                     : currentRow.nextSiblingElement(RowTag);
    return !currentRow.isNull();
}

void XmlReport::goToLastRow()
{
    currentRow = tableElement.lastChildElement(RowTag);
}

// Counts the rows actually present by walking them, which loses the cursor's position; don't call
// it in the middle of another walk.
int XmlReport::rowCount()
{
    resetCursor();
    int count = 0;
    while (nextRow())
        ++count;
    return count;
}

// The size the table declares, not a count of its cells; 0 when the attribute is missing.
int XmlReport::columnCount() const
{
    return tableElement.attribute(QStringLiteral("ss:ExpandedColumnCount")).toInt();
}

int XmlReport::expandedRowCount() const
{
    return tableElement.attribute(QStringLiteral("ss:ExpandedRowCount")).toInt();
}

// Only chooses the block to copy. The replace methods work on the copy in the table, so
// appendBlock() has to come before them. The name is remembered even when no such block exists.
bool XmlReport::selectBlock(const QString &blockName)
{
    currentBlock = findBlock(blockName);
    currentBlockName = blockName;
    return !currentBlock.isNull();
}

// Inserts a copy of the selected block after the cursor, or at the end of the table when there is
// no current row. The cursor ends on the last copied row, so repeated calls put the copies one
// below the other.
void XmlReport::appendBlock()
{
    if (currentBlock.isNull())
        return;
    if (currentRow.isNull())
        goToLastRow();
    // The row before the copy, from which the replace methods walk. For a block of 3 rows added
    // after row 10 it is row 10, and nextRow() then gives 11, 12 and 13. In an empty table it is
    // null, which nextRow() takes as the place before the first row.
    blockStartRow = currentRow;
    if (tableElement.isNull())
        return;
    // Rows inserted in the middle renumber the rows below them.
    if (currentRow != rowNumbers->row && !currentRow.nextSiblingElement(RowTag).isNull())
        rowNumbers->row = QDomElement();
    copyRows.clear();
    for (QDomElement row = currentBlock.firstChildElement(RowTag); !row.isNull();
         row = row.nextSiblingElement(RowTag)) {
        const QDomNode copy = document.importNode(row, true);
        if (currentRow.isNull())
            currentRow = tableElement.appendChild(copy).toElement();
        else
            currentRow = tableElement.insertAfter(copy, currentRow).toElement();
        copyRows.append(describeCopyRow(currentRow));
    }
    // Together with the start row this tells knownCopyRow() which copy the noted rows belong to.
    copyBlock = currentBlock;
    copyStartRow = blockStartRow;
}

// Notes the cells of a copied row that hold text, so that replacing needs no search through the
// DOM. The notes are handles to the live nodes, so they show the text as earlier replacements left
// it. Cells without text are left out, as no placeholder can be in them.
XmlReport::CopyRow XmlReport::describeCopyRow(const QDomElement &row)
{
    CopyRow copy;
    copy.row = row;
    copy.known = true;
    copy.cells.reserve(16);
    for (QDomElement cell = row.firstChildElement(CellTag); !cell.isNull(); cell = cell.nextSiblingElement(CellTag)) {
        const QDomElement data = cell.firstChildElement(DataTag);
        if (data.isNull())
            continue;
        const QDomNode text = data.firstChild();
        if (text.isNull())
            continue;
        if (!text.isText() || !text.nextSibling().isNull()) {
            copy.known = false;  // mixed content: such a row is searched the long way
            break;
        }
        copy.cells.append(CopyCell{cell, data, text});
    }
    return copy;
}

// Gives the notes only when they are of the selected block, of its latest copy and of the very row
// the cursor is on; QDom nodes compare by identity. In any other case, such as a row inserted into
// the copy since, nullptr sends the caller to replaceInRow().
const XmlReport::CopyRow *XmlReport::knownCopyRow(int index) const
{
    if (copyBlock != currentBlock || copyStartRow != blockStartRow || index >= copyRows.size())
        return nullptr;
    const CopyRow &row = copyRows.at(index);
    return row.known && row.row == currentRow ? &row : nullptr;
}

// The quick counterpart of replaceInRow(), with the same result: true only when ReplaceFirstOnly
// ended the search, false even after replacements without that flag.
bool XmlReport::replaceInKnownRow(const CopyRow &row, const QString &placeholder, const QString &value, int flags)
{
    if (placeholder.isEmpty())
        return false;
    for (const CopyCell &c : row.cells) {
        if (!containsText(c.text.nodeValue(), placeholder))
            continue;
        // replaceInCell() takes references it may change, so the handles are copied; the nodes
        // behind them are the same.
        QDomElement cell = c.cell;
        QDomElement data = c.data;
        replaceInCell(cell, data, placeholder, value, flags);
        if (flags & ReplaceFirstOnly)
            return true;
    }
    return false;
}

// Walks the latest copy from its first row and leaves the cursor on its last one, ready for the
// next appendBlock(). The results of the row methods are not looked at, so ReplaceFirstOnly means
// the first match in each row, not in the whole block.
void XmlReport::replaceInBlock(const QString &placeholder, const QString &value, int flags)
{
    if (currentBlock.isNull())
        return;
    currentRow = blockStartRow;
    const int rows = ReportDom::countChildren(currentBlock, RowTag);
    for (int i = 0; i < rows; ++i) {
        if (!nextRow())
            continue;
        // The copy's cells were noted when it was appended: only their texts are read.
        if (const CopyRow *known = knownCopyRow(i))
            replaceInKnownRow(*known, placeholder, value, flags);
        else
            replaceInRow(placeholder, value, flags);
    }
}

void XmlReport::replaceInBlock(const QStringList &placeholders, const QStringList &values, int flags)
{
    if (currentBlock.isNull())
        return;
    currentRow = blockStartRow;
    const int rows = ReportDom::countChildren(currentBlock, RowTag);
    // A placeholder without a value, or a value without a placeholder, is left out: 3 placeholders
    // and 2 values make 2 pairs.
    const int pairs = qMin(placeholders.size(), values.size());
    for (int i = 0; i < rows; ++i) {
        if (!nextRow())
            continue;
        const CopyRow *known = knownCopyRow(i);
        // The pairs are applied in order to the same row, so a value that contains a later
        // placeholder is replaced in its turn.
        for (int p = 0; p < pairs; ++p) {
            if (known)
                replaceInKnownRow(*known, placeholders.at(p), values.at(p), flags);
            else
                replaceInRow(placeholders.at(p), values.at(p), flags);
        }
    }
}


// An empty placeholder is refused because every text contains the empty string, so every cell with
// data would match.
bool XmlReport::replaceInRow(const QString &placeholder, const QString &value, int flags)
{
    if (currentRow.isNull() || placeholder.isEmpty())
        return false;
    for (QDomElement cell = currentRow.firstChildElement(CellTag); !cell.isNull();
         cell = cell.nextSiblingElement(CellTag)) {
        QDomElement data = findDataInCell(cell, placeholder);
        if (data.isNull())
            continue;
        replaceInCell(cell, data, placeholder, value, flags);
        if (flags & ReplaceFirstOnly)
            return true;
    }
    return false;
}

// Puts the value in place and sets the cell's type to suit. Without ReplaceNumber the type becomes
// String even for a text that is a number, whatever the template declared. The row height is
// fitted last, from the finished text.
void XmlReport::replaceInCell(QDomElement &cell, QDomElement &data, const QString &placeholder, const QString &value,
                              int flags)
{
    QString text = elementText(data);
    // A cell that holds just the placeholder (the usual case) takes the value as it is.
    if (text == placeholder)
        text = value;
    else
        text.replace(placeholder, value);
    QDomNode textNode = data.firstChild();
    if (textNode.isNull())
        data.appendChild(document.createTextNode(text));
    else
        textNode.setNodeValue(text);
    // A "Number" cell whose text is no number would keep spreadsheet programs from opening the file.
    const bool number = (flags & ReplaceNumber) && ReportFormat::isNumberText(text);
    // Setting an attribute makes a new text node under it even for the same value.
    const QString &type = number ? NumberType : StringType;
    QDomAttr typeAttribute = data.attributeNode(TypeAttr);
    if (typeAttribute.isNull())
        data.setAttribute(TypeAttr, type);
    else if (typeAttribute.value() != type)
        typeAttribute.setValue(type);  // one lookup, and no climb to the document as setAttribute makes
    if (flags & ReplaceFitHeight)
        fitRowHeight(cell, text);
}

// Of several blocks with the same name the first one stored is found.
QDomElement XmlReport::findBlock(const QString &blockName) const
{
    // By exact name: an empty name is no block (a DOM lookup would take it as any name).
    for (QDomElement block = blockDocument.firstChildElement(); !block.isNull(); block = block.nextSiblingElement()) {
        if (block.tagName() == blockName)
            return block;
    }
    return QDomElement();
}

// The sum of the row heights noted when the block was cut, so it needs no copy in the table; 0 for
// an unknown block.
int XmlReport::blockHeight(const QString &blockName) const
{
    return findBlock(blockName).attribute(QStringLiteral("Height")).toInt();
}

void XmlReport::clearBlocks()
{
    clearBlockSelection();
    while (!blockDocument.firstChild().isNull())
        blockDocument.removeChild(blockDocument.firstChild());
}

bool XmlReport::saveBlocks(const QString &fileName) const
{
    return ReportXmlWriter::writeFile(blockDocument, fileName, 4);
}

// Notes in which rows of the selected block each placeholder stands, for replaceIndexed(). It
// searches the copy in the table, so it belongs after appendBlock() and before any replacement in
// that copy. A block name is indexed once: later calls return at once, even with other
// placeholders.
void XmlReport::indexBlock(const QStringList &placeholders)
{
    if (currentBlock.isNull())
        return;
    for (const BlockPlaceholders &entry : qAsConst(placeholderIndex)) {
        if (entry.blockName == currentBlockName)
            return;
    }
    BlockPlaceholders entry;
    entry.blockName = currentBlockName;
    const int rows = ReportDom::countChildren(currentBlock, RowTag);
    for (const QString &placeholder : placeholders) {
        PlaceholderRows found;
        found.placeholder = placeholder;
        currentRow = blockStartRow;
        for (int i = 0; i < rows && nextRow(); ++i) {
            for (QDomElement cell = currentRow.firstChildElement(CellTag); !cell.isNull();
                 cell = cell.nextSiblingElement(CellTag)) {
                if (!findDataInCell(cell, placeholder).isNull()) {
                    // Counted from 0 at the first row of the copy. Each row is noted once and in
                    // ascending order, which replaceIndexed() relies on.
                    found.rows.append(i);
                    break;
                }
            }
        }
        if (!found.rows.isEmpty())
            entry.placeholders.append(found);
    }
    placeholderIndex.append(entry);
}

// Replaces only in the rows noted by indexBlock(); a placeholder that was not noted for this block
// changes nothing.
void XmlReport::replaceIndexed(const QString &placeholder, const QString &value, int flags)
{
    if (currentBlock.isNull())
        return;
    const QList<int> *rows = nullptr;
    for (const BlockPlaceholders &entry : qAsConst(placeholderIndex)) {
        if (entry.blockName != currentBlockName)
            continue;
        for (const PlaceholderRows &p : entry.placeholders) {
            if (p.placeholder == placeholder) {
                rows = &p.rows;
                break;
            }
        }
        break;
    }
    if (!rows)
        return;
    const int blockRows = ReportDom::countChildren(currentBlock, RowTag);
    currentRow = blockStartRow;
    int next = 0;
    // With noted rows 1 and 3 in a block of 5, rows 0 and 2 are stepped over and the loop ends
    // after row 3, when no noted row is left.
    for (int i = 0; i < blockRows && next < rows->size() && nextRow(); ++i) {
        if (rows->at(next) != i)
            continue;
        ++next;
        // True comes only with ReplaceFirstOnly, so here that flag means one replacement in the
        // whole block, where replaceInBlock() makes one in each row.
        if (replaceInRow(placeholder, value, flags))
            break;
    }
}

// Sets the declared table size and the end of the print area, or enlarges both by the given
// numbers when add is true.
bool XmlReport::setTableSize(int rows, int columns, bool add)
{
    if (worksheetElement.isNull())
        return true;
    const QDomElement names = ReportDom::firstDescendant(worksheetElement, QStringLiteral("Names"));
    for (QDomElement range = names.firstChildElement(QStringLiteral("NamedRange")); !range.isNull();
         range = range.nextSiblingElement(QStringLiteral("NamedRange"))) {
        if (range.attribute(QStringLiteral("ss:Name")) != QLatin1String("Print_Area"))
            continue;
        QString ref = range.attribute(QStringLiteral("ss:RefersTo"));
        // The end corner of the range. A reference without one, such as a single cell, is left
        // alone.
        const int start = ref.indexOf(QLatin1String(":R"));
        if (start < 0)
            continue;
        int areaRows = rows;
        int areaColumns = columns;
        if (add) {
            // For "=Sheet1!R1C1:R10C5" the end is "10C5" and c is 2. Adding 2 rows and 0 columns
            // gives 12 and 5, so the reference ends in ":R12C5". Without a "C" the whole rest is
            // read as the row and no old column is added.
            const QString end = ref.mid(start + 2);
            const int c = end.indexOf(QLatin1Char('C'));
            areaRows += end.left(c).toInt();
            areaColumns += c < 0 ? 0 : end.mid(c + 1).toInt();
        }
        ref.replace(start, ref.size() - start, QStringLiteral(":R%1C%2").arg(areaRows).arg(areaColumns));
        range.setAttribute(QStringLiteral("ss:RefersTo"), ref);
    }
    if (!tableElement.isNull()) {
        int newColumns = columns;
        int newRows = rows;
        if (add) {
            newColumns += columnCount();
            newRows += expandedRowCount();
        }
        tableElement.setAttribute(QStringLiteral("ss:ExpandedColumnCount"), newColumns);
        tableElement.setAttribute(QStringLiteral("ss:ExpandedRowCount"), newRows);
    }
    return true;
}

bool XmlReport::save(const QString &fileName, bool asXlsx)
{
    lastFault = FileFault();
    writeFormulaResults();
    if (asXlsx) {
        // The XLSX copy takes neither the declared sizes nor the value types from the
        // workbook, so the checks that keep the XML file readable are not needed here.
        const int columns = columnCount();
        // The rows are counted anew while the declared column count is kept. With 40 rows and 7
        // columns a print area that has an end corner then ends in ":R40C7".
        setTableSize(rowCount(), columns, false);
        if (fileName.isEmpty()) {
            noteFault(fileName, FileFaults::Access::Write, QString());
            return false;
        }
        return convertToXlsx(fileName);
    }
    return saveXml(fileName);
}

void XmlReport::showAttributes(const QDomElement &element)
{
    if (element.isNull()) {
        qDebug() << "Node is null!";
        return;
    }
    qDebug().noquote() << QStringLiteral("Attributes of node \"%1\"").arg(element.nodeName());
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode a = attributes.item(i);
        qDebug().noquote() << QStringLiteral("\"%1\" %2 \"%3\"")
                                  .arg(a.nodeName(), QString::number(a.nodeType()), a.nodeValue());
    }
}

QString XmlReport::elementText(const QDomElement &element)
{
    // The usual case, one text node, needs no new string.
    const QDomNode first = element.firstChild();
    if (first.isText() && first.nextSibling().isNull())
        return first.nodeValue();
    return element.text();
}

// Looks at the first Data child only and returns it when it contains the text; a null element
// means no match.
QDomElement XmlReport::findDataInCell(const QDomElement &cell, const QString &text)
{
    const QDomElement data = cell.firstChildElement(DataTag);
    if (!data.isNull() && elementText(data).contains(text))
        return data;
    return QDomElement();
}

// Gives the Data of the first matching cell, from left to right, so a row with two block markers
// counts as one marker, named by the first.
QDomElement XmlReport::findDataInRow(const QDomElement &row, const QString &text)
{
    for (QDomElement cell = row.firstChildElement(CellTag); !cell.isNull();
         cell = cell.nextSiblingElement(CellTag)) {
        const QDomElement data = findDataInCell(cell, text);
        if (!data.isNull())
            return data;
    }
    return QDomElement();
}

bool XmlReport::rowContains(const QDomElement &row, const QString &text)
{
    return !findDataInRow(row, text).isNull();
}
