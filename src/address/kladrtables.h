#pragma once
// The KLADR address classifier in memory: the address objects of "kladr.dbf" (regions,
// areas, cities, settlements) and the streets of "street.dbf", each file as an array of
// fixed-size rows of NUL-terminated code page 1251 texts, searched by plain scans.
//
// Codes (positions from 0): an object code has 13 digits, region 0-1, area 2-4, city
// 5-7, settlement 8-10 and the actuality 11-12 ("00" for the current name); a street
// code has 17, the first 11 of its settlement (or city), the street 11-14 and the
// actuality 15-16. Levels: 0 region, 1 area, 2 city, 3 settlement, 4 street.
//
// Codes and names cross this interface as code page 1251 bytes (kladrText and
// kladrBytes convert them); typed names are compared without regard to letter case.
#include <QByteArray>
#include <QString>

class KladrTables
{
public:
    static constexpr int kladrRowSize = 97;   // kladr.dbf: 8 fields, record length 90
    static constexpr int streetRowSize = 99;  // street.dbf: 7 fields, record length 93

    // Offsets of the used fields in a row.
    static constexpr int nameOffset = 0;
    static constexpr int socrOffset = 41;
    static constexpr int codeOffset = 52;
    static constexpr int kladrIndexOffset = 66;
    static constexpr int streetIndexOffset = 70;
    static constexpr int streetCodeLength = 17;

    KladrTables();
    ~KladrTables();
    KladrTables(const KladrTables &) = delete;
    KladrTables &operator=(const KladrTables &) = delete;

    // Reads "kladr.dbf" and "street.dbf" of the folder (records flagged deleted are left
    // out). Both or neither: a failure leaves the classifier empty and keeps why (fault).
    // Once loaded, a further load keeps the data and reads nothing.
    bool load(const QString &folder);
    // Empties the classifier and forgets a fault.
    void clear();
    bool isLoaded() const { return loaded; }
    // Why the last load failed, for the user: the classifier not read, the file that
    // failed, why and what to do (filefaults.h), where the files are read from; empty
    // after a success, a clear() or before any load.
    QString fault() const { return faultText; }
    // The fault of the last load the first time it is asked for, empty afterwards: each
    // failed load is told once.
    QString untoldFault();

    int kladrCount() const { return kladrRowCount; }
    int streetCount() const { return streetRowCount; }
    const char *kladrRow(int index) const;
    const char *streetRow(int index) const;

    // The first row at or after `from` that matches `code` at `level` (a full code: the
    // object itself, at the street level only by a street code of 17 characters;
    // otherwise any object of the level under the same parent), or -1.
    // On a hit `codeOut` gets its CODE and `nameOut` its NAME, a blank and its SOCR; a
    // null code gives -1 and leaves the outputs as they were.
    int findByCode(int level, bool fullCode, int from, const QByteArray &code, QByteArray *codeOut,
                   QByteArray *nameOut) const;
    // The first row at or after `from` of the level under the parent `*code` whose
    // "NAME SOCR" begins with `name` (letter case aside); on a hit `*code` becomes its
    // CODE and its index is returned, else `*code` stays and the result is -1. An empty
    // name finds no object but the first street under the parent.
    int findByName(int level, int from, const QString &name, QByteArray *code) const;
    // The INDEX (at most size − 1 characters) of the object that findByCode finds by the
    // full code `code`; true with an empty text for a null code, false when there is no
    // such object.
    bool postalIndex(int level, const QByteArray &code, QByteArray *out, int size) const;

private:
    int findKladrByCode(int level, bool fullCode, int from, const QByteArray &code) const;
    int findStreetByCode(int from, bool fullCode, const QByteArray &code) const;
    int findKladrByName(int level, int from, const QString &name, const QByteArray &parentCode) const;
    int findStreetByName(int from, const QString &name, const QByteArray &settlementCode) const;

    QByteArray kladrRows;
    int kladrRowCount = 0;
    QByteArray streetRows;
    int streetRowCount = 0;
    bool loaded = false;  // both files read
    QString faultText;
    bool faultTold = false;
};

// The classifier of the run; empty until the persons book loads it.
extern KladrTables kladrTables;
// The setting KladrPath of "Velmora.ini" as the shell hands it to the persons book.
extern QString kladrPath;

// The folder of the classifier files: `configuredPath` (the setting KladrPath of
// "Velmora.ini"; relative to the program folder), "KLADR" of the program folder when
// it is empty.
QString kladrFolder(const QString &configuredPath);

// Code page 1251 bytes of the classifier as text, and a text as such bytes.
QString kladrText(const QByteArray &bytes);
QByteArray kladrBytes(const QString &text);
