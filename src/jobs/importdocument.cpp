/*
 * Reads a file into a DOM document or tells the user, in one sentence or two, why it cannot be
 * read. load goes through the path, the bytes, the kind of format, the encoding, entity
 * declarations, nesting and markup in that order, and the first check that fails words the fault
 * and ends the call. The tree is built last, from bytes that passed all the others. notWordFault
 * and wrongDocumentText serve a document already loaded: well-formed XML may still be of the wrong
 * kind. Nothing is kept between calls.
 */
#include "importdocument.h"

#include "filefaults.h"
#include "templatelimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

namespace ImportDocument {

namespace {

// The line (from 1) of a byte position.
int lineOf(const QByteArray &content, int position)
{
    return int(content.left(position).count('\n')) + 1;
}

bool isUtf8Name(const QString &encoding)
{
    const QString name = encoding.toLower();
    return name == QLatin1String("utf-8") || name == QLatin1String("utf8");
}

// The beginning of a text file as the user would read it: its first line, at most 40
// characters, in UTF-8 or else in Windows-1251 (a text saved by Notepad).
QString beginningOfText(QByteArray head)
{
    const int lineEnd = head.indexOf('\n');
    if (lineEnd >= 0)
        head.truncate(lineEnd);
    // A character cut by the end of the piece read does not make the text another encoding.
    const int invalid = firstInvalidUtf8(head);
    // A letter has at most four bytes, so a cut one leaves up to three at the end. With 400 bytes
    // read, a fault at 399 is such a remnant and is dropped, while one at 10 means the text is not
    // UTF-8 and is read as Windows-1251.
    QString text = invalid < 0 || invalid >= head.size() - 3
                       ? QString::fromUtf8(head.left(invalid < 0 ? head.size() : invalid))
                       : QTextCodec::codecForName("Windows-1251")->toUnicode(head);
    text = text.simplified();
    if (text.size() > 40)
        text = text.left(40).trimmed() + QStringLiteral("…");
    return text;
}

// True when the bytes from `invalid` to the end are the beginning of one character in
// UTF-8: the file ends inside a letter (it was cut), it is not of another encoding.
bool endsInsideCharacter(const QByteArray &content, int invalid)
{
    // The position must lie inside the content, as a result of firstInvalidUtf8 other than -1
    // does.
    const auto lead = static_cast<unsigned char>(content.at(invalid));
    int length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // With all its bytes present the character is wrong, not cut. For E2 80 at the very end the
    // length is 3 and two bytes remain, so the check goes on to the byte 80 and answers true.
    if (length == 0 || content.size() - invalid >= length)
        return false;
    for (int i = invalid + 1; i < content.size(); ++i) {
        if ((static_cast<unsigned char>(content.at(i)) & 0xC0) != 0x80)
            return false;
    }
    return true;
}

QString cutFault(const QString &shownName, qint64 line)
{
    // Both values go to one arg call, which fills the places in a single pass: a "%2" within the
    // file name stays as it is. Chained calls would replace it.
    return QObject::tr("Файл «%1» обрывается на строке %2: документ не дописан до конца (файл обрезан или "
                       "скопирован не полностью).")
        .arg(shownName, QString::number(line));
}

bool looksBinary(const QByteArray &content)
{
    for (const char c : content.left(512)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up do not count as binary, or Cyrillic text in Windows-1251 would be
        // taken for data.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return true;
    }
    return false;
}

} // namespace

// Returns the end of a sentence that load begins with the file's name, hence the small first
// letters; empty when the content begins like XML. An empty answer does not promise sound markup,
// which load checks later.
QString notXmlFault(const QByteArray &content)
{
    const QString saveAsWordXml = QObject::tr(" Откройте его в Word и сохраните как «XML-документ Word 2003».");
    // Other formats are known by their first bytes.
    const QList<QPair<QByteArray, QString>> formats{
        {QByteArrayLiteral("%PDF"), QObject::tr("это документ PDF.")},
        {QByteArrayLiteral("PK\x03\x04"), QObject::tr("это архив ZIP: так хранятся документы .docx и .odt.")},
        {QByteArrayLiteral("\xD0\xCF\x11\xE0"), QObject::tr("это документ Word или Excel старого формата (.doc, .xls).")},
        {QByteArrayLiteral("{\\rtf"), QObject::tr("это документ RTF.")},
    };
    for (const auto &format : formats) {
        if (content.startsWith(format.first))
            return format.second + saveAsWordXml;
    }
    const bool utf8Mark = content.startsWith("\xEF\xBB\xBF");
    const QByteArray head = content.mid(utf8Mark ? 3 : 0, 400);
    // A text with a byte-order mark of UTF-16 is read in it; any other as its bytes.
    QTextCodec *wide = utf8Mark ? nullptr : QTextCodec::codecForUtfText(head, nullptr);
    // Latin-1 gives one character for each byte and cannot fail, which is enough to look for "<"
    // in a text of any single-byte encoding or UTF-8.
    const QString start = (wide ? wide->toUnicode(head) : QString::fromLatin1(head)).trimmed();
    if (start.startsWith(QLatin1Char('<'))) {
        // "<?xml version="1.0" encoding="UTF-8">": the declaration ends at its first ">".
        if (start.startsWith(QLatin1String("<?xml"))) {
            const int end = start.indexOf(QLatin1Char('>'));
            // With no ">" in the piece read, end is -1 and nothing is said here; the parser judges
            // the declaration then.
            if (end > 0 && start.at(end - 1) != QLatin1Char('?'))
                return QObject::tr("его объявление XML в строке 1 не закрыто знаками «?>»: «%1».")
                    .arg(start.left(end + 1).simplified());
        }
        return QString();
    }
    // UTF-16 is left out because its Latin letters hold zero bytes, which would pass for binary
    // data.
    if (!wide && looksBinary(head))
        return QObject::tr("в нём двоичные данные, а не текст.");
    // Text decoded from UTF-16 is turned into UTF-8 first, since beginningOfText takes bytes and
    // tries that encoding before Windows-1251.
    return QObject::tr("он начинается не с разметки XML, а с текста «%1».")
        .arg(wide ? beginningOfText(start.toUtf8()) : beginningOfText(head));
}

QString declaredEncoding(const QByteArray &content)
{
    // "[^>]*" keeps the search within the declaration, so an encoding attribute of a later element
    // is not taken. A UTF-8 byte-order mark in front prevents the match, and the answer is then
    // UTF-8, as the mark says.
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml\\s[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(content.left(200)));
    return match.hasMatch() ? match.captured(1) : QStringLiteral("UTF-8");
}

// Returns the position of the first byte of the faulty character, not of the byte that breaks it,
// or -1 when all is valid. lineOf, endsInsideCharacter and beginningOfText rely on that.
int firstInvalidUtf8(const QByteArray &content)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(content.constData());
    const int size = content.size();
    int i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        int length = 0;
        unsigned int lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            lowest = 0x10000;
        } else {
            return i;
        }
        // A character cut by the end is reported at its lead byte; endsInsideCharacter tells this
        // case from a wrong encoding.
        if (i + length > size)
            return i;
        // The mask keeps the lead byte's own bits: five for length 2, four for 3, three for 4. D0
        // 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416, the letter "Ж".
        unsigned int code = lead & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Refuses a character written in more bytes than it needs (E0 80 80 gives 0, below 0x800),
        // a code past the end of Unicode and the halves of UTF-16 pairs.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

