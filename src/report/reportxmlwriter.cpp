#include "reportxmlwriter.h"

#include "filefaults.h"
#include "privatefiles.h"

#include <QDomDocument>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>
#include <QVector>

#include <cerrno>

namespace {

class Writer
{
public:
    Writer(QIODevice *device, QTextCodec *codec, int indent, ReportXmlWriter::Visitor *visitor)
        : device(device),
          codec(codec),
          encoder(codec->makeEncoder(QTextCodec::IgnoreHeader)),
          unicode(codec->mibEnum() == 106 || codec->mibEnum() == 1015 || codec->mibEnum() == 1013
                  || codec->mibEnum() == 1014),
          indent(indent),
          visitor(visitor)
    {
        buffer.reserve(ChunkSize + 4096);
    }
    ~Writer() { delete encoder; }

    bool finish()
    {
        flush();
        return ok;
    }

    // Writes n; afterText and beforeText say whether its previous and next siblings are
    // texts (the caller walks the siblings anyway, so they are not looked up again).
    void node(const QDomNode &n, int depth, bool afterText, bool beforeText)
    {
        switch (n.nodeType()) {
        case QDomNode::ElementNode: element(n.toElement(), depth, afterText, beforeText); break;
        case QDomNode::TextNode:
            text(n.nodeValue(), !n.parentNode().isElement(), false, true);
            break;
        case QDomNode::CDATASectionNode: {
            QString value = n.nodeValue();
            value.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
            raw(QLatin1String("<![CDATA["));
            raw(value);
            raw(QLatin1String("]]>"));
            break;
        }
        case QDomNode::CommentNode: {
            if (!afterText)
                spaces(depth);
            const QString value = n.nodeValue();
            raw(QLatin1String("<!--"));
            raw(value);
            if (value.endsWith(QLatin1Char('-')))
                raw(QLatin1String(" "));
            raw(QLatin1String("-->"));
            if (!beforeText)
                newLine();
            break;
        }
        case QDomNode::ProcessingInstructionNode: {
            const QDomProcessingInstruction pi = n.toProcessingInstruction();
            raw(QLatin1String("<?"));
            raw(pi.target());
            raw(QLatin1String(" "));
            raw(pi.data());
            raw(QLatin1String("?>"));
            newLine();
            break;
        }
        case QDomNode::EntityReferenceNode:
            raw(QLatin1String("&"));
            raw(n.nodeName());
            raw(QLatin1String(";"));
            break;
        default:
            break;
        }
        if (buffer.size() >= (holding > 0 ? HeldChunkSize : ChunkSize))
            flush();
    }

    // Writes first and the siblings after it; returns whether the last one is a text.
    bool children(const QDomNode &first, int depth)
    {
        bool previousText = false;
        QDomNode child = first;
        while (!child.isNull()) {
            const QDomNode next = child.nextSibling();
            const bool text = child.isText();
            node(child, depth, previousText, next.isText());
            previousText = text;
            child = next;
        }
        return previousText;
    }

private:
    static const int ChunkSize = 256 * 1024;
    // Held output (a whole worksheet) is kept in smaller pieces, below the size that the
    // C library maps from the system one by one.
    static const int HeldChunkSize = 32 * 1024;

    // Control characters other than tab, line feed and carriage return, the non-characters
    // U+FFFE and U+FFFF and unpaired surrogates cannot stand in an XML file, not even as
    // character references: one of them (pasted into a database text, say) would leave a
    // report that no reader opens, so they are left out.
    static bool allowedInXml(const QString &s, int i)
    {
        const ushort u = s.at(i).unicode();
        if (u < 0x20)
            return u == 0x9 || u == 0xA || u == 0xD;
        if (u == 0xFFFE || u == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(u))
            return i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
        if (QChar::isLowSurrogate(u))
            return i > 0 && s.at(i - 1).isHighSurrogate();
        return true;
    }

