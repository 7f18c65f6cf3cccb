#include "kladrtables.h"

#include "dbffile.h"
#include "filefaults.h"
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <cstring>
#include <limits>

KladrTables kladrTables;
QString kladrPath;

namespace {

// The files are accepted only in the layout that the row offsets assume.
constexpr int kladrLayout = 98;   // record length + field count of kladr.dbf
constexpr int streetLayout = 100; // record length + field count of street.dbf

// The most bytes one QByteArray of rows can hold.
constexpr qint64 largestRows = std::numeric_limits<int>::max() - 64;

constexpr int nameLength = 40;
constexpr int socrLength = 10;

// Characters `first` to `last` (inclusive) of the text are all "0"; true for an empty range.
bool allZeros(const char *text, int first, int last)
{
    for (int i = first; i <= last; ++i) {
        if (text[i] != '0')
            return false;
    }
    return true;
}

// The NUL-terminated text of a slot, at most `length` bytes.
QByteArray slotText(const char *slot, int length)
{
    return QByteArray(slot, int(strnlen(slot, size_t(length))));
}

QByteArray nameAndSocr(const char *row)
{
    QByteArray text = slotText(row + KladrTables::nameOffset, nameLength);
    text += ' ';
    text += slotText(row + KladrTables::socrOffset, socrLength);
    return text;
}

bool beginsWith(const char *code, const QByteArray &prefix, int length)
{
    return std::memcmp(code, prefix.constData(), size_t(qMin(length, prefix.size()))) == 0;
}

bool nameBeginsWith(const char *row, const QString &name)
{
    return kladrText(nameAndSocr(row)).startsWith(name, Qt::CaseInsensitive);
}

// Reads one file into rows of `rowSize` bytes, leaving out the deleted records. The
// records pass through a small buffer, a block at a time, so that only the rows take
// the memory of the whole file. A failure gives why in `fault` (filefaults.h words).
bool loadRows(const QString &path, int layout, int rowSize, QByteArray *rows, int *count, QString *fault)
{
    using FileFaults::Origin;
    constexpr int blockRecords = 4096;
    {
        // A file that does not open is told by the system's reason; one that opens but
        // does not read as a table of the classifier is damaged.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            *fault = FileFaults::reason(path, probe.errorString(), FileFaults::Access::Read, Origin::Placed);
            return false;
        }
    }
    const auto damaged = [fault](const QString &detail) {
        *fault = FileFaults::damagedText(detail, Origin::Placed);
        return false;
    };
    DbfFile file;
    if (!file.openStream(path, blockRecords))
        return damaged(QStringLiteral("это не таблица dBase или она обрывается раньше, чем кончаются её записи"));
    if (file.recordLength() + file.fieldCount() != layout)
        return damaged(QStringLiteral("его поля не те, что у файла классификатора КЛАДР"));
    const int records = file.recordCount();
    if (records <= 0)
        return damaged(QStringLiteral("в нём нет ни одной записи"));  // a file without records is no classifier
    // The rows of all records must fit one block of memory.
    if (qint64(records) * rowSize > largestRows)
        return damaged(QStringLiteral("в нём больше записей, чем программа может прочитать"));
    rows->resize(int(qint64(records) * rowSize));
    int kept = 0;
    for (int done = 0; done < records;) {
        const int block = qMin(blockRecords, records - done);
        if (!file.readRecords(block))
            return damaged(QStringLiteral("он обрывается раньше, чем кончаются его записи"));
        for (int i = 0; i < block; ++i) {
            if (file.isDeleted(i))
                continue;
            if (!file.readRecord(i, rows->data() + qint64(kept) * rowSize, rowSize))
                return damaged(QString());
            ++kept;
        }
        done += block;
    }
    rows->resize(kept * rowSize);
    *count = kept;
    return true;
}

QTextCodec *windowsCodec()
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec;
}

} // namespace

QString kladrText(const QByteArray &bytes)
{
    return windowsCodec()->toUnicode(bytes);
}

QByteArray kladrBytes(const QString &text)
{
    return windowsCodec()->fromUnicode(text);
}

QString kladrFolder(const QString &configuredPath)
{
    if (configuredPath.isEmpty())
        return programPath(QStringLiteral("KLADR"));
    if (QDir::isRelativePath(configuredPath))
        return QDir(programFolder()).filePath(configuredPath);
    return configuredPath;
}

KladrTables::KladrTables()
{
    clear();
}

KladrTables::~KladrTables()
{
    clear();
}

void KladrTables::clear()
{
    kladrRows = QByteArray();
    streetRows = QByteArray();
    kladrRowCount = 0;
    streetRowCount = 0;
    loaded = false;
    faultText.clear();
    faultTold = false;
}

bool KladrTables::load(const QString &folder)
{
    if (loaded)
        return true;
    clear();
    const QDir dir(folder);
    QString failedFile = dir.filePath(QStringLiteral("kladr.dbf"));
    QString why;
    loaded = loadRows(failedFile, kladrLayout, kladrRowSize, &kladrRows, &kladrRowCount, &why);
    if (loaded) {
        failedFile = dir.filePath(QStringLiteral("street.dbf"));
        loaded = loadRows(failedFile, streetLayout, streetRowSize, &streetRows, &streetRowCount, &why);
    }
    if (!loaded) {
        clear();
        faultText = QCoreApplication::translate(
                        "KladrTables", "Классификатор адресов КЛАДР не прочитан, списки адреса пусты. Файл «%1»: %2. "
                                       "Файлы kladr.dbf и street.dbf программа читает из папки «%3» (настройка "
                                       "KladrPath в Velmora.ini), когда открывается справочник «Физические лица».")
                        .arg(QDir::toNativeSeparators(failedFile), why,
                             QDir::toNativeSeparators(dir.absolutePath()));
    }
    return loaded;
}

