#pragma once
// The limits a workbook file must keep before the report engine takes it: how deeply
// its elements nest, and whether the positions, spans and merges of its columns, rows
// and cells fit a sheet. A file beyond them is refused like an unreadable one, before
// it can exhaust the stack of the XML parser or make the row expansion of a sheet
// build millions of rows.
#include <QByteArray>
#include <QString>

class QDomDocument;

namespace TemplateLimits {

// Deepest element nesting taken (a workbook needs fewer than ten levels).
constexpr int MaxNesting = 256;
// Columns of a sheet (as in the spreadsheet programs of the XLSX format).
constexpr int SheetColumns = 16384;
// Rows that the expansion of row indexes and spans may add to one sheet.
constexpr int MaxExpandedRows = 65536;

// True when no element of the XML text lies deeper than MaxNesting levels. Read as a
// stream, without building anything; text that is no well-formed XML up to the depth
// limit is left to the parser.
bool nestingWithin(const QByteArray &content, int maxNesting = MaxNesting);

// True when the document type of the XML text, if any, declares no entity. Workbooks,
// templates and word-processing documents declare none; a declared entity used many
// times (as in "billion laughs") would make the parser expand it into gigabytes. A
// comment, processing instruction or quoted literal that only mentions a declaration
// ("<!ENTITY") declares none. Only the prolog is read; a prolog that does not parse is
// taken as declaring one.
bool withoutEntityDeclarations(const QByteArray &content);

// Checks elements placed one after another (the columns or rows of a table, the cells of
// a row) from the texts of their attributes: every "ss:Index" a whole number within
// 1..limit, every span or merge a whole number that keeps the element inside. Empty
// texts stand for attributes that are missing.
class PlacementCheck
{
public:
    explicit PlacementCheck(qint64 limit) : limit(limit) {}
    // False when the element does not fit; first receives its position.
    bool place(const QString &index, const QString &span, qint64 *first);

private:
    qint64 limit;
    qint64 last = 0;
};

// Whether a cell's "ss:MergeDown" text keeps the cell that begins in row inside a sheet
// of sheetRows rows.
bool mergeDownFits(const QString &mergeDown, qint64 row, int sheetRows);

// Counts the rows that the expansion of row indexes and spans adds to a table, given
// its rows in order: an index beyond the rows before it is filled up to, and a span that
// no indexed row follows stands for its further rows.
class ExpansionCount
{
public:
    void addRow(bool hasIndex, const QString &index, const QString &span);
    // Whether what the rows given so far add stays within MaxExpandedRows.
    bool within();

private:
    void countPending(bool nextHasIndex);

    bool pending = false;
    QString pendingIndex;
    QString pendingSpan;
    qint64 position = 0;
    qint64 rows = 0;
};

// True when every "ss:Index", "ss:Span", "ss:MergeAcross" and "ss:MergeDown" of the
// columns, rows and cells of every worksheet is a whole number that keeps its element
// inside a sheet (sheetRows rows, SheetColumns columns), and the row expansion of no
// sheet adds more than MaxExpandedRows rows.
bool sheetsFit(const QDomDocument &document, int sheetRows);

} // namespace TemplateLimits
