// Cell formats: style lookup, style readers, cell placement, row fitting and the
// cell-index helpers.
#include "xmlreport.h"

#include "reportdom.h"
#include "sheetgeometry.h"

#include <QFontMetrics>

using namespace ReportFormat;

using ReportDom::CellTag;
using ReportDom::RowTag;
using ReportDom::IndexAttr;
using ReportDom::MergeAcrossAttr;
using ReportDom::MergeDownAttr;

namespace {
const QString StyleTag = QStringLiteral("Style");
const QString IdAttr = QStringLiteral("ss:ID");
const QString StyleIdAttr = QStringLiteral("ss:StyleID");

// Returns the first match, or a null element. An empty id would match a style that has no ss:ID,
// which is why cellStyle and cellOwnStyle turn empty ids away first.
QDomElement styleById(const QDomElement &styles, const QString &id)
{
    for (QDomElement s = styles.firstChildElement(StyleTag); !s.isNull(); s = s.nextSiblingElement(StyleTag)) {
        if (s.attribute(IdAttr) == id)
            return s;
    }
    return QDomElement();
}

// The number of further columns the cell covers, so a cell is mergeAcross + 1 columns wide. A
// missing attribute reads as 0.
int mergeAcross(const QDomElement &cell)
{
    return cell.attribute(MergeAcrossAttr).toInt();
}
} // namespace

QDomElement XmlReport::findStyle(const QString &id) const
{
    return styleById(stylesElement, id);
}

// Finds the style a cell is drawn with, choosing among the ids of the cell, its row and the table.
// cellOwnStyle looks at the cell's id alone.
QDomElement XmlReport::cellStyle(const QDomElement &cell) const
{
    if (stylesElement.isNull() || tableElement.isNull() || cell.isNull())
        return QDomElement();
    const QString id = SheetGeometry::drawnStyleId(cell.attribute(StyleIdAttr),
                                                   cell.parentNode().toElement().attribute(StyleIdAttr),
                                                   tableElement.attribute(StyleIdAttr));
    if (id.isEmpty())
        return QDomElement();
    return styleById(stylesElement, id);
}

QDomElement XmlReport::cellOwnStyle(const QDomElement &cell) const
{
    if (cell.isNull() || stylesElement.isNull())
        return QDomElement();
    const QString id = cell.attribute(StyleIdAttr);
    if (id.isEmpty())
        return QDomElement();
    return styleById(stylesElement, id);
}

QDomElement XmlReport::findBorder(const QDomElement &borders, const QString &position)
{
    for (QDomElement b = borders.firstChildElement(QStringLiteral("Border")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("Border"))) {
        if (b.attribute(QStringLiteral("ss:Position")) == position)
            return b;
    }
    return QDomElement();
}

// Returns a null element when the position has no side name, as well as when the style lacks that
// border.
QDomElement XmlReport::findStyleBorder(const QDomElement &style, int position)
{
    const QString side = borderPositionText(position);
    if (style.isNull() || side.isEmpty())
        return QDomElement();
    const QDomElement borders = style.firstChildElement(QStringLiteral("Borders"));
    if (borders.isNull())
        return QDomElement();
    return findBorder(borders, side);
}

// Once style and out are both given, out is reset to defaults before the lookup. A false result
// for a style without Alignment therefore still leaves usable values, and fitRowHeight relies on
// that. With a null style out is not touched.
bool XmlReport::readAlignment(const QDomElement &style, CellAlignment *out) const
{
    if (style.isNull() || !out)
        return false;
    *out = CellAlignment();
    const QDomElement alignment = style.firstChildElement(QStringLiteral("Alignment"));
    if (alignment.isNull())
        return false;
    out->horizontal = horizontalFromText(alignment.attribute(QStringLiteral("ss:Horizontal")));
    out->vertical = verticalFromText(alignment.attribute(QStringLiteral("ss:Vertical")));
    out->wrapText = alignment.attribute(QStringLiteral("ss:WrapText"), QStringLiteral("0")).toInt() == 1;
    out->shrinkToFit = alignment.attribute(QStringLiteral("ss:ShrinkToFit"), QStringLiteral("0")).toInt() == 1;
    out->rotate = alignment.attribute(QStringLiteral("ss:Rotate"), QStringLiteral("0")).toInt();
    return true;
}