    // Whether every character of s goes out as it is: no markup character, no control
    // character and nothing outside the basic plane (which the loop below checks one by one).
    static bool needsNoEscape(const QString &s, bool quotes)
    {
        for (const QChar c : s) {
            const ushort u = c.unicode();
            if (u < 0x20 || u == '<' || u == '&' || u == '>' || (quotes && u == '"')
                || (u >= 0xD800 && u < 0xE000) || u >= 0xFFFE)
                return false;
        }
        return true;
    }


    void raw(const QString &s) { buffer += s; }
    void raw(QLatin1String s) { buffer += s; }
    void spaces(int depth)
    {
        if (indent <= 0)
            return;
        // Appended from one string of blanks instead of a new string per element.
        const int count = depth * indent;
        if (blanks.size() < count)
            blanks = QString(qMax(count, 2 * blanks.size()), QLatin1Char(' '));
        buffer.append(blanks.constData(), count);
    }
    void newLine()
    {
        if (indent != -1)
            buffer += QLatin1Char('\n');
    }

    void element(const QDomElement &e, int depth, bool afterText, bool beforeText)
    {
        const QString name = e.tagName();
        const int action = visitor ? visitor->enter(e, name, depth) : 0;
        const bool holds = action & ReportXmlWriter::Visitor::HoldOutput;
        if (holds)
            ++holding;
        if (!afterText)
            spaces(depth);
        const bool rewrite = (action & ReportXmlWriter::Visitor::RewriteStartTag) && holding > 0;
        if (rewrite)
            flush();  // the start tag becomes a held piece of its own
        startTag(e, name);
        if (rewrite) {
            rewrites.append(Rewrite{e, name, int(held.size())});
            flush();
        }
        const QDomNode first = e.firstChild();
        if (first.isNull()) {
            buffer += QLatin1String("/>");
        } else {
            buffer += QLatin1Char('>');
            if (!first.isText())
                newLine();
            const bool lastIsText = children(first, depth + 1);
            if (!lastIsText)
                spaces(depth);
            buffer += QLatin1String("</");
            buffer += name;
            buffer += QLatin1Char('>');
        }
        if (!beforeText)
            newLine();
        if (visitor)
            visitor->leave(e, depth);
        if (holds && --holding == 0)
            release();
    }

    // "<name" and the attributes.
    void startTag(const QDomElement &e, const QString &name)
    {
        buffer += QLatin1Char('<');
        buffer += name;
        const QDomNamedNodeMap attributes = e.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomNode a = attributes.item(i);
            buffer += QLatin1Char(' ');
            buffer += a.nodeName();
            buffer += QLatin1String("=\"");
            text(a.nodeValue(), true, true, false);
            buffer += QLatin1Char('"');
        }
    }

    // Sends the held output, with the marked start tags written again as their
    // elements stand now.
    void release()
    {
        if (!buffer.isEmpty()) {
            held.append(encoder->fromUnicode(buffer));
            buffer.clear();
        }
        for (const Rewrite &r : qAsConst(rewrites)) {
            startTag(r.element, r.name);
            held[r.piece] = encoder->fromUnicode(buffer);
            buffer.clear();
        }
        rewrites.clear();
        for (const QByteArray &piece : qAsConst(held))
            send(piece);
        held.clear();
    }

