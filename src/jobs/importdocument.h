#pragma once
// Loading a word-processing XML document for the jobs imports: the DOM of the whole file
// (parsed without namespaces), or the words that tell the user what is wrong with the
// file: missing or unreadable, empty, no XML at all (a PDF, a .docx, a text), written in
// another encoding than it declares, broken off before its end, no well-formed XML, or
// declaring entities (which the documents never do, and which could expand into
// gigabytes).
#include <QDomDocument>
#include <QString>

namespace ImportDocument {

// True with the document; false with `fault`, a sentence that names the file.
bool load(const QString &fileName, QDomDocument *document, QString *fault);

// The encoding the XML declaration of the text names ("UTF-8" when it names none), as
// written there.
QString declaredEncoding(const QByteArray &content);
// The position of the first byte that is no part of a valid UTF-8 sequence; -1 when the
// text is valid UTF-8.
int firstInvalidUtf8(const QByteArray &content);
// What a file that is no XML document holds instead ("это документ PDF.", "он
// начинается не с разметки XML, а с текста «…».", an XML declaration not closed by
// "?>"), the empty text for a file that begins as XML does.
QString notXmlFault(const QByteArray &content);
// "Файл «<name>» не является документом XML: ошибка разметки на строке …, в позиции …."
QString markupFault(const QString &shownName, qint64 line, qint64 column);

// What keeps a loaded XML document from being one the imports read, a document saved by
// Word as «XML-документ Word 2003» with its elements named "w:…": a spreadsheet, a Word
// document of the newer format, a Word document whose elements carry another prefix, XML
// of another kind; empty for such a document.
QString notWordFault(const QDomDocument &document);
// The message of a document that holds nothing the import reads: "Файл «<name>» не
// загружен: <fault>. <advice>."
QString wrongDocumentText(const QString &fileName, const QString &fault, const QString &advice);

} // namespace ImportDocument