// A style without a Font element takes the whole one of the style "Default"; the result is false
// only when that is missing too or an argument is null. Single attributes are not inherited: a
// Font without ss:Size reads as 10 points, whatever "Default" says.
bool XmlReport::readFont(const QDomElement &style, CellFont *out) const
{
    if (style.isNull() || !out)
        return false;
    *out = CellFont();
    QDomElement font = style.firstChildElement(QStringLiteral("Font"));
    if (font.isNull())
        font = findStyle(QStringLiteral("Default")).firstChildElement(QStringLiteral("Font"));
    if (font.isNull())
        return false;
    out->name = font.attribute(QStringLiteral("ss:FontName"));
    out->charSet = font.attribute(QStringLiteral("x:CharSet"), QStringLiteral("1")).toInt();
    // A fractional size such as "8.5" is kept as it stands.
    out->size = font.attribute(QStringLiteral("ss:Size"), QStringLiteral("10")).toDouble();
    out->color = colorAttribute(font, QStringLiteral("ss:Color"), 0xFF000000u);
    int flags = 0;
    if (font.attribute(QStringLiteral("ss:Bold"), QStringLiteral("0")).toInt() == 1)
        flags |= FontBold;
    if (font.attribute(QStringLiteral("ss:Italic"), QStringLiteral("0")).toInt() == 1)
        flags |= FontItalic;
    if (font.attribute(QStringLiteral("ss:StrikeThrough"), QStringLiteral("0")).toInt() == 1)
        flags |= FontStrikeThrough;
    if (font.hasAttribute(QStringLiteral("ss:Underline")))
        flags |= FontUnderline;
    out->flags = flags;
    return true;
}

// From the reset on, out holds defaults plus the position even when the result is false. Position
// 0, a null style or a null out returns before anything is written.
bool XmlReport::readBorder(const QDomElement &style, int position, CellBorder *out) const
{
    if (!out || position == 0 || style.isNull())
        return false;
    *out = CellBorder();
    out->position = position;
    const QDomElement borders = style.firstChildElement(QStringLiteral("Borders"));
    const QString side = borderPositionText(position);
    if (borders.isNull() || side.isEmpty())
        return false;
    const QDomElement border = findBorder(borders, side);
    if (border.isNull())
        return false;
    out->lineStyle = lineStyleFromText(border.attribute(QStringLiteral("ss:LineStyle")));
    out->weight = border.attribute(QStringLiteral("ss:Weight"), QStringLiteral("0")).toInt();
    out->color = colorAttribute(border, QStringLiteral("ss:Color"), 0xFF000000u);
    return true;
}

// The colour is set to the default before the Interior element is looked up, so a style without
// one returns false but still gives a value to paint with.
bool XmlReport::readInterior(const QDomElement &style, quint32 *color) const
{
    if (!color || style.isNull())
        return false;
    *color = 0xFFFFFFFFu;
    const QDomElement interior = style.firstChildElement(QStringLiteral("Interior"));
    if (interior.isNull())
        return false;
    *color = colorAttribute(interior, QStringLiteral("ss:Color"), 0xFFFFFFFFu);
    return true;
}

QString XmlReport::readNumberFormat(const QDomElement &style)
{
    return style.firstChildElement(QStringLiteral("NumberFormat")).attribute(QStringLiteral("ss:Format"));
}

quint32 XmlReport::colorAttribute(const QDomElement &element, const QString &attribute, quint32 defaultColor)
{
    return ReportFormat::colorAttribute(element, attribute, defaultColor);
}

