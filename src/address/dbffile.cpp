/*
 * Turns dBase table files into in-memory records and back, and hands single records out as rows.
 * open and openStream share readHeader, which checks the header, loads the descriptors and lays
 * out the field slots; open then loads the records at once, while a stream refills one buffer
 * through readRecords. Writing goes setFieldCount, setField, createRecords, storeRecord, save, in
 * that order, because record length and slots derive from the descriptors. Both directions share
 * the record buffer and slot table, so a call that clears or refills them also ends the use of a
 * pointer taken from recordData.
 */
#include "dbffile.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>

#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr char terminatorByte = 0x0D;
constexpr char endByte = 0x1A;
constexpr int languageOffset = 29;
// The record buffer stays within what one QByteArray can hold.
constexpr qint64 largestBuffer = std::numeric_limits<int>::max() - 64;

std::array<unsigned char, 256> dosToWindowsTable()
{
    std::array<unsigned char, 256> table {};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    // The capitals and the first sixteen small letters are contiguous in both code pages, so one
    // shift serves them: 0x80 becomes 0xC0 and 0xAF becomes 0xEF.
    for (int byte = 0x80; byte <= 0xAF; ++byte)  // А..Я, а..п
        table[byte] = static_cast<unsigned char>(byte + 0x40);
    // The other small letters lie apart from the first block in code page 866 and need their own
    // shift: 0xE0 becomes 0xF0.
    for (int byte = 0xE0; byte <= 0xEF; ++byte)  // р..я
        table[byte] = static_cast<unsigned char>(byte + 0x10);
    table[0xF0] = 0xA8;  // Ё
    table[0xF1] = 0xB8;  // ё
    table[0xFC] = 0xB9;  // №
    return table;
}

// The length of the text without its trailing blanks, eight bytes at a time where it can.
int textEnd(const char *field, int length)
{
    static const quint64 blanks = 0x2020202020202020ULL;
    int end = length;
    quint64 word = 0;
    while (end >= 8) {
        // memcpy reads the eight bytes at whatever alignment the field has. Byte order does not
        // matter, since the eight bytes compared with are equal. With 3 letters in a field of 20,
        // end goes 20, 12, 4, and the byte loop below takes it to 3.
        std::memcpy(&word, field + end - 8, sizeof word);
        if (word != blanks)
            break;
        end -= 8;
    }
    while (end > 0 && field[end - 1] == ' ')
        --end;
    return end;
}

} // namespace

void dosToWindows(char *buffer, int length)
{
    // Built on the first call and kept for the later ones.
    static const std::array<unsigned char, 256> table = dosToWindowsTable();
    auto *bytes = reinterpret_cast<unsigned char *>(buffer);
    int i = 0;
    // Eight plain ASCII bytes (NULs, digits of codes and indexes) at a time stay as they are.
    for (quint64 word = 0; i + 8 <= length; i += 8) {
        std::memcpy(&word, bytes + i, sizeof word);
        // The mask picks the top bit of each byte, so one byte of 0x80 or more sends all eight
        // through the table; below 0x80 the table maps a byte to itself.
        if (word & 0x8080808080808080ULL) {
            for (int j = i; j < i + 8; ++j)
                bytes[j] = table[bytes[j]];
        }
    }
    for (; i < length; ++i)
        bytes[i] = table[bytes[i]];
}

DbfFile::DbfFile()
    : header(headerSize, '\0')
{
}

DbfFile::~DbfFile()
{
    close();
}

// Header numbers are stored low byte first, so the loop starts at the highest byte: 0x10 0x27
// gives 0x27, then 0x2710, which is 10000. The unsigned cast keeps bytes above 0x7F from spreading
// their sign.
quint32 DbfFile::headerNumber(int offset, int bytes) const
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(header.at(offset + i));
    return value;
}

