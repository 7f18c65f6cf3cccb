#ifndef REPORTXMLWRITER_H
#define REPORTXMLWRITER_H

#include <QString>

class QDomElement;

class QDomDocument;
class QIODevice;

// Writes a DOM document as indented XML in the encoding that its XML declaration
// names (UTF-8 when it names none or one that is unknown), laid out like
// QDomDocument::save: one element per line, elements that start with text kept on
// one line, "<", "&" and (in attributes) quotes escaped, characters the encoding
// cannot hold written as character references, characters that XML does not allow
// at all (control characters, unpaired surrogates) left out. Unlike QDomDocument::save it does
// not flush the device after every line, which makes large reports much faster
// to write.
class ReportXmlWriter
{
public:
    // Told about every element as it is written, so that a caller can mend the document
    // in the same walk instead of walking it once more beforehand.
    class Visitor
    {
    public:
        enum Action {
            WriteOn = 0,
            // Keep what is written from this element's start tag to its end tag back
            // until leave() of the element has returned.
            HoldOutput = 1,
            // Inside held output only: write this start tag (the name and attributes)
            // again from the element as it stands when the held output goes out.
            RewriteStartTag = 2
        };
        virtual ~Visitor() = default;
        // Before element e (named name, at depth, the document's children at 0) is
        // written: e and everything after it may still be changed. Returns Action flags.
        virtual int enter(const QDomElement &e, const QString &name, int depth) = 0;
        // After e and everything inside it has been written.
        virtual void leave(const QDomElement &e, int depth) = 0;
    };

    static bool write(const QDomDocument &document, QIODevice *device, int indent, Visitor *visitor = nullptr);
    // Writes the document into the named file, for its owner only, replacing an earlier
    // file only when complete; false (an earlier file kept) for an empty name, a folder
    // that takes no file or a failed write, with the system's text of the failure in
    // `systemText` when that is given (empty for a write whose reason is not known).
    static bool writeFile(const QDomDocument &document, const QString &fileName, int indent,
                          Visitor *visitor = nullptr, QString *systemText = nullptr);
    // The encoding named by the document's XML declaration, "UTF-8" when none.
    static QString declaredEncoding(const QDomDocument &document);
};

#endif // REPORTXMLWRITER_H