// Finds the column, counted from 1, by walking the row from its first cell. A cell follows the one
// before it unless ss:Index places it elsewhere. With honourOwnIndex false the cell's own index is
// ignored, which tells where it would stand by order alone.
int XmlReport::cellColumn(const QDomElement &cell, bool honourOwnIndex) const
{
    if (cell.isNull())
        return 0;
    const QDomElement row = cell.parentNode().toElement();
    int lastColumn = 0;
    for (QDomElement c = row.firstChildElement(CellTag); !c.isNull(); c = c.nextSiblingElement(CellTag)) {
        const bool target = (c == cell);
        int column = lastColumn + 1;
        if (c.hasAttribute(IndexAttr) && (!target || honourOwnIndex))
            column = c.attribute(IndexAttr).toInt();
        if (target)
            return column;
        // A merged cell also uses up the columns it covers. A first cell with a merge of 2 takes
        // columns 1 to 3, so the next cell is in 4, or in 6 if it has that index.
        lastColumn = column + mergeAcross(c);
    }
    // A cell outside any row stands on its own.
    if (honourOwnIndex && cell.hasAttribute(IndexAttr))
        return cell.attribute(IndexAttr).toInt();
    return 1;
}

int XmlReport::cellLeft(const QDomElement &cell) const
{
    return columnLeft(cellColumn(cell, true));
}

// Adds the widths of all columns the cell covers, cut off at MaxColumns. Column 2 with a merge of
// 2 sums columns 2, 3 and 4. A column outside 1 to MaxColumns gives 0.
int XmlReport::spanWidth(const QDomElement &cell, int column) const
{
    if (cell.isNull() || column > MaxColumns || column < 1)
        return 0;
    const int last = column + mergeAcross(cell);
    int width = 0;
    for (int c = column; c <= last && c <= MaxColumns; ++c)
        width += columnWidths.at(c - 1);
    return width;
}

int XmlReport::cellWidth(const QDomElement &cell) const
{
    return spanWidth(cell, cellColumn(cell, true));
}

int XmlReport::cellRight(const QDomElement &cell) const
{
    return cellLeft(cell) + cellWidth(cell);
}

QFont XmlReport::screenFont(const CellFont &font)
{
    QFont screen(font.name);
    // Qt accepts only point sizes above 0, so any other value leaves the font at its default size.
    if (font.size > 0)
        screen.setPointSizeF(font.size);
    // 75 and 50 are bold and normal on Qt's weight scale of 0 to 99.
    screen.setWeight((font.flags & FontBold) ? 75 : 50);
    screen.setItalic(font.flags & FontItalic);
    screen.setUnderline(font.flags & FontUnderline);
    return screen;
}

float XmlReport::textHeight(const QFont &font, const CellAlignment &alignment, int width, const QString &text)
{
    // Wrapping is switched on regardless of alignment.wrapText, as the aim is the height the text
    // needs within the given width.
    int flags = Qt::TextWordWrap;
    switch (alignment.horizontal) {
    case AlignLeft: flags |= Qt::AlignLeft; break;
    case AlignCenter: flags |= Qt::AlignHCenter; break;
    case AlignRight: flags |= Qt::AlignRight; break;
    default: break;
    }
    switch (alignment.vertical) {
    case AlignTop: flags |= Qt::AlignTop; break;
    case AlignCenter: flags |= Qt::AlignVCenter; break;
    case AlignBottom: flags |= Qt::AlignBottom; break;
    default: break;
    }
    const QFontMetrics metrics(font);
    // The height of 10000 only leaves room; the returned rectangle is that of the laid out text.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 10000), flags, text);
    return float(bounds.bottom() - bounds.top());
}

// Raises the height of the cell's row so that the text fits, and never lowers it, so calling it
// for several cells of a row leaves the largest need. Cells without a style of their own are
// passed over.
void XmlReport::fitRowHeight(const QDomElement &cell, const QString &text)
{
    if (cell.isNull() || text.isEmpty())
        return;
    const QDomElement style = cellOwnStyle(cell);
    if (style.isNull())
        return;
    CellFont font;
    if (!readFont(style, &font))
        return;
    CellAlignment alignment;
    readAlignment(style, &alignment);
    // The width covers the whole merged range. It is 0 when the covered columns have no width or
    // the cell starts beyond MaxColumns, and text cannot be wrapped into that.
    const int width = cellWidth(cell);
    if (width == 0)
        return;
    const float pixels = textHeight(screenFont(font), alignment, width, text);
    // For example 30 pixels with a factor of 1.1 and 0.75 points per pixel need 24.75 points.
    const double points = double(pixels) * double(rowFitFactor) * double(rowPointsPerPixel);
    QDomElement row = cell.parentNode().toElement();
    if (row.isNull())
        return;
    // A row without ss:Height reads as 0 here, so the first positive result gives it an explicit
    // height even if the table's default is larger.
    const double current = row.attribute(QStringLiteral("ss:Height")).toDouble();
    if (points > current)
        row.setAttribute(QStringLiteral("ss:Height"), numberText(points));
}

