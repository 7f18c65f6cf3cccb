#ifndef REPORTXMLWRITER_H
#define REPORTXMLWRITER_H

#include <QString>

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
    static bool write(const QDomDocument &document, QIODevice *device, int indent);
    // Writes the document into the named file, replacing its content; false for an
    // empty name, a file that does not open for writing or a failed write.
    static bool writeFile(const QDomDocument &document, const QString &fileName, int indent);
    // The encoding named by the document's XML declaration, "UTF-8" when none.
    static QString declaredEncoding(const QDomDocument &document);
};

#endif // REPORTXMLWRITER_H
