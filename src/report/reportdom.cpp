/*
 * Searches a DOM subtree in document order without recursion, using child, sibling and parent
 * links to find the next node. The element searches and the worksheet list rest on that one step,
 * nextInOrder; the other functions read, count or trim what hangs on a given element.
 */
#include "reportdom.h"

namespace ReportDom {

namespace {
// The next node after node in document order within root, optionally skipping node's children.
QDomNode nextInOrder(const QDomNode &node, const QDomNode &root, bool skipChildren)
{
    if (!skipChildren) {
        const QDomNode child = node.firstChild();
        if (!child.isNull())
            return child;
    }
    // Climbs until a node has a next sibling. Stopping at root keeps the walk inside the subtree;
    // a null result ends it.
    for (QDomNode n = node; !n.isNull() && n != root; n = n.parentNode()) {
        const QDomNode sibling = n.nextSibling();
        if (!sibling.isNull())
            return sibling;
    }
    return QDomNode();
}
} // namespace

QDomElement firstDescendant(const QDomNode &root, const QString &tag)
{
    if (root.isNull())
        return QDomElement();
    // root itself is never a candidate, since the walk starts at the node after it.
    for (QDomNode n = nextInOrder(root, root, false); !n.isNull(); n = nextInOrder(n, root, false)) {
        if (n.isElement() && n.nodeName() == tag)
            return n.toElement();
    }
    return QDomElement();
}

QList<QDomElement> descendants(const QDomNode &root, const QString &tag)
{
    QList<QDomElement> found;
    if (root.isNull())
        return found;
    QDomNode n = nextInOrder(root, root, false);
    while (!n.isNull()) {
        const bool match = n.isElement() && n.nodeName() == tag;
        if (match)
            found.append(n.toElement());
        n = nextInOrder(n, root, match);
    }
    return found;
}

QList<QDomElement> worksheets(const QDomElement &workbook)
{
    return descendants(workbook, QStringLiteral("Worksheet"));
}

CellAttributes readCellAttributes(const QDomElement &cell)
{
    CellAttributes read;
    const QDomNamedNodeMap attributes = cell.attributes();
    const int count = attributes.count();
    for (int i = 0; i < count; ++i) {
        const QDomNode attribute = attributes.item(i);
        const QString name = attribute.nodeName();
        if (name == StyleIdAttr) {
            read.styleId = attribute.nodeValue();
        } else if (name == MergeAcrossAttr) {
            read.mergeAcross = attribute.nodeValue();
        } else if (name == MergeDownAttr) {
            read.mergeDown = attribute.nodeValue();
        } else if (name == IndexAttr) {
            // An "ss:Index" that is present but empty still sets the flag, as hasAttribute does in
            // placeElement.
            read.hasIndex = true;
            read.index = attribute.nodeValue();
        }
    }
    return read;
}

int countChildren(const QDomElement &parent, const QString &tag)
{
    int count = 0;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        ++count;
    return count;
}

// QDomElement is a handle to shared nodes, so the document changes despite the const reference.
void dropAttributeTexts(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        QDomNode attribute = attributes.item(i);
        // The first child is fetched anew each time, because a removed node no longer leads to its
        // siblings.
        for (QDomNode text = attribute.firstChild(); !text.isNull(); text = attribute.firstChild())
            attribute.removeChild(text);
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        dropAttributeTexts(child);
}

} // namespace ReportDom
