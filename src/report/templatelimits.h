#pragma once
// The limits a workbook file must keep before the report engine takes it: how deeply
// its elements nest, and whether the positions, spans and merges of its columns, rows
// and cells fit a sheet. A file beyond them is refused like an unreadable one, before
// it can exhaust the stack of the XML parser or make the row expansion of a sheet
// build millions of rows.
#include <QByteArray>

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

// True when every "ss:Index", "ss:Span", "ss:MergeAcross" and "ss:MergeDown" of the
// columns, rows and cells of every worksheet is a whole number that keeps its element
// inside a sheet (sheetRows rows, SheetColumns columns), and the row expansion of no
// sheet adds more than MaxExpandedRows rows.
bool sheetsFit(const QDomDocument &document, int sheetRows);

} // namespace TemplateLimits