void DbfFile::setHeaderNumber(int offset, int bytes, quint32 value)
{
    for (int i = 0; i < bytes; ++i) {
        header[offset + i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

int DbfFile::recordCount() const
{
    // A stored count above the int range is held at the largest int, so callers never see a
    // negative count.
    return int(qMin<quint32>(headerNumber(4, 4), quint32(std::numeric_limits<int>::max())));
}


int DbfFile::headerLength() const
{
    return int(headerNumber(8, 2));
}

int DbfFile::languageByte() const
{
    return static_cast<unsigned char>(header.at(languageOffset));
}

int DbfFile::rowSize() const
{
    return recordLength() - 1 + fields;
}

int DbfFile::bufferedRecords() const
{
    return buffered;
}

// The callers compare `bytes` with largestBuffer first, because the size is narrowed to int here.
// recordBytes must already be set, since the number of whole records is derived from it; a record
// length of 0 gives none.
void DbfFile::setRecordBuffer(qint64 bytes, char fill)
{
    records.fill(fill, int(bytes));
    const int length = recordLength();
    buffered = length > 0 ? records.size() / length : 0;
}

int DbfFile::fieldLength(int n) const
{
    if (n < 0 || n >= fields)
        return 0;
    // Lengths are kept as unsigned bytes: without the cast, 200 could come out negative where char
    // is signed.
    return static_cast<unsigned char>(descriptors.at(n * descriptorSize + 16));
}

int DbfFile::fieldDecimals(int n) const
{
    if (n < 0 || n >= fields)
        return 0;
    return static_cast<unsigned char>(descriptors.at(n * descriptorSize + 17));
}

bool DbfFile::fieldName(int n, QByteArray *out) const
{
    if (out)
        out->clear();
    if (n < 0 || n >= fields)
        return false;
    if (out)
        *out = descriptors.mid(n * descriptorSize, 11);
    return true;
}

bool DbfFile::fieldType(int n, char *out) const
{
    const bool exists = n >= 0 && n < fields;
    if (out)
        *out = exists ? descriptors.at(n * descriptorSize + 11) : '\0';
    return exists;
}

// Derives the slots from the descriptors, so it has to run again after a change to either the
// field count or a length. Fields of 10 and 5 bytes get sources 0 and 10 but targets 0 and 11,
// because each slot in the row is one byte longer.
void DbfFile::layoutFields()
{
    fieldSlots.clear();
    int source = 0;
    int target = 0;
    for (int n = 0; n < fields; ++n) {
        FieldSlot slot;
        slot.source = source;
        slot.target = target;
        slot.length = fieldLength(n);
        fieldType(n, &slot.type);
        fieldSlots.append(slot);
        source += slot.length;
        target += slot.length + 1;
    }
}

void DbfFile::clear()
{
    header.fill('\0', headerSize);
    recordBytes = 0;
    fields = 0;
    descriptors.clear();
    records.clear();
    buffered = 0;
    fieldSlots.clear();
}

bool DbfFile::readHeader(QFile &file)
{
    header = file.read(headerSize);
    if (header.size() != headerSize) {
        header.fill('\0', headerSize);
        return false;
    }
    recordBytes = int(headerNumber(10, 2));
    const int length = headerLength();
    if (length == 0)
        return false;
    // The 33 is the 32-byte header plus the terminator byte: a header length of 97 leaves 64
    // bytes, two descriptors.
    const int count = (length - 33) / descriptorSize;  // rounded toward zero
    if (count < 0)
        return false;
    descriptors = file.read(qint64(count) * descriptorSize);
    if (descriptors.size() != count * descriptorSize)
        return false;
    char terminator = 0;
    if (!file.getChar(&terminator) || terminator != terminatorByte)
        return false;
    if (recordLength() == 0)
        return false;
    // Set only after the terminator has been found, and before layoutFields, whose field getters
    // refuse indexes outside this count.
    fields = count;
    layoutFields();
    // The records begin where the header says; for a file as written here that is right
    // after the terminator.
    return file.seek(qMax<qint64>(length, file.pos()));
}

bool DbfFile::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    clear();
    bool ok = readHeader(file);
    if (ok) {
        // The product is formed in 64 bits, since count times length can exceed an int; only after
        // the limit check is it narrowed.
        const qint64 bytes = qint64(recordCount()) * recordLength();
        // A file shorter than its header says is refused before the buffer is made.
        ok = bytes > 0 && bytes <= largestBuffer && bytes <= file.size() - file.pos();
        if (ok) {
            setRecordBuffer(bytes, '\0');
            ok = file.read(records.data(), bytes) == bytes;
        }
    }
    if (!ok)
        clear();
    return ok;
}

bool DbfFile::readRecord(int index, char *out, int size) const
{
    if (!out || size < 0)
        return false;
    // Zeroed before the checks, so a refused call also leaves the caller an empty row rather than
    // old bytes.
    std::memset(out, 0, size_t(size));
    const int length = recordLength();
    if (size != rowSize() || index < 0 || index >= bufferedRecords())
        return false;
    // The extra 1 steps over the deletion flag; slot sources count from the byte after it.
    const char *record = records.constData() + qint64(index) * length + 1;
    const int available = length - 1;
    int used = 0;
    for (const FieldSlot &slot : fieldSlots) {
        // Each slot keeps its closing NUL inside the row.
        const int count = qMin(qMin(slot.length, available - slot.source), size - 1 - slot.target);
        if (count <= 0)
            break;
        const char *field = record + slot.source;
        int start = 0;
        int end = count;
        // Only the types 'C' and 'F' are trimmed; others, 'N' among them, are copied with their
        // blanks. An 'F' field of blanks alone ends with start equal to count, so nothing is
        // copied and the slot stays empty.
        if (slot.type == 'C')
            end = textEnd(field, count);
        else if (slot.type == 'F')
            while (start < count && field[start] == ' ')
                ++start;
        // The row is zeroed: what is not copied stays NUL.
        std::memcpy(out + slot.target, field + start, size_t(end - start));
        used = slot.target + count;
    }
    // The row is converted in one pass up to the end of the last slot filled; the NUL bytes
    // between the slots map to themselves.
    if (languageByte() == 0)
        dosToWindows(out, used);
    return true;
}

bool DbfFile::isDeleted(int index) const
{
    if (index < 0 || index >= bufferedRecords())
        return false;
    return records.at(int(qint64(index) * recordLength())) == '*';
}

bool DbfFile::openStream(const QString &path, int bufferRecords)
{
    close();
    if (bufferRecords < 1)
        return false;
    stream = new QFile(path);
    bool ok = stream->open(QIODevice::ReadOnly) && readHeader(*stream);
    if (ok) {
        // The buffer size comes from the caller's record count, not the file's, and a file with no
        // records is accepted here, unlike in open. Before the first read the buffer holds blanks,
        // so bufferedRecords tells its capacity, not what was read.
        const qint64 bytes = qint64(bufferRecords) * recordLength();
        // The header may not count more records than the file holds.
        ok = bytes <= largestBuffer
             && qint64(recordCount()) * recordLength() <= stream->size() - stream->pos();
        if (ok)
            setRecordBuffer(bytes, ' ');
    }
    // close also deletes the QFile created above, so a failed call leaves no stream behind.
    if (!ok)
        close();
    return ok;
}

// Each call overwrites the buffer from its start, so record 0 is the first one just read. A short
// read returns false although the file position has moved on and part of the buffer has changed.
bool DbfFile::readRecords(int n)
{
    const int length = recordLength();
    if (!stream || n < 1 || n > bufferedRecords())
        return false;
    const qint64 bytes = qint64(n) * length;
    return stream->read(records.data(), bytes) == bytes;
}

bool DbfFile::readNextRecord(char *out, int size)
{
    if (!readRecords(1)) {
        if (out && size > 0)
            std::memset(out, 0, size_t(size));
        return false;
    }
    return readRecord(0, out, size);
}

void DbfFile::close()
{
    if (stream) {
        stream->close();
        delete stream;
        stream = nullptr;
    }
    clear();
}

bool DbfFile::setFieldCount(int n)
{
    clear();
    // The header length must fit its two bytes.
    if (n < 0 || qint64(n) * descriptorSize + 33 > 0xFFFF)
        return false;
    // Zeroed descriptors have length 0, so until setField is called the fields take no room in a
    // record.
    descriptors.fill('\0', n * descriptorSize);
    fields = n;
    layoutFields();
    return true;
}

bool DbfFile::setField(int n, const QByteArray &name, char type, int length, int decimals)
{
    if (n < 0 || n >= fields || length < 0 || length > 255 || decimals < 0 || decimals > 255)
        return false;
    char *descriptor = descriptors.data() + n * descriptorSize;
    std::memset(descriptor, 0, descriptorSize);
    // A name of 11 bytes or more fills the whole name area and leaves no closing NUL.
    std::memcpy(descriptor, name.constData(), size_t(qMin(name.size(), 11)));
    descriptor[11] = type;
    descriptor[16] = static_cast<char>(length);
    descriptor[17] = static_cast<char>(decimals);
    // A new length moves the slots of the fields after this one.
    layoutFields();
    return true;
}

// Call it after the last setField: the record length is summed here, starting at 1 for the
// deletion flag. Fields of 10 and 5 bytes give records of 16 and rows of 17. A failure also drops
// the descriptors.
bool DbfFile::createRecords(int count)
{
    int length = 1;
    for (int n = 0; n < fields; ++n)
        length += fieldLength(n);
    const qint64 bytes = qint64(count) * length;
    if (count < 0 || length > 0xFFFF || bytes > largestBuffer) {
        clear();
        return false;
    }
    const QDate today = QDate::currentDate();
    // This leaves the language byte 0 as well, and storeRecord copies texts unconverted, so
    // readRecord will treat the rows stored here as code page 866.
    header.fill('\0', headerSize);
    header[0] = 3;
    // One byte holds the years since 1900: 2024 is stored as 124.
    header[1] = static_cast<char>(today.year() - 1900);
    header[2] = static_cast<char>(today.month());
    header[3] = static_cast<char>(today.day());
    setHeaderNumber(4, 4, quint32(count));
    setHeaderNumber(8, 2, quint32(fields * descriptorSize + 33));
    setHeaderNumber(10, 2, quint32(length));
    recordBytes = length;
    header[15] = 0;
    setRecordBuffer(bytes, ' ');
    return true;
}

bool DbfFile::storeRecord(int index, const char *row, int size)
{
    const int length = recordLength();
    if (!row || size != rowSize() || index < 0 || index >= bufferedRecords())
        return false;
    char *record = records.data() + qint64(index) * length;
    record[0] = ' ';  // not deleted
    char *data = record + 1;
    const int available = length - 1;
    for (const FieldSlot &slot : fieldSlots) {
        const int count = qMin(qMin(slot.length, available - slot.source), size - slot.target);
        if (count <= 0)
            break;
        char *field = data + slot.source;
        for (int i = 0; i < count; ++i) {
            const char byte = row[slot.target + i];
            field[i] = byte == '\0' ? ' ' : byte;
        }
        if (slot.type == 'F' || slot.type == 'N') {
            int blanks = 0;
            // Trailing blanks, including those just made from NUL bytes, are moved to the front:
            // "12" in a field of 5 has three of them and becomes three blanks and "12". A field of
            // blanks alone is left as it is.
            while (blanks < count && field[count - 1 - blanks] == ' ')
                ++blanks;
            if (blanks > 0 && blanks < count) {
                // Source and target overlap when the text is longer than the gap, hence memmove.
                std::memmove(field + blanks, field, size_t(count - blanks));
                std::memset(field, ' ', size_t(blanks));
            }
        }
    }
    return true;
}

void DbfFile::addRecordCount()
{
    setHeaderNumber(4, 4, headerNumber(4, 4) + 1);
}

bool DbfFile::save(const QString &path) const
{
    const qint64 bytes = qint64(recordCount()) * recordLength();
    if (bytes > records.size())
        return false;  // the header counts records that the buffer does not hold
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = file.write(header) == header.size() && file.write(descriptors) == descriptors.size()
                         && file.putChar(terminatorByte) && file.write(records.constData(), bytes) == bytes
                         && file.putChar(endByte);
    // The buffered end is written out before the commit: a disk that takes only part of
    // it is a failed save, not a file cut short under the name.
    if (!written || !file.flush()) {
        // After cancelWriting, commit discards the temporary file, and an existing file under the
        // name keeps its contents.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}
