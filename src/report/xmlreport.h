#ifndef XMLREPORT_H
#define XMLREPORT_H

#include "filefaults.h"
#include "reportcellformat.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// One report workbook (XML Spreadsheet 2003) held in memory as a DOM document,
// with a second DOM document, the block store, for the template's row blocks.
//
// Filling cycle of a print form: load(); optionally setCurrentSheet(); for each
// part selectBlock(), appendBlock() and replaceInBlock() per placeholder, then
// pageOverflow(true) and on overflow insertPageBreak(), a repeated page-header
// block and goToLastRow(); finally save().
//
// Copies share the two documents and every element handle with the original;
// the cursor, the counters and the column widths are copied by value.
//
// Lengths inside are screen pixels; the file holds points (row heights, column
// widths) and inches (margins); margins at this interface are centimetres.
// Nothing here shows a message: results are the only signal.
struct XlsxCellFormat;

class XmlReport
{
public:
    // Flags of replaceInRow / replaceInBlock / replaceIndexed.
    enum ReplaceFlag {
        ReplaceNumber = 1,    // Data becomes "Number" (when the value is a number)
        ReplaceFirstOnly = 2, // stop after the first cell of the row with a replacement
        ReplaceText = 4,      // Data becomes "String"
        ReplaceFitHeight = 8  // grow the row to the height the new text needs
    };

    static const int MaxColumns = 512;
    // The most rows a spreadsheet sheet holds.
    static constexpr int MaxRows = 1048576;

    XmlReport();

    // --- Workbook, sheets, blocks, cursor and placeholders -------------------
    // Loads a file (a workbook, or any XML that callers walk themselves) and selects
    // its first worksheet. False, with the document emptied, for a file that does not
    // parse, nests deeper than a few hundred levels, or whose column, row and cell
    // positions, spans and merges do not fit a sheet (TemplateLimits).
    bool load(const QString &fileName);
    // Whether the loaded document is a workbook of XML Spreadsheet 2003 (its root element
    // "Workbook") with at least one worksheet: what a print template and a filled report
    // are. Another XML document (a word-processing one) loads but holds no sheet.
    bool isSpreadsheet() const;
    // The name of the loaded document's root element ("Workbook" for a spreadsheet).
    QString rootName() const;
    // Selects a worksheet (empty name: the first): reads its column widths, expands
    // row indexes and spans (every spanned row becomes its rows), cuts its "#BLOCK#" rows into the block store and
    // computes the printable page size.
    void setCurrentSheet(const QString &name);
    // Both return whether a worksheet of that name (empty: the first) was found.
    bool removeCurrentSheet(const QString &name);
    bool renameSheet(const QString &name, const QString &newName);

    bool nextRow();
    void goToLastRow();
    int rowCount();
    int columnCount() const;
    int expandedRowCount() const;

    bool selectBlock(const QString &blockName);
    void appendBlock();
    void replaceInBlock(const QString &placeholder, const QString &value, int flags);
    void replaceInBlock(const QStringList &placeholders, const QStringList &values, int flags);
    bool replaceInRow(const QString &placeholder, const QString &value, int flags);
    int blockHeight(const QString &blockName) const;
    void clearBlocks();
    bool saveBlocks(const QString &fileName) const;

    void indexBlock(const QStringList &placeholders);
    void replaceIndexed(const QString &placeholder, const QString &value, int flags);

    bool setTableSize(int rows, int columns, bool add);
    // Writes the workbook as XML (indentation 4, the encoding of its XML declaration)
    // or, with asXlsx, as a new XLSX file, each cell formula with its result written
    // first (writeFormulaResults). Before an XML save the selected sheet's
    // table declares the real row count and at least the columns it uses (and so does
    // the print area), every other table at least what it uses, and a "Number" cell
    // whose text is no number becomes "String", so that spreadsheet programs open it.
    bool save(const QString &fileName, bool asXlsx = false);
    // Why the last load() or save() failed, as FileFaults words: a file that does not open
    // or cannot be written (a full disk, no right to its folder), a document that does not
    // parse (the line where it breaks off), declares entities, nests too deeply or does
    // not fit a sheet; empty after a success. `origin` tells how a missing or spoilt file
    // is mended (a template is put back where the program reads it).
    QString fileFault(FileFaults::Origin origin = FileFaults::Origin::Chosen) const;
    // Writes into each formula cell ("ss:Formula") of the workbook the result of its formula
    // (ReportFormula): a figure as a "Number", a text or the mark of an error ("#ДЕЛ/0!")
    // as a "String". A formula the program does not read keeps the figure its cell holds,
    // and shows "#ИМЯ?" without one. save() does it before it writes.
    void writeFormulaResults();

