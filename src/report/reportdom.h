#ifndef REPORTDOM_H
#define REPORTDOM_H

#include <QDomElement>
#include <QList>
#include <QString>

// Small DOM walks that stop early instead of building full node lists.
namespace ReportDom {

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