QString KladrTables::untoldFault()
{
    if (faultTold)
        return QString();
    faultTold = true;
    return faultText;
}

const char *KladrTables::kladrRow(int index) const
{
    if (index < 0 || index >= kladrRowCount)
        return nullptr;
    return kladrRows.constData() + qint64(index) * kladrRowSize;
}

const char *KladrTables::streetRow(int index) const
{
    if (index < 0 || index >= streetRowCount)
        return nullptr;
    return streetRows.constData() + qint64(index) * streetRowSize;
}

int KladrTables::findKladrByCode(int level, bool fullCode, int from, const QByteArray &code) const
{
    if (!loaded || level < 0 || level > 3)
        return -1;
    static const int positions[] = {0, 2, 5, 8};
    static const int digits[] = {2, 3, 3, 3};
    const int position = positions[level];
    int own = digits[level];
    // A 13-digit settlement code of another actuality than "00" is that record alone.
    if (level == 3 && code.size() == 13 && code.mid(11, 2) != "00")
        own = 5;
    const int prefix = position + own;
    QByteArray key = code.left(prefix);
    key.append(QByteArray(prefix - key.size(), '0'));
    const int compared = fullCode ? prefix : position;

    for (int i = qMax(from, 0); i < kladrRowCount; ++i) {
        const char *rowCode = kladrRow(i) + codeOffset;
        if ((level > 0 || fullCode) && std::memcmp(rowCode, key.constData(), size_t(compared)) != 0)
            continue;
        if (own != 5 && !allZeros(rowCode, prefix, 10))
            continue;  // an object below this level
        if (level > 0 && allZeros(rowCode, position, position + own - 1))
            continue;  // the parent itself
        return i;
    }
    return -1;
}

int KladrTables::findStreetByCode(int from, bool fullCode, const QByteArray &code) const
{
    // A street is named only by its own code of 17 characters: a locality's code (13) or
    // a cut one would match the first street that begins with its digits.
    if (!loaded || (fullCode && code.size() != streetCodeLength))
        return -1;
    const QByteArray prefix = code.left(fullCode ? streetCodeLength : 11);
    for (int i = qMax(from, 0); i < streetRowCount; ++i) {
        if (beginsWith(streetRow(i) + codeOffset, prefix, prefix.size()))
            return i;
    }
    return -1;
}

int KladrTables::findByCode(int level, bool fullCode, int from, const QByteArray &code, QByteArray *codeOut,
                            QByteArray *nameOut) const
{
    if (code.isNull())
        return -1;
    if (codeOut)
        codeOut->clear();
    if (nameOut)
        nameOut->clear();
    int index = -1;
    const char *row = nullptr;
    if (level >= 0 && level <= 3) {
        index = findKladrByCode(level, fullCode, from, code);
        row = kladrRow(index);
    } else if (level == 4) {
        index = findStreetByCode(from, fullCode, code);
        row = streetRow(index);
    }
    if (!row)
        return -1;
    if (codeOut)
        *codeOut = slotText(row + codeOffset, 17);
    if (nameOut)
        *nameOut = nameAndSocr(row);
    return index;
}

int KladrTables::findKladrByName(int level, int from, const QString &name, const QByteArray &parentCode) const
{
    if (!loaded || name.isEmpty() || level < 0 || level > 3)
        return -1;
    static const int parentLengths[] = {0, 2, 5, 8};
    const int parent = parentLengths[level];
    for (int i = qMax(from, 0); i < kladrRowCount; ++i) {
        const char *row = kladrRow(i);
        const char *rowCode = row + codeOffset;
        if (level == 0) {
            if (!allZeros(rowCode, 2, 12))
                continue;  // not a current region
        } else {
            if (!parentCode.isEmpty() && !beginsWith(rowCode, parentCode, parent))
                continue;
            if (!allZeros(rowCode, parent + 3, 12) || allZeros(rowCode, parent, 12))
                continue;  // below the level, historical, or the parent itself
        }
        if (nameBeginsWith(row, name))
            return i;
    }
    return -1;
}

int KladrTables::findStreetByName(int from, const QString &name, const QByteArray &settlementCode) const
{
    if (!loaded)
        return -1;
    const int compared = qMin(settlementCode.size(), 11);
    for (int i = qMax(from, 0); i < streetRowCount; ++i) {
        const char *row = streetRow(i);
        if (compared > 0 && !beginsWith(row + codeOffset, settlementCode, compared))
            continue;
        if (name.isEmpty() || nameBeginsWith(row, name))
            return i;
    }
    return -1;
}

int KladrTables::findByName(int level, int from, const QString &name, QByteArray *code) const
{
    if (name.isNull() || !code)
        return -1;
    int index = -1;
    const char *row = nullptr;
    if (level >= 0 && level <= 3) {
        index = findKladrByName(level, from, name, *code);
        row = kladrRow(index);
    } else if (level == 4) {
        index = findStreetByName(from, name, *code);
        row = streetRow(index);
    }
    if (!row)
        return -1;
    *code = slotText(row + codeOffset, 17);
    return index;
}

bool KladrTables::postalIndex(int level, const QByteArray &code, QByteArray *out, int size) const
{
    if (out)
        out->clear();
    if (code.isNull())
        return true;
    const char *row = nullptr;
    int indexOffset = kladrIndexOffset;
    if (level == 4) {
        indexOffset = streetIndexOffset;
        row = streetRow(findStreetByCode(0, true, code));
    } else {
        row = kladrRow(findKladrByCode(level, true, 0, code));
    }
    if (!row)
        return false;
    if (out)
        *out = slotText(row + indexOffset, 6).left(qMax(size - 1, 0));
    return true;
}