    static void showAttributes(const QDomElement &element);
    static QDomElement findDataInCell(const QDomElement &cell, const QString &text);
    static QDomElement findDataInRow(const QDomElement &row, const QString &text);
    static bool rowContains(const QDomElement &row, const QString &text);

    // --- Page geometry and pagination ----------------------------------------
    void setScreenScale(bool standard);
    void setRowFitSpacing(bool wide);
    void setAllColumnWidths(int pixels);
    void readColumnWidths();
    int defaultColumnWidth() const;
    void expandRows();
    void addColumn(int widthPixels, int span);
    int columnLeft(int column) const;
    float rowHeightPoints(const QDomElement &row, bool explicitOnly) const;
    int rowHeight(const QDomElement &row, bool explicitOnly) const;

    bool isLandscape() const;
    // Orientation and margins (centimetres) of the selected sheet; both recompute the
    // printable size from the default printer (an A4 page without one).
    void setOrientation(bool landscape);
    void pageMargins(float *left, float *right, float *top, float *bottom) const;
    void setPageMargins(float left, float right, float top, float bottom);
    bool printableSize(int *width, int *height);

    void setPageStartHeight(int pixels);
    // Counts the rows appended since the last check into the page height; true when
    // the page overflows, with the cursor moved back to the last row that fits. A
    // block (or a row) that alone is higher than a page stays on the page it begins,
    // so that no page is left empty and no break repeats the one before.
    bool pageOverflow(bool wholeBlock);
    void insertPageBreak();
    // Row numbers are remembered from one call to the next (one page break to the
    // next); code that inserts or removes rows of the table by itself, not through
    // this class, calls resetCursor() afterwards.
    int rowNumber(const QDomElement &row) const;
    int currentRowNumber() const;
    void addRowBreak(int rowNumber);

    // --- Cell formats ---------------------------------------------------------
    QDomElement findStyle(const QString &id) const;
    QDomElement cellStyle(const QDomElement &cell) const;
    QDomElement cellOwnStyle(const QDomElement &cell) const;
    static QDomElement findBorder(const QDomElement &borders, const QString &position);
    static QDomElement findStyleBorder(const QDomElement &style, int position);

    bool readAlignment(const QDomElement &style, CellAlignment *out) const;
    bool readFont(const QDomElement &style, CellFont *out) const;
    bool readBorder(const QDomElement &style, int position, CellBorder *out) const;
    bool readInterior(const QDomElement &style, quint32 *color) const;
    // The "ss:Format" of the style's "NumberFormat"; empty (the general format) without one.
    static QString readNumberFormat(const QDomElement &style);
    static quint32 colorAttribute(const QDomElement &element, const QString &attribute,
                                  quint32 defaultColor);

    int cellColumn(const QDomElement &cell, bool honourOwnIndex) const;
    int cellLeft(const QDomElement &cell) const;
    int spanWidth(const QDomElement &cell, int column) const;
    int cellWidth(const QDomElement &cell) const;
    int cellRight(const QDomElement &cell) const;

    static float textHeight(const QFont &font, const CellAlignment &alignment, int width,
                            const QString &text);
    void fitRowHeight(const QDomElement &cell, const QString &text);
    // The screen font of a style's font record (family, point size, bold, italic, underline).
    static QFont screenFont(const CellFont &font);

    void shiftCellIndexes(const QDomElement &cell, int column, int count);
    void normalizeCellIndexes(const QDomElement &element);
    static bool cellContains(const QDomElement &cell, const QString &text);
    void repeatBlockCells(const QString &blockName, const QString &text, int count);

    // --- Building workbooks in code -------------------------------------------
    void newWorkbook(const QString &sheetName, int rows, int columns);
    void addWorksheet(const QString &name, int rows, int columns);
    // Returns the prepared range; it is not attached to the sheet's "Names".
    QDomElement addNamedRange(const QString &name, const QString &reference);

    void addStyle(const QString &id, int horizontal, int vertical, bool wrapText,
                  bool shrinkToFit, int borders, int lineStyle, int weight,
                  const QString &fontName, int fontSize, int fontFlags);
    void writeAlignment(QDomElement &style, int horizontal, int vertical, bool wrapText,
                        bool shrinkToFit);
    void writeBorders(QDomElement &style, int borders, int lineStyle, int weight);
    void addBorder(QDomElement &borders, const QString &position, int lineStyle, int weight);
    void setBorderLine(QDomElement &border, int lineStyle, int weight);
    void writeFont(QDomElement &style, const QString &fontName, int fontSize, int fontFlags);
    void setStyleBorder(const QDomElement &style, int position, int lineStyle, int weight);