    // Escapes a text or attribute value as QDomDocument::save does.
    void text(const QString &s, bool quotes, bool attributeValue, bool carriageReturns)
    {
        const bool encodable = unicode || codec->canEncode(s);
        if (encodable && needsNoEscape(s, quotes)) {
            buffer += s;
            return;
        }
        const int length = s.size();
        for (int i = 0; i < length; ++i) {
            const QChar c = s.at(i);
            switch (c.unicode()) {
            case '<': buffer += QLatin1String("&lt;"); continue;
            case '&': buffer += QLatin1String("&amp;"); continue;
            case '"':
                if (quotes) {
                    buffer += QLatin1String("&quot;");
                    continue;
                }
                break;
            case '>':
                if (i >= 2 && s.at(i - 1) == QLatin1Char(']') && s.at(i - 2) == QLatin1Char(']')) {
                    buffer += QLatin1String("&gt;");
                    continue;
                }
                break;
            case 0x9:
            case 0xA:
                if (attributeValue) {
                    buffer += QStringLiteral("&#x%1;").arg(c.unicode(), 0, 16);
                    continue;
                }
                break;
            case 0xD:
                if (attributeValue || carriageReturns) {
                    buffer += QLatin1String("&#xd;");
                    continue;
                }
                break;
            default:
                break;
            }
            if (!allowedInXml(s, i))
                continue;
            if (encodable) {
                buffer += c;
                continue;
            }
            // A character the encoding cannot hold goes through as a character reference.
            uint code = c.unicode();
            if (c.isHighSurrogate() && i + 1 < length && s.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, s.at(i + 1));
                if (codec->canEncode(s.mid(i, 2))) {
                    buffer += c;
                    buffer += s.at(++i);
                    continue;
                }
                ++i;
            } else if (codec->canEncode(c)) {
                buffer += c;
                continue;
            }
            buffer += QStringLiteral("&#x%1;").arg(code, 0, 16);
        }
    }

    void flush()
    {
        if (buffer.isEmpty())
            return;
        const QByteArray bytes = encoder->fromUnicode(buffer);
        buffer.clear();
        if (holding > 0)
            held.append(bytes);
        else
            send(bytes);
    }

    void send(const QByteArray &bytes)
    {
        if (device->write(bytes) != bytes.size())
            ok = false;
    }

    struct Rewrite {
        QDomElement element;
        QString name;
        int piece;  // index in held
    };

    QIODevice *device;
    QTextCodec *codec;
    QTextEncoder *encoder;
    bool unicode;
    int indent;
    ReportXmlWriter::Visitor *visitor;
    int holding = 0;
    QVector<QByteArray> held;   // output kept back while holding, in pieces
    QVector<Rewrite> rewrites;  // held pieces that are start tags to write again
    QString buffer;
    QString blanks;
    bool ok = true;
};

} // namespace

QString ReportXmlWriter::declaredEncoding(const QDomDocument &document)
{
    const QDomNode first = document.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml")) {
        static const QRegularExpression encoding(
            QStringLiteral("encoding\\s*=\\s*((\"([^\"]*)\")|('([^']*)'))"));
        const QRegularExpressionMatch match = encoding.match(first.nodeValue());
        QString name = match.captured(3);
        if (name.isEmpty())
            name = match.captured(5);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("UTF-8");
}

bool ReportXmlWriter::write(const QDomDocument &document, QIODevice *device, int indent, Visitor *visitor)
{
    QTextCodec *codec = QTextCodec::codecForName(declaredEncoding(document).toLatin1());
    if (!codec)
        codec = QTextCodec::codecForName("UTF-8");
    Writer writer(device, codec, indent, visitor);
    writer.children(document.firstChild(), 0);
    return writer.finish();
}

bool ReportXmlWriter::writeFile(const QDomDocument &document, const QString &fileName, int indent,
                                Visitor *visitor, QString *systemText)
{
    if (fileName.isEmpty())
        return false;
    // Written beside the file and renamed when complete: a failed write keeps an earlier
    // file of the name as it was.
    QSaveFile file(fileName);
    if (!PrivateFiles::open(&file)) {
        if (systemText)
            *systemText = file.errorString();
        return false;
    }
    // The file's own buffer is written out here, not by the commit: a disk that takes only
    // part of it (a full one) is found so, instead of a file cut short taking the name.
    errno = 0;
    if (!write(document, &file, indent, visitor) || !file.flush()) {
        // The file keeps no text of such a failure: the system's error of the write (a
        // full disk) is told, or none.
        if (systemText)
            *systemText = FileFaults::writeErrorText(errno);
        file.cancelWriting();  // the temporary file goes with the object
        return false;
    }
    if (file.commit())
        return true;
    if (systemText)
        *systemText = file.errorString();
    return false;
}