// Makes room for count copies of the cell, each as wide as its merged range. The cell and those
// after it in the row move, but only where they carry an index, because the others follow by
// order.
void XmlReport::shiftCellIndexes(const QDomElement &cell, int column, int count)
{
    if (cell.isNull())
        return;
    const int shift = count * (mergeAcross(cell) + 1);
    for (QDomElement c = cell; !c.isNull(); c = c.nextSiblingElement(CellTag)) {
        const int index = c.attribute(IndexAttr, QStringLiteral("-1")).toInt();
        if (index != -1)
            c.setAttribute(IndexAttr, index + shift);
    }
    // In the rows a vertical merge reaches into, cells to the right of it are placed by index and
    // must move by the same amount. Those at or left of the column stay.
    const int mergeDown = cell.attribute(MergeDownAttr).toInt();
    QDomElement row = cell.parentNode().toElement();
    for (int i = 0; i < mergeDown; ++i) {
        row = row.nextSiblingElement(RowTag);
        // The merge may claim more rows than the parent element holds.
        if (row.isNull())
            break;
        for (QDomElement c = row.firstChildElement(CellTag); !c.isNull(); c = c.nextSiblingElement(CellTag)) {
            const int index = c.attribute(IndexAttr, QStringLiteral("-1")).toInt();
            if (index > column)
                c.setAttribute(IndexAttr, index + shift);
        }
    }
}

void XmlReport::normalizeCellIndexes(const QDomElement &element)
{
    for (QDomElement row = element.firstChildElement(RowTag); !row.isNull(); row = row.nextSiblingElement(RowTag)) {
        for (QDomElement c = row.firstChildElement(CellTag); !c.isNull(); c = c.nextSiblingElement(CellTag)) {
            if (c.attribute(IndexAttr, QStringLiteral("-1")).toInt() != -1)
                c.setAttribute(IndexAttr, cellColumn(c, true));
        }
    }
}

bool XmlReport::cellContains(const QDomElement &cell, const QString &text)
{
    return !findDataInCell(cell, text).isNull();
}

// In each row of the block, puts count copies before the first cell containing the text, so count
// + 1 of them stand side by side. Rows without such a cell are left alone.
void XmlReport::repeatBlockCells(const QString &blockName, const QString &text, int count)
{
    const QDomElement block = findBlock(blockName);
    if (block.isNull())
        return;
    for (QDomElement row = block.firstChildElement(RowTag); !row.isNull(); row = row.nextSiblingElement(RowTag)) {
        QDomElement cell;
        for (QDomElement c = row.firstChildElement(CellTag); !c.isNull(); c = c.nextSiblingElement(CellTag)) {
            if (cellContains(c, text)) {
                cell = c;
                break;
            }
        }
        if (cell.isNull())
            continue;
        // Must be read before the first copy goes in, since a cell without an index would then
        // already be counted further right.
        const int column = cellColumn(cell, true);
        const int span = mergeAcross(cell) + 1;
        for (int i = 0; i < count; ++i) {
            QDomElement copy = cell.cloneNode(true).toElement();
            if (copy.hasAttribute(IndexAttr))
                copy.setAttribute(IndexAttr, column + i * span);
            // Inserting directly before the original keeps the copies in order from left to right.
            // For a cell at column 3 that is two columns wide and a count of 2, indexed copies get
            // 3 and 5, and the call below moves the original by 4 to 7.
            row.insertBefore(copy, cell);
        }
        shiftCellIndexes(cell, column, count);
    }
}