QString markupFault(const QString &shownName, qint64 line, qint64 column)
{
    return QObject::tr("Файл «%1» не является документом XML: ошибка разметки на строке %2, в позиции %3.")
        .arg(shownName, QString::number(line), QString::number(column));
}

// Empty for a Word 2003 document, else a clause without a full stop, the form wrongDocumentText
// takes as its fault.
QString notWordFault(const QDomDocument &document)
{
    const QString root = document.documentElement().tagName();
    const int colon = root.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : root.left(colon);
    const QString name = root.mid(colon + 1);
    // Compared with its prefix as written, so the same element under another prefix is refused
    // even if its namespace is right.
    if (root == QLatin1String("w:wordDocument"))
        return QString();
    if (name == QLatin1String("wordDocument"))
        return prefix.isEmpty()
                   ? QObject::tr("его элементы записаны без приставки «w:», с которой их записывает Word")
                   : QObject::tr("его элементы записаны с приставкой «%1:», а не «w:», как их записывает Word")
                         .arg(prefix);
    if (name == QLatin1String("Workbook"))
        return QObject::tr("это таблица Excel (XML Spreadsheet 2003), а не документ Word");
    if (root == QLatin1String("pkg:package") || name == QLatin1String("document"))
        return QObject::tr("это документ Word нового формата («Документ Word XML»), а не «XML-документ Word 2003»");
    return QObject::tr("это документ XML другого вида (его корневой элемент «%1»), а не документ Word").arg(root);
}

QString wrongDocumentText(const QString &fileName, const QString &fault, const QString &advice)
{
    return QObject::tr("Файл «%1» не загружен: %2. %3.").arg(QDir::toNativeSeparators(fileName), fault, advice);
}