    bool newBlock(const QString &blockName);
    void addBlockRow();
    // Appends a cell to the block row being built; a negative merge is refused (false,
    // no cell, and the cell texts and names set next go nowhere).
    bool addBlockCell(int mergeDown, int mergeAcross, const QString &styleId);
    void setBlockCellText(const QString &text);
    void setBlockCellName(const QString &name);
    void appendRowTo(const QDomElement &parent);
    void updateBlockHeight(const QDomElement &block);
    void appendTableRow();

    void setPageHeader(float marginCm, const QString &left, const QString &centre,
                       const QString &right);
    void setPageFooter(float marginCm, const QString &left, const QString &centre,
                       const QString &right);
    void setHeaderFooter(const QString &tag, float marginCm, const QString &left,
                         const QString &centre, const QString &right);
    static QString headerFooterSection(const QString &code, const QString &text);

    // --- XLSX copy --------------------------------------------------------------
    bool convertToXlsx(const QString &fileName);
    static int xlsxBorderStyle(int lineStyle, int weight);

    // --- Reading a saved report for drawing it -------------------------------------
    void resetCursor();
    void setCurrentRow(const QDomElement &row);
    void markPageStart();
    int tableDefaultRowHeight(bool forPrint) const;
    int currentRowHeight(bool explicitOnly) const;
    int cellHeight(const QDomElement &cell, bool useDefault, int defaultHeight) const;
    static QString cellData(const QDomElement &cell);
    // The text content of an element (fast for the usual single text node).
    static QString elementText(const QDomElement &element);
    QDomElement firstRowBreak() const;
    int paperSizeIndex() const;
    void pageMarginsPixels(int *left, int *right, int *top, int *bottom) const;

    // --- Members ------------------------------------------------------------------
    struct PlaceholderRows {
        QString placeholder;
        QList<int> rows;
    };
    struct BlockPlaceholders {
        QString blockName;
        QList<PlaceholderRows> placeholders;
    };

    QDomDocument document;
    QDomElement workbookElement;
    QDomElement stylesElement;
    QDomElement worksheetElement;
    QDomElement tableElement;
    QDomElement pageSetupElement;
    QDomElement printElement;
    QDomElement currentRow;
    QDomDocument blockDocument;
    QDomElement currentBlock;
    QDomElement blockStartRow;
    QDomElement blockRow;
    QDomElement blockCell;
    QString sheetName;
    QDomElement lastMeasuredRow;
    int pageHeightUsed = 0;
    int pageStartHeight = 0;
    int printableHeight = 0;
    int printableWidth = 0;
    float printerDotsPerCm = 0;
    float printerDotsPerPixel = 0;
    QVector<int> columnWidths;
    float rowFitFactor = 1.1f;
    float rowPointsPerPixel = 0.75f;
    float columnPointsPerPixel = 0.75f;
    QList<BlockPlaceholders> placeholderIndex;
    QString currentBlockName;

private:
    // The row after which the current page began (the last page break); null on the
    // sheet's first page.
    QDomElement pageBreakRow;

    // The last row whose number was computed; shared by copies, which edit the same table.
    struct RowNumberAnchor {
        QDomElement table;
        QDomElement row;
        int number = 0;
    };
    std::shared_ptr<RowNumberAnchor> rowNumbers;

    // The cells of the copy made by the last appendBlock, so that each replaceInBlock
    // reads only their texts instead of walking every row and cell again.
    struct CopyCell {
        QDomElement cell;
        QDomElement data;
        QDomNode text;
    };
    struct CopyRow {
        QDomElement row;
        QVector<CopyCell> cells;
        bool known = false;
    };
    QVector<CopyRow> copyRows;
    QDomElement copyBlock;
    QDomElement copyStartRow;

    static CopyRow describeCopyRow(const QDomElement &row);
    const CopyRow *knownCopyRow(int index) const;
    bool replaceInKnownRow(const CopyRow &row, const QString &placeholder, const QString &value, int flags);
    void replaceInCell(QDomElement &cell, QDomElement &data, const QString &placeholder, const QString &value,
                       int flags);

    // What the last load or save met: the file, the system's text of a failed open or
    // write, or what is wrong inside a file that was read.
    struct FileFault {
        QString path;
        QString systemText;
        QString damage;
        FileFaults::Access access = FileFaults::Access::Read;
        bool failed = false;
    };
    FileFault lastFault;
    void noteFault(const QString &path, FileFaults::Access access, const QString &systemText,
                   const QString &damage = QString());

    QDomElement findBlock(const QString &blockName) const;
    void reset();
    void cutBlocks();
    void clearBlockSelection();
    QDomElement worksheetByName(QString *name) const;
    void normalizeForSave();
    bool saveXml(const QString &fileName);
    XlsxCellFormat xlsxFormat(const QDomElement &style) const;
};

#endif // XMLREPORT_H
