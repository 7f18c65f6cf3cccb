#include "templatelimits.h"

#include "reportdom.h"

#include <QDomDocument>

#include <climits>

namespace TemplateLimits {

namespace {

// The position just after the first occurrence of end at or after from; -1 when none.
int skipPast(const QByteArray &content, int from, const char *end)
{
    const int found = content.indexOf(end, from);
    return found < 0 ? -1 : found + int(qstrlen(end));
}

// The position just after the ">" that closes the tag opened at from, passing over
// quoted attribute values; -1 when the tag does not close.
int tagEnd(const QByteArray &content, int from, bool *selfClosing)
{
    const char *data = content.constData();
    const int size = content.size();
    char quote = 0;
    for (int i = from; i < size; ++i) {
        const char c = data[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            *selfClosing = i > from && data[i - 1] == '/';
            return i + 1;
        }
    }
    return -1;
}

} // namespace

// The depth is counted on the bytes rather than through an XML reader: a stream
// reader builds a text for every token and would take longer than the parse that
// follows. Only the constructs that can hold a "<" or ">" of their own are told apart
// (comments, CDATA, processing instructions, declarations, quoted values).
bool nestingWithin(const QByteArray &content, int maxNesting)
{
    const auto startsAt = [&content](int i, const char *text) {
        const int length = int(qstrlen(text));
        return i + length <= content.size() && qstrncmp(content.constData() + i, text, uint(length)) == 0;
    };
    int depth = 0;
    int i = 0;
    bool selfClosing = false;
    while ((i = content.indexOf('<', i)) >= 0) {
        if (startsAt(i, "<!--")) {
            i = skipPast(content, i + 4, "-->");
        } else if (startsAt(i, "<![CDATA[")) {
            i = skipPast(content, i + 9, "]]>");
        } else if (startsAt(i, "<?")) {
            i = skipPast(content, i + 2, "?>");
        } else if (startsAt(i, "<!")) {
            // A declaration; a document type may hold an internal subset in brackets.
            const int bracket = content.indexOf('[', i);
            const int close = content.indexOf('>', i);
            if (bracket >= 0 && bracket < close)
                i = skipPast(content, bracket, "]>");
            else
                i = close < 0 ? -1 : close + 1;
        } else if (startsAt(i, "</")) {
            --depth;
            i = skipPast(content, i + 2, ">");
        } else {
            i = tagEnd(content, i + 1, &selfClosing);
            if (i >= 0 && !selfClosing && ++depth > maxNesting)
                return false;
        }
        if (i < 0)
            break;  // an unclosed construct: the parser refuses the text
    }
    return true;
}

namespace {

using namespace ReportDom;

// An attribute's value as a whole number within [low, high]; a missing or empty
// attribute is fallback. False for a value that is no whole number or lies outside.
bool readBounded(const QDomElement &element, const QString &attribute, qint64 low, qint64 high,
                 qint64 fallback, qint64 *value)
{
    const QString text = element.attribute(attribute);
    if (text.isEmpty()) {
        *value = fallback;
        return true;
    }
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok && *value >= low && *value <= high;
}

// The elements named tag under parent placed one after another (an index jumps, a span
// or merge widens), each within 1..limit; visit gets every element with its first
// position and may refuse it.
template <typename Visit>
bool placedWithin(const QDomElement &parent, const QString &tag, const QString &spanAttribute, qint64 limit,
                  Visit visit)
{
    qint64 last = 0;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        qint64 first = 0;
        qint64 span = 0;
        if (!readBounded(e, IndexAttr, 1, limit, last + 1, &first) || first > limit)
            return false;
        if (!readBounded(e, spanAttribute, 0, limit - first, 0, &span))
            return false;
        last = first + span;
        if (!visit(e, first))
            return false;
    }
    return true;
}

// The rows the expansion of row indexes and spans adds to the table: an index beyond
// the rows before it is filled up to, and a span that no indexed row follows stands
// for its further rows.
qint64 expandedRowsAdded(const QDomElement &table)
{
    qint64 position = 0;
    qint64 rows = 0;
    for (QDomElement row = table.firstChildElement(RowTag); !row.isNull(); row = row.nextSiblingElement(RowTag)) {
        ++rows;
        ++position;
        qint64 index = 0;
        if (readBounded(row, IndexAttr, 1, LLONG_MAX, 0, &index) && index > position)
            position = index;
        const QDomElement next = row.nextSiblingElement(RowTag);
        qint64 span = 0;
        if ((next.isNull() || !next.hasAttribute(IndexAttr)) && readBounded(row, SpanAttr, 0, LLONG_MAX, 0, &span))
            position += span;
    }
    return position - rows;
}

bool tableFits(const QDomElement &table, int sheetRows)
{
    const bool columnsFit = placedWithin(table, ColumnTag, SpanAttr, SheetColumns,
                                         [](const QDomElement &, qint64) { return true; });
    if (!columnsFit)
        return false;
    const bool rowsFit = placedWithin(table, RowTag, SpanAttr, sheetRows, [&](const QDomElement &row, qint64 r) {
        return placedWithin(row, CellTag, MergeAcrossAttr, SheetColumns, [&](const QDomElement &cell, qint64) {
            qint64 down = 0;
            return readBounded(cell, MergeDownAttr, 0, sheetRows - r, 0, &down);
        });
    });
    return rowsFit && expandedRowsAdded(table) <= MaxExpandedRows;
}

} // namespace

bool sheetsFit(const QDomDocument &document, int sheetRows)
{
    const QDomElement workbook = document.firstChildElement(QStringLiteral("Workbook"));
    for (const QDomElement &sheet : worksheets(workbook)) {
        for (const QDomElement &table : descendants(sheet, QStringLiteral("Table"))) {
            if (!tableFits(table, sheetRows))
                return false;
        }
    }
    return true;
}

} // namespace TemplateLimits
