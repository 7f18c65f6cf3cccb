#pragma once
// The rows that a page repeats at its top when the renderer itself breaks a sheet's rows
// onto it (they ran past the printable height).
//
// Where the sheet names print titles, those rows, on every such page below them.
// Otherwise the header of the table that the page continues. A table is a run of rows
// whose cells are ruled at a side (a row that a ruled cell above covers by its merge
// counts too); its header is what the report itself repeats after its own breaks inside
// the table (the rows that open such a page and copy rows of the table above the break),
// or, where the report broke no page inside it, the rows that open the table up to the
// first row of a kind that recurs in the table with other texts (a line of its body);
// in a table of one line, the rows that open it up to the first row holding a number.
// A page that begins outside a table (a footer, a signature, an empty row) or within the
// header it would repeat repeats nothing.
#include "printbook.h"

#include <QHash>
#include <QVector>

class ReportDrawStyles;

struct RepeatedRows {
    int first = 0;  // the first row, counted from 0
    int count = 0;  // 0: nothing is repeated
};

class ContinuedHeaders
{
public:
    ContinuedHeaders(const PrintSheet *sheet, const ReportDrawStyles &styles);

    // The rows a page repeats that a break of the renderer's own begins with that row.
    RepeatedRows forPageAt(int row) const;

    // Whether two rows of the sheet are alike: the same cells in the same places and
    // styles with the same texts, and the same height.
    bool sameRow(int a, int b) const;

private:
    RepeatedRows headerOf(int tableStart, int tableEnd) const;
    RepeatedRows repeatedAfterBreaks(int tableStart, int tableEnd) const;
    RepeatedRows openingRows(int tableStart, int tableEnd) const;
    RepeatedRows headingRows(int tableStart, int tableEnd) const;
    bool holdsNumber(int row) const;
    bool hasText(int row) const;

    const PrintSheet *sheet;
    // Per row: the first row of its table, -1 for a row outside any table.
    QVector<int> tableStart;
    // The header of each table found so far, by its first row.
    mutable QHash<int, RepeatedRows> headers;
};
