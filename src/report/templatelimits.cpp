#include "templatelimits.h"

#include "reportdom.h"

#include <QDomDocument>
#include <QXmlStreamReader>

#include <climits>

namespace TemplateLimits {

namespace {

// The position just after the first occurrence of end at or after from; -1 when none.
int skipPast(const QByteArray &content, int from, const char *end)
{
    const int found = content.indexOf(end, from);
    return found < 0 ? -1 : found + int(qstrlen(end));
}

bool startsAt(const QByteArray &content, int i, const char *text)
{
    const int length = int(qstrlen(text));
    return i >= 0 && i + length <= content.size() && qstrncmp(content.constData() + i, text, uint(length)) == 0;
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

// The position just after the quoted literal whose quote is at i; -1 when it does not close.
int skipLiteral(const QByteArray &content, int i)
{
    const int end = content.indexOf(content.at(i), i + 1);
    return end < 0 ? -1 : end + 1;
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
        } else if (isQuote(c)) {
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
    int depth = 0;
    int i = 0;
    bool selfClosing = false;
    while ((i = content.indexOf('<', i)) >= 0) {
        if (startsAt(content, i, "<!--")) {
            i = skipPast(content, i + 4, "-->");
        } else if (startsAt(content, i, "<![CDATA[")) {
            i = skipPast(content, i + 9, "]]>");
        } else if (startsAt(content, i, "<?")) {
            i = skipPast(content, i + 2, "?>");
        } else if (startsAt(content, i, "<!")) {
            // A declaration; a document type may hold an internal subset in brackets.
            const int bracket = content.indexOf('[', i);
            const int close = content.indexOf('>', i);
            if (bracket >= 0 && bracket < close)
                i = skipPast(content, bracket, "]>");
            else
                i = close < 0 ? -1 : close + 1;
        } else if (startsAt(content, i, "</")) {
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

// Whether the document type declaration (its text as the stream reader gives it)
// declares an entity in its internal subset. The subset's markup is walked as the
// parser reads it: comments, processing instructions and quoted literals are passed
// over whole, so that "<!ENTITY" written inside them declares nothing.
bool internalSubsetDeclaresEntity(const QByteArray &doctype)
{
    const int size = doctype.size();
    // The name and the external identifier, up to the subset's "[" or the closing ">".
    int i = qMax(0, doctype.indexOf("<!DOCTYPE")) + 9;
    while (i >= 0 && i < size && doctype.at(i) != '[') {
        if (doctype.at(i) == '>')
            return false;
        i = isQuote(doctype.at(i)) ? skipLiteral(doctype, i) : i + 1;
    }
    if (i >= 0)
        ++i;
    while (i >= 0 && i < size && doctype.at(i) != ']') {
        if (startsAt(doctype, i, "<!--")) {
            i = skipPast(doctype, i + 4, "-->");
        } else if (startsAt(doctype, i, "<?")) {
            i = skipPast(doctype, i + 2, "?>");
        } else if (startsAt(doctype, i, "<!ENTITY")) {
            return true;
        } else if (startsAt(doctype, i, "<!")) {
            // Another declaration: up to its ">", its quoted literals passed over whole.
            for (i += 2; i >= 0 && i < size && doctype.at(i) != '>';)
                i = isQuote(doctype.at(i)) ? skipLiteral(doctype, i) : i + 1;
        } else {
            ++i;  // white space or a parameter-entity reference
        }
    }
    return false;
}

} // namespace

bool withoutEntityDeclarations(const QByteArray &content)
{
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // The reader lists the general entities only; parameter entities are found
            // in the declaration's text.
            return xml.entityDeclarations().isEmpty() && !internalSubsetDeclaresEntity(xml.text().toUtf8());
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    return false;
}

namespace {

using namespace ReportDom;

// An attribute's text as a whole number within [low, high]; an empty text is fallback.
// False for a text that is no whole number or lies outside.
bool readBounded(const QString &text, qint64 low, qint64 high, qint64 fallback, qint64 *value)
{
    if (text.isEmpty()) {
        *value = fallback;
        return true;
    }
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok && *value >= low && *value <= high;
}

} // namespace

bool PlacementCheck::place(const QString &index, const QString &span, qint64 *first)
{
    qint64 width = 0;
    if (!readBounded(index, 1, limit, last + 1, first) || *first > limit)
        return false;
    if (!readBounded(span, 0, limit - *first, 0, &width))
        return false;
    last = *first + width;
    return true;
}

bool mergeDownFits(const QString &mergeDown, qint64 row, int sheetRows)
{
    qint64 down = 0;
    return readBounded(mergeDown, 0, sheetRows - row, 0, &down);
}

void ExpansionCount::countPending(bool nextHasIndex)
{
    if (!pending)
        return;
    pending = false;
    ++rows;
    ++position;
    qint64 index = 0;
    if (readBounded(pendingIndex, 1, LLONG_MAX, 0, &index) && index > position)
        position = index;
    qint64 span = 0;
    if (!nextHasIndex && readBounded(pendingSpan, 0, LLONG_MAX, 0, &span))
        position += span;
}

void ExpansionCount::addRow(bool hasIndex, const QString &index, const QString &span)
{
    countPending(hasIndex);
    pending = true;
    pendingIndex = index;
    pendingSpan = span;
}

bool ExpansionCount::within()
{
    countPending(false);
    return position - rows <= MaxExpandedRows;
}

namespace {

// The elements named tag under parent placed one after another, each within 1..limit;
// visit gets every element with its first position and may refuse it.
template <typename Visit>
bool placedWithin(const QDomElement &parent, const QString &tag, const QString &spanAttribute, qint64 limit,
                  Visit visit)
{
    PlacementCheck check(limit);
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        qint64 first = 0;
        if (!check.place(e.attribute(IndexAttr), e.attribute(spanAttribute), &first) || !visit(e, first))
            return false;
    }
    return true;
}

bool tableFits(const QDomElement &table, int sheetRows)
{
    const bool columnsFit = placedWithin(table, ColumnTag, SpanAttr, SheetColumns,
                                         [](const QDomElement &, qint64) { return true; });
    if (!columnsFit)
        return false;
    const bool rowsFit = placedWithin(table, RowTag, SpanAttr, sheetRows, [&](const QDomElement &row, qint64 r) {
        return placedWithin(row, CellTag, MergeAcrossAttr, SheetColumns, [&](const QDomElement &cell, qint64) {
            return mergeDownFits(cell.attribute(MergeDownAttr), r, sheetRows);
        });
    });
    if (!rowsFit)
        return false;
    ExpansionCount expansion;
    for (QDomElement row = table.firstChildElement(RowTag); !row.isNull(); row = row.nextSiblingElement(RowTag))
        expansion.addRow(row.hasAttribute(IndexAttr), row.attribute(IndexAttr), row.attribute(SpanAttr));
    return expansion.within();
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
