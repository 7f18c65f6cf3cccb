#include "continuedheaders.h"

#include "reportdrawstyles.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>

namespace {

// The most rows a repeated header holds.
constexpr int MaxHeaderRows = 12;

// Whether a cell is ruled at its left or right side: a cell of a table (a line under a
// signature or a title is ruled at its bottom only).
bool ruledAtSide(const DrawStyle &style)
{
    return style.borders[0].lineStyle != 0 || style.borders[2].lineStyle != 0;
}

} // namespace

ContinuedHeaders::ContinuedHeaders(const PrintSheet *sheet, const ReportDrawStyles &styles) : sheet(sheet)
{
    const int rows = sheet ? sheet->rows.size() : 0;
    tableStart.fill(-1, rows);
    int coveredUntil = -1;  // the last row that a ruled cell above merges down over
    for (int r = 0; r < rows; ++r) {
        const PrintRow &row = sheet->rows.at(r);
        bool ruled = r <= coveredUntil;
        for (int c = row.firstCell; c < row.firstCell + row.cellCount; ++c) {
            const PrintCell &cell = sheet->cells.at(c);
            if (!ruledAtSide(styles.at(cell.style)))
                continue;
            ruled = true;
            if (cell.mergeDown > 0)
                coveredUntil = qMax(coveredUntil, int(qMin<qint64>(rows - 1, qint64(r) + cell.mergeDown)));
        }
        if (ruled)
            tableStart[r] = r > 0 && tableStart.at(r - 1) >= 0 ? tableStart.at(r - 1) : r;
    }
}

RepeatedRows ContinuedHeaders::forPageAt(int row) const
{
    const int rows = tableStart.size();
    if (row <= 0 || row >= rows)
        return RepeatedRows();
    if (sheet->titleRows > 0) {
        const int titleEnd = sheet->titleFirst + qMin(sheet->titleRows, rows - sheet->titleFirst);
        if (sheet->titleFirst >= rows || row < titleEnd)
            return RepeatedRows();
        return RepeatedRows{sheet->titleFirst, titleEnd - sheet->titleFirst};
    }
    const int start = tableStart.at(row);
    if (start < 0)
        return RepeatedRows();
    auto found = headers.constFind(start);
    if (found == headers.constEnd()) {
        int end = row;
        while (end + 1 < rows && tableStart.at(end + 1) == start)
            ++end;
        found = headers.insert(start, headerOf(start, end));
    }
    const RepeatedRows header = found.value();
    if (header.count == 0 || row < header.first + header.count)
        return RepeatedRows();
    return header;
}

RepeatedRows ContinuedHeaders::headerOf(int tableStart, int tableEnd) const
{
    const RepeatedRows repeated = repeatedAfterBreaks(tableStart, tableEnd);
    return repeated.count > 0 ? repeated : openingRows(tableStart, tableEnd);
}

RepeatedRows ContinuedHeaders::repeatedAfterBreaks(int tableStart, int tableEnd) const
{
    // The report's first break inside the table: the rows that open the next page as
    // copies of rows above them, as far as they copy and hold some text.
    for (int next : sheet->rowBreaks) {
        if (next <= tableStart || next > tableEnd)
            continue;
        for (int p = tableStart; p < next; ++p) {
            int count = 0;
            bool text = false;
            while (count < MaxHeaderRows && p + count < next && next + count <= tableEnd
                   && sameRow(p + count, next + count)) {
                text = text || hasText(p + count);
                ++count;
            }
            if (count > 0 && text)
                return RepeatedRows{p, count};
        }
        break;
    }
    return RepeatedRows();
}

RepeatedRows ContinuedHeaders::openingRows(int tableStart, int tableEnd) const
{
    // Rows of a kind have their cells in the same places and styles; a kind whose rows
    // show different texts is a line of the table's body.
    const auto kindOf = [this](int r) {
        const PrintRow &row = sheet->rows.at(r);
        QByteArray kind;
        for (int c = row.firstCell; c < row.firstCell + row.cellCount; ++c) {
            const PrintCell &cell = sheet->cells.at(c);
            for (int value : {cell.column, cell.lastColumn, cell.mergeDown, cell.style})
                kind.append(reinterpret_cast<const char *>(&value), sizeof value);
        }
        return kind;
    };
    const auto textsOf = [this](int r) {
        const PrintRow &row = sheet->rows.at(r);
        QStringList texts;
        for (int c = row.firstCell; c < row.firstCell + row.cellCount; ++c)
            texts << sheet->cells.at(c).text;
        return texts;
    };
    QHash<QByteArray, QStringList> firstTexts;
    QSet<QByteArray> bodyKinds;
    for (int r = tableStart; r <= tableEnd; ++r) {
        const QByteArray kind = kindOf(r);
        const auto known = firstTexts.constFind(kind);
        if (known == firstTexts.constEnd())
            firstTexts.insert(kind, textsOf(r));
        else if (known.value() != textsOf(r))
            bodyKinds.insert(kind);
    }
    int count = 0;
    bool text = false;
    while (tableStart + count <= tableEnd && count < MaxHeaderRows && !bodyKinds.contains(kindOf(tableStart + count))) {
        text = text || hasText(tableStart + count);
        ++count;
    }
    if (count > 0 && text && tableStart + count <= tableEnd && bodyKinds.contains(kindOf(tableStart + count)))
        return RepeatedRows{tableStart, count};
    return headingRows(tableStart, tableEnd);
}

RepeatedRows ContinuedHeaders::headingRows(int tableStart, int tableEnd) const
{
    // A table of one line shows no recurring kind: its header is what opens it before the
    // first row that holds a number (a line's "№", amount or date), when such a row
    // follows. A table without such a row has no header to tell apart.
    int count = 0;
    while (tableStart + count <= tableEnd && count < MaxHeaderRows && !holdsNumber(tableStart + count))
        ++count;
    if (count == 0 || tableStart + count > tableEnd || !holdsNumber(tableStart + count))
        return RepeatedRows();
    for (int r = tableStart; r < tableStart + count; ++r) {
        if (hasText(r))
            return RepeatedRows{tableStart, count};
    }
    return RepeatedRows();
}

bool ContinuedHeaders::holdsNumber(int row) const
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9 .,:/-]*$"));
    const PrintRow &r = sheet->rows.at(row);
    for (int c = r.firstCell; c < r.firstCell + r.cellCount; ++c) {
        if (number.match(sheet->cells.at(c).text.trimmed()).hasMatch())
            return true;
    }
    return false;
}

bool ContinuedHeaders::sameRow(int a, int b) const
{
    const PrintRow &first = sheet->rows.at(a);
    const PrintRow &second = sheet->rows.at(b);
    if (first.cellCount != second.cellCount || first.height != second.height)
        return false;
    for (int i = 0; i < first.cellCount; ++i) {
        const PrintCell &x = sheet->cells.at(first.firstCell + i);
        const PrintCell &y = sheet->cells.at(second.firstCell + i);
        if (x.column != y.column || x.lastColumn != y.lastColumn || x.mergeDown != y.mergeDown || x.style != y.style
            || x.text != y.text)
            return false;
    }
    return true;
}

bool ContinuedHeaders::hasText(int row) const
{
    const PrintRow &r = sheet->rows.at(row);
    for (int c = r.firstCell; c < r.firstCell + r.cellCount; ++c) {
        if (!sheet->cells.at(c).text.trimmed().isEmpty())
            return true;
    }
    return false;
}
