#ifndef REPORTDOM_H
#define REPORTDOM_H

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

// Visits the child elements named tag of parent in order, each with the 1-based first
// and last position it covers: "ss:Index" when it has one, else the position after
// the last one covered before it, and as many further positions as spanAttribute
// says (SpanAttr for columns and rows, MergeAcrossAttr for the cells of a row).
template <typename Visit>
void forEachPlaced(const QDomElement &parent, const QString &tag, const QString &spanAttribute, Visit visit)
{
    // Positions are added in 64 bits and kept to the int range: an element placed near
    // the end of that range cannot wrap round to a negative position.
    const auto bounded = [](qint64 value) { return int(qBound<qint64>(0, value, INT_MAX)); };
    qint64 last = 0;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        const qint64 first = e.hasAttribute(IndexAttr) ? e.attribute(IndexAttr).toInt() : last + 1;
        last = first + e.attribute(spanAttribute).toInt();
        visit(e, bounded(first), bounded(last));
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

} // namespace ReportDom

#endif // REPORTDOM_H
