#ifndef REPORTDOM_H
#define REPORTDOM_H

#include "sheetgeometry.h"

#include <QDomElement>
#include <QList>
#include <QString>

#include <climits>

// Small DOM walks that stop early instead of building full node lists.
namespace ReportDom {

// Names of the SpreadsheetML elements and attributes that place columns, rows and cells.
inline const QString ColumnTag = QStringLiteral("Column");
inline const QString RowTag = QStringLiteral("Row");
inline const QString CellTag = QStringLiteral("Cell");
inline const QString IndexAttr = QStringLiteral("ss:Index");
inline const QString SpanAttr = QStringLiteral("ss:Span");
inline const QString MergeAcrossAttr = QStringLiteral("ss:MergeAcross");
inline const QString MergeDownAttr = QStringLiteral("ss:MergeDown");

inline const QString StyleIdAttr = QStringLiteral("ss:StyleID");

// The attributes that place a cell and name its style, read in one pass over the cell's
// attributes instead of a lookup each (absent ones empty).
struct CellAttributes {
    bool hasIndex = false;
    QString index;
    QString mergeAcross;
    QString mergeDown;
    QString styleId;
};
CellAttributes readCellAttributes(const QDomElement &cell);

// Places e after the elements before it (last: the last position they cover, moved on).
inline SheetGeometry::Placement placeElement(qint64 *last, const QDomElement &e, const QString &spanAttribute)
{
    return SheetGeometry::placeNext(last, e.hasAttribute(IndexAttr), e.attribute(IndexAttr), e.attribute(spanAttribute));
}

// Visits the child elements named tag of parent in order, each with the 1-based first
// and last position it covers: "ss:Index" when it has one, else the position after
// the last one covered before it, and as many further positions as spanAttribute
// says (SpanAttr for columns and rows, MergeAcrossAttr for the cells of a row).
template <typename Visit>
void forEachPlaced(const QDomElement &parent, const QString &tag, const QString &spanAttribute, Visit visit)
{
    qint64 last = 0;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        const SheetGeometry::Placement placed = placeElement(&last, e, spanAttribute);
        visit(e, placed.first, placed.last);
    }
}

// The first element named tag below root (depth first, document order); null when none.
QDomElement firstDescendant(const QDomNode &root, const QString &tag);
// Every element named tag below root in document order; matches are not searched inside.
QList<QDomElement> descendants(const QDomNode &root, const QString &tag);
// The worksheets of a workbook element, in document order.
QList<QDomElement> worksheets(const QDomElement &workbook);
// The number of child elements named tag.
int countChildren(const QDomElement &parent, const QString &tag);

// Qt's DOM holds an attribute's value in the attribute node itself and, besides, a text
// node below it that nothing reads (values are read and written through the attribute).
// Drops those text nodes from element and everything below it: rows that are copied
// over and over (the block store's) then cost two nodes less per cell with a style and
// a data type. Setting an attribute later gives it a text node again, which is harmless.
void dropAttributeTexts(const QDomElement &element);

} // namespace ReportDom

#endif // REPORTDOM_H
