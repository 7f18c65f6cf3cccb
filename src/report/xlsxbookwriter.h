#ifndef XLSXBOOKWRITER_H
#define XLSXBOOKWRITER_H

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace PrivateFiles {
class Replacement;
}

// The look of one XLSX cell, in the values the XLSX file format itself uses.
struct XlsxCellFormat {
    enum HorizontalAlign { HAlignNone = 0, HAlignLeft = 1, HAlignCenter = 2, HAlignRight = 3 };
    enum VerticalAlign { VAlignTop = 0, VAlignCenter = 1, VAlignBottom = 2, VAlignNone = 3 };

    bool hasFill = false;
    quint32 fillColor = 0;      // ARGB, alpha ignored
    bool hasAlignment = false;
    int horizontal = HAlignNone;
    int vertical = VAlignNone;
    bool wrapText = false;
    int rotation = 0;
    bool hasFont = false;
    QString fontName;           // empty: the workbook's default font
    double fontSize = 0;        // points; 0: the default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int borderStyle[4] = {0, 0, 0, 0};  // left, top, right, bottom: OOXML border styles
    quint32 borderColor[4] = {0, 0, 0, 0};
    QString numberFormat;       // format code of the numbers; empty: the general format

    bool isEmpty() const;
    QString key() const;
};

// The page of one XLSX sheet as a spreadsheet program prints it.
struct XlsxPageSetup {
    bool landscape = false;
    int paperSize = 9;                  // the paper numbering of the format: 9 is A4
    bool hasMargins = false;
    double left = 0, right = 0, top = 0, bottom = 0;  // inches
    QVector<int> rowBreaks;             // 1-based rows that end a page, ascending
    // Narrowed to the page width when wider (never widened), pages as tall as the breaks
    // make them: column widths are counted in characters of the default font, which
    // another program may measure wider than the one that wrote the file.
    bool fitToWidth = false;
};

// A new XLSX workbook written through libxlsxwriter. The file is created from
// scratch beside its name, for its owner only; an older file of the same name is
// replaced when the workbook is closed complete, and kept when writing fails. Rows and
// columns are 1-based here.
class XlsxBookWriter
{
public:
    explicit XlsxBookWriter(const QString &fileName);
    ~XlsxBookWriter();
    XlsxBookWriter(const XlsxBookWriter &) = delete;
    XlsxBookWriter &operator=(const XlsxBookWriter &) = delete;

    bool isOpen() const;
    // Adds a sheet and makes it current. An empty name gets the library's default
    // name; a name that a spreadsheet cannot hold is made acceptable (sheetNameFor).
    bool addSheet(const QString &name);
    // The name as a sheet can carry it: forbidden characters []:*?/\ become "_",
    // apostrophes at either end go, at most 31 characters, and a name already used
    // (in any letter case) gets " (2)", " (3)" ... at its end.
    QString sheetNameFor(const QString &name) const;
    // The names that addSheet gives sheets of those names added one after another next.
    QStringList sheetNamesFor(const QStringList &names) const;
    // Column widths in points, shown as whole screen pixels like a spreadsheet program does.
    void setColumnWidth(int firstColumn, int lastColumn, double points);
    void setRowHeight(int row, double points);
    // A format registered once and used by number; equal formats share one number.
    // -1 stands for "no format".
    int addFormat(const XlsxCellFormat &format);
    void writeText(int row, int column, const QString &text, int format);
    void writeNumber(int row, int column, double value, int format);
    void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &text,
                    int format);
    // A formula (in A1 notation) with its result, which a spreadsheet program shows
    // until it computes the workbook itself.
    void writeFormula(int row, int column, const QString &formula, double result, int format);
    void writeFormulaText(int row, int column, const QString &formula, const QString &result, int format);
    // A merged range that holds a number.
    void mergeNumberRange(int firstRow, int firstColumn, int lastRow, int lastColumn, double value, int format);
    // The page of the current sheet: orientation, paper, margins and the page breaks
    // (the format holds at most 1023 of them; the spreadsheet program breaks the pages
    // beyond by itself).
    void setPageSetup(const XlsxPageSetup &page);
    // Writes and closes the file and gives it its name; true when the library reports
    // success and the name was taken.
    bool close();
    // The system's text of the failure of the file's making or writing (as
    // QFileDevice::errorString gives one), after isOpen() or close() failed.
    QString systemError() const { return failure; }

private:
    lxw_format *format(int number) const;
    static QString uniqueSheetName(const QString &name, const QSet<QString> &taken);

    std::unique_ptr<PrivateFiles::Replacement> output;
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    static const int MaxSheetName = 31;

    QHash<QString, int> formatNumbers;
    QSet<QString> sheetNames;
    QVector<lxw_format *> formats;
    bool failed = false;
    QString failure;
};

#endif // XLSXBOOKWRITER_H
