#pragma once
// Rules of a worksheet's geometry on plain values (the texts of the attributes and the
// numbers worked out from them), shared by the workbook held as a DOM (XmlReport) and
// the compact copy that printing reads from the file (PrintBook), so that both place
// columns, rows and cells and measure them alike.
#include <QString>
#include <QVector>

#include <climits>

namespace SheetGeometry {

// The default height of a row and the default width of a column, in points.
constexpr double DefaultRowPoints = 12.75;
constexpr double DefaultColumnPoints = 48;

// The 1-based first and last position an element covers.
struct Placement {
    int first = 0;
    int last = 0;
};

// Places the next of the elements laid one after another (columns, rows, the cells of
// a row): at its "ss:Index" when it has one, else after the last position covered so
// far, over as many further positions as its span or merge says. last holds the last
// position covered and is moved on. Positions are added in 64 bits and kept to the int
// range, so that an element placed near the end of it cannot wrap round.
inline Placement placeNext(qint64 *last, bool hasIndex, const QString &index, const QString &span)
{
    const auto bounded = [](qint64 value) { return int(qBound<qint64>(0, value, INT_MAX)); };
    const qint64 first = hasIndex ? index.toInt() : *last + 1;
    *last = first + span.toInt();
    return Placement{bounded(first), bounded(*last)};
}

// Gives the columns an element covers a width, within the first `widths->size()` columns.
inline void setColumnWidths(QVector<int> *widths, const Placement &placed, int width)
{
    for (int c = qMax(placed.first, 1); c <= qMin(placed.last, widths->size()); ++c)
        (*widths)[c - 1] = width;
}

// The style a cell is drawn with ("ss:StyleID"): its own, else its row's, else its table's.
inline const QString &drawnStyleId(const QString &cell, const QString &row, const QString &table)
{
    return !cell.isEmpty() ? cell : !row.isEmpty() ? row : table;
}

// A row's explicit height ("ss:Height", points) in screen pixels.
inline int rowPixels(const QString &heightPoints, float rowPointsPerPixel)
{
    return int(heightPoints.toFloat() / rowPointsPerPixel);
}

// A column width ("ss:Width" or the table's "ss:DefaultColumnWidth", points) in screen pixels.
inline int columnPixels(const QString &widthPoints, float columnPointsPerPixel)
{
    return int(widthPoints.toDouble() / columnPointsPerPixel);
}

// The table's default row height ("ss:DefaultRowHeight", points; "12.75" when the table
// has none) in screen pixels; printing counts a little more points to the pixel.
inline int defaultRowPixels(const QString &defaultRowPoints, float rowPointsPerPixel, bool forPrint)
{
    const double points = defaultRowPoints.toDouble();
    const double perPixel = double(rowPointsPerPixel) + (forPrint ? 0.01 : 0.0);
    return int(points / perPixel);
}

// The height a row without one of its own is drawn with: the table's default, or the
// standard 12.75 points when the table gives none that is usable.
inline int usableDefaultRowHeight(int defaultHeight, float rowPointsPerPixel)
{
    return defaultHeight < 1 ? int(DefaultRowPoints / double(rowPointsPerPixel)) : defaultHeight;
}

// A page margin ("x:Left" and the like, inches; a null text for none) in centimetres.
inline float marginCentimetres(const QString &inches)
{
    return float(inches.toDouble() * 2.54);
}

// A page margin in centimetres as screen pixels of the printer page.
inline int marginPixels(float centimetres, float printerDotsPerCm, float printerDotsPerPixel)
{
    return printerDotsPerPixel > 0 ? int(double(centimetres) * printerDotsPerCm / printerDotsPerPixel) : 0;
}

// What the expansion of row indexes and spans makes around one row of a table.
struct RowExpansion {
    int emptyBefore = 0;         // empty rows put before the row (an index beyond the rows before it)
    int previousCopiesBefore = 0; // copies of the row before it (a spanned row followed by an indexed one)
    int copiesAfter = 0;         // copies of the row itself put after it (its own span)
};

// Expands the rows of a table one after another: a row whose "ss:Index" lies beyond the
// rows before it is preceded by copies of a spanned row before it or else by empty rows
// up to that index; a spanned row that no indexed row follows stands for itself and its
// span further rows. Nothing goes beyond the rows a sheet holds (maxRows).
class RowExpander
{
public:
    explicit RowExpander(int maxRows) : maxRows(maxRows) {}

    // The row's index and span texts with whether it has them, whether the row before it
    // still has its span, and whether the row after it has an index.
    RowExpansion place(bool hasIndex, const QString &index, bool hasSpan, const QString &span,
                       bool previousHasSpan, bool nextHasIndex)
    {
        RowExpansion expansion;
        ++rows;
        if (hasIndex) {
            const int target = qMin(index.toInt(), maxRows);
            if (target > rows) {
                if (previousHasSpan)
                    expansion.previousCopiesBefore = target - rows;
                else
                    expansion.emptyBefore = target - rows;
                rows = target;
            }
        }
        if (hasSpan && !nextHasIndex) {
            expansion.copiesAfter = qBound(0, span.toInt(), maxRows - rows);
            rows += expansion.copiesAfter;
        }
        return expansion;
    }

private:
    int maxRows;
    int rows = 0;
};

} // namespace SheetGeometry
