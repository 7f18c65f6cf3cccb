#pragma once
// What printing needs of a saved report (XML Spreadsheet 2003), read straight from the
// file with a stream reader instead of a DOM: per worksheet its column widths, its rows
// (explicit height and cells) after the expansion of row indexes and spans, its cells
// (column, merges, style and the text it shows), its page setup (orientation, margins, paper,
// stored row breaks) and the rows it names as print titles; and the workbook's cell styles as a drawing table. The geometry
// follows XmlReport's rules (SheetGeometry), and a file that XmlReport::load refuses
// (it does not parse, nests too deeply, or places something outside a sheet) is refused
// here too.
#include "reportdrawstyles.h"

#include <QString>
#include <QVector>

struct PrintCell {
    int column = 0;      // 1-based
    int lastColumn = 0;  // the last column it covers (its column and "ss:MergeAcross")
    int mergeDown = 0;   // further rows it covers
    int style = 0;       // position in the book's draw styles (its own, its row's or its table's)
    bool number = false; // its "Data" is of the type "Number"
    // The text it shows: that of its "Data", for a number cell the figure as its style's
    // number format shows it (ReportNumberFormat).
    QString text;
};

struct PrintRow {
    int height = 0;      // explicit height in screen pixels; 0 for none
    int firstCell = 0;   // its cells in the sheet's cell list
    int cellCount = 0;
};

Q_DECLARE_TYPEINFO(PrintCell, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(PrintRow, Q_PRIMITIVE_TYPE);

struct PrintSheet {
    QString name;
    bool topLevel = false;       // a child of the workbook element (the sheets a print run walks)
    bool hasTable = false;
    QVector<int> columnWidths;   // screen pixels, XmlReport::MaxColumns of them
    int defaultRowHeight = 0;    // the table's default row height for printing, screen pixels
    QVector<PrintRow> rows;      // in order, expanded; copies of a row share its cells
    QVector<PrintCell> cells;
    bool landscape = false;
    float margins[4] = {0, 0, 0, 0};  // left, right, top, bottom in centimetres
    int paperSizeIndex = 9;
    QVector<int> rowBreaks;      // the row numbers of the stored breaks, up to the first without one
    // The rows the sheet names as its print titles (the named range "Print_Titles"),
    // counted from 0; titleRows 0 when it names none.
    int titleFirst = 0;
    int titleRows = 0;
};

class PrintBook
{
public:
    PrintBook();

    // Reads the file; false, with the book left empty, for a file that cannot be read,
    // does not parse, nests too deeply or places columns, rows or cells outside a sheet.
    bool load(const QString &fileName);
    void clear();
    // Why the last load failed, as FileFaults words (a file that does not open, a document
    // that breaks off: the line where); empty after a success.
    QString fileFault() const;

    // Whether the document is a workbook ("Workbook" element at the top).
    bool isWorkbook() const { return workbook; }
    const QVector<PrintSheet> &sheets() const { return sheetList; }
    // The first sheet of that name (empty: the first sheet); null when there is none.
    const PrintSheet *sheet(const QString &name) const;
    const ReportDrawStyles &styles() const { return drawStyles; }

    // Screen pixels per point of row heights and column widths (those of XmlReport).
    static constexpr float RowPointsPerPixel = 0.75f;
    static constexpr float ColumnPointsPerPixel = 0.75f;

private:
    friend class PrintBookReader;
    struct Fault {
        QString path;
        QString systemText;
        QString damage;
    };
    Fault fault;
    bool workbook = false;
    QVector<PrintSheet> sheetList;
    ReportDrawStyles drawStyles;
};