// On false the document is empty and the fault filled; on true the fault is left untouched, so the
// result must be asked, not the text.
bool load(const QString &fileName, QDomDocument *document, QString *fault)
{
    *document = QDomDocument();
    const QString shown = QDir::toNativeSeparators(fileName);
    const QFileInfo info(fileName);
    if (!info.exists()) {
        *fault = QObject::tr("Файл «%1» не найден.").arg(shown);
        return false;
    }
    if (!info.isFile()) {
        *fault = QObject::tr("«%1» — не файл, а папка или устройство.").arg(shown);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *fault = QObject::tr("Файл «%1» не открывается для чтения: %2.")
                     .arg(shown, FileFaults::reason(file, FileFaults::Access::Read));
        return false;
    }
    const QByteArray content = file.readAll();
    // readAll has no way to report a failure and may return a part of the file, so the error is
    // asked before the content is judged.
    if (file.error() != QFileDevice::NoError) {
        *fault = QObject::tr("Файл «%1» не прочитан: %2.").arg(shown, FileFaults::reason(file, FileFaults::Access::Read));
        return false;
    }
    file.close();
    if (content.trimmed().isEmpty()) {
        *fault = QObject::tr("Файл «%1» пуст.").arg(shown);
        return false;
    }
    const QString found = notXmlFault(content);
    if (!found.isEmpty()) {
        *fault = QObject::tr("Файл «%1» не является документом XML: %2").arg(shown, found);
        return false;
    }
    // A byte-order mark other than UTF-8's says the encoding itself; the parser reads it.
    const bool wideText = content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF");
    const QString encoding = declaredEncoding(content);
    // UTF-8 is checked byte by byte to name the line that fails. For another encoding only a codec
    // of that name is required.
    if (!wideText && isUtf8Name(encoding)) {
        const int invalid = firstInvalidUtf8(content);
        if (invalid >= 0 && endsInsideCharacter(content, invalid)) {
            *fault = cutFault(shown, lineOf(content, invalid));
            return false;
        }
        if (invalid >= 0) {
            *fault = QObject::tr("Файл «%1» записан не в кодировке %2, которую он называет: строка %3 в ней не "
                                 "читается (файл сохранён в другой кодировке, например Windows-1251). Откройте "
                                 "документ в Word и сохраните его заново как «XML-документ Word 2003».")
                         .arg(shown, encoding, QString::number(lineOf(content, invalid)));
            return false;
        }
    } else if (!wideText && !QTextCodec::codecForName(encoding.toLatin1())) {
        *fault = QObject::tr("Файл «%1» записан в кодировке %2, которую программа не знает.").arg(shown, encoding);
        return false;
    }
    if (!TemplateLimits::withoutEntityDeclarations(content)) {
        // Also false for markup that breaks before the first element: told as such.
        QXmlStreamReader prolog(content);
        // Goes no further than the document type or the first element: an error met by then is
        // broken markup, otherwise the refusal is put down to entities.
        while (!prolog.atEnd()) {
            const QXmlStreamReader::TokenType token = prolog.readNext();
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::StartElement)
                break;
        }
        if (prolog.hasError()) {
            *fault = markupFault(shown, prolog.lineNumber(), prolog.columnNumber());
            return false;
        }
        *fault = QObject::tr("Файл «%1» объявляет сущности XML (<!ENTITY …>), каких в документах Word нет: "
                             "такой файл не загружается.")
                     .arg(shown);
        return false;
    }
    if (!TemplateLimits::nestingWithin(content)) {
        *fault = QObject::tr("Файл «%1» — не документ Word: его элементы вложены друг в друга глубже %2 уровней.")
                     .arg(shown, QString::number(TemplateLimits::MaxNesting));
        return false;
    }
    // The stream reader tells a document broken off before its end from other faults.
    QXmlStreamReader reader(content);
    // Reads to the end only for the error; atEnd also turns true at an error, so the loop ends on
    // broken markup too.
    while (!reader.atEnd())
        reader.readNext();
    // Asked before hasError, which is true for this error as well and would report a cut file as a
    // markup fault.
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        *fault = cutFault(shown, reader.lineNumber());
        return false;
    }
    if (reader.hasError()) {
        *fault = markupFault(shown, reader.lineNumber(), reader.columnNumber());
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    // Namespace processing is off, so tag names keep their prefix, as "w:wordDocument" in
    // notWordFault needs. The bytes are passed undecoded, leaving the parser to follow the mark or
    // the declaration.
    if (!document->setContent(content, false, &message, &line, &column)) {
        *document = QDomDocument();
        *fault = markupFault(shown, line, column);
        return false;
    }
    return true;
}

} // namespace ImportDocument
