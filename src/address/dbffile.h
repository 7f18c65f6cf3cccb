#pragma once
// A dBase III table file: the 32-byte header, the field descriptors and the records,
// read whole into memory (open), a few records at a time (the stream), or built in
// memory and written (save).
//
// A record is handed out and taken back as a row: the fields in descriptor order, each
// in a slot one byte longer than the field, holding the field's text and NUL bytes
// after it (row size = record length − 1 + field count). Reading trims a character
// field's trailing blanks and a float field's leading blanks and, when the header's
// language byte is 0, turns the code page 866 texts into code page 1251 (dosToWindows).
#include <QByteArray>
#include <QString>
#include <QVector>

class QFile;

// Code page 866 to code page 1251 in place (NUL bytes stay): the Cyrillic letters, Ё,
// ё and № change; every other byte (the pseudographics too) stays as it is.
void dosToWindows(char *buffer, int length);

class DbfFile
{
public:
    static constexpr int headerSize = 32;
    static constexpr int descriptorSize = 32;

    DbfFile();
    ~DbfFile();
    DbfFile(const DbfFile &) = delete;
    DbfFile &operator=(const DbfFile &) = delete;

    // Reads the whole file; false (and an empty object) when it cannot be read as a
    // dBase file, has no records or is shorter than its header says.
    bool open(const QString &path);

    int recordCount() const;
    int recordLength() const { return recordBytes; }
    int headerLength() const;
    int fieldCount() const { return fields; }
    // Header byte 29: 0 means texts in code page 866.
    int languageByte() const;
    // Record length − 1 + field count.
    int rowSize() const;

    int fieldLength(int n) const;
    int fieldDecimals(int n) const;
    // The 11 name bytes (NUL-padded); false for a field that does not exist.
    bool fieldName(int n, QByteArray *out) const;
    // The type letter ("C", "N", "F"...); 0 and false for a field that does not exist.
    bool fieldType(int n, char *out) const;

    // The record as a row; false when `size` is not the row size or no such record is held.
    bool readRecord(int index, char *out, int size) const;
    // True when the record's deletion flag is "*".
    bool isDeleted(int index) const;

    // Forgets header, descriptors and records (an open stream stays open).
    void clear();

    // The stream: the header and descriptors are read, the file stays open and a buffer
    // of `bufferRecords` records takes the records read next.
    bool openStream(const QString &path, int bufferRecords);
    // The next record of the stream as a row; false at the end of the file.
    bool readNextRecord(char *out, int size);
    // The next n records into the buffer; true only when all n were read.
    bool readRecords(int n);
    void close();

    // Building a file: n empty descriptors (after clear).
    bool setFieldCount(int n);
    // Descriptor n: name (at most 11 bytes), type letter, length, decimals.
    bool setField(int n, const QByteArray &name, char type, int length, int decimals);
    // The header of today with `count` records of blanks.
    bool createRecords(int count);
    // A row into record `index`: NUL bytes become blanks, numbers are right-aligned.
    bool storeRecord(int index, const char *row, int size);
    // One record more in the header (for a record the caller placed in the buffer).
    void addRecordCount();
    // Writes header, descriptors, terminator, records and the end byte; the file takes
    // its name only when all of it was written.
    bool save(const QString &path) const;

    // The record buffer (all records after open; the buffered ones of a stream).
    const char *recordData() const { return records.constData(); }
    int bufferedRecords() const;

private:
    struct FieldSlot
    {
        int source = 0;  // offset in the record (after the deletion flag)
        int target = 0;  // offset in the row
        int length = 0;
        char type = 0;
    };

    bool readHeader(QFile &file);
    // A buffer of `bytes` filled with `fill`; the count of whole records it holds follows.
    void setRecordBuffer(qint64 bytes, char fill);
    void layoutFields();
    quint32 headerNumber(int offset, int bytes) const;
    void setHeaderNumber(int offset, int bytes, quint32 value);

    int fields = 0;
    int recordBytes = 0;  // header bytes 10-11
    QByteArray header;
    QByteArray descriptors;
    QByteArray records;
    int buffered = 0;  // whole records in the buffer
    QVector<FieldSlot> fieldSlots;
    QFile *stream = nullptr;
};
