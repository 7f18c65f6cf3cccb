#pragma once
// One postal address as chosen in the federal address register FIAS: the names and codes
// (AOGUIDs) of region, area, city, settlement and street, the house (its HouseGUID and
// numbers), flat, room, postal index and OKTMO code, and two borrowed lists that narrow
// the settlement and street lists of the address dialog.
//
// The lookups read the tables AddrOb and House of the address database (fiasDatabase)
// and never write there: object rows only in their current version (ActStatus = 1),
// house rows only while their EndDate is not earlier than today. A failed statement is
// reported with errorMessage (objectName and lookupCentStatus fail silently; so does
// every lookup while the register is missing or empty); the function then keeps what it
// had stored so far.
#include <QString>
#include <QStringList>

struct FiasAddressRecord
{
    QString regionName;
    QString regionCode;      // AOLevel 1
    QString areaName;
    QString areaCode;        // AOLevel 3
    QString cityName;
    QString cityCode;        // AOLevel 4
    QString settlementName;
    QString settlementCode;  // AOLevel 6
    QString streetName;
    QString streetCode;      // AOLevel 7 and above
    QString house;
    QString houseCode;       // HouseGUID
    QString building;
    QString structure;
    QString houseText;       // house, building and structure as one text
    QString flat;
    QString room;
    QString postalIndex;
    QString oktmo;
    // Borrowed, never copied or deleted here; null or empty: no restriction.
    QStringList *settlementFilter = nullptr;
    QStringList *streetFilter = nullptr;

    // Option bits of composeAddressText.
    enum TextOption {
        NoCentreLookup = 0x01,    // no region, no area, no city (unless WithCity)
        WithCity = 0x02,
        ZeroPadded = 0x04,        // numbers padded with zeros to 10 characters
        NoPrefixes = 0x08,        // no "д. ", "корп. ", "стр. ", "кв. ", "комн. "
        BareComma = 0x10,         // "," instead of ", "
        KeepEmptyParts = 0x20,    // street, house, building, structure, flat even when empty
        NoFlatOrRoom = 0x40,
        ShortForm = NoCentreLookup | WithCity  // from the city on
    };

    // Empties the 19 texts; the filter pointers stay.
    void clear();
    // True when any of the six codes is set.
    bool hasCode() const;
    // The code of the lowest chosen level from street up to region; "" when none.
    QString lowestLevelCode() const;

    // ---- texts (no database access but the centre-status lookup) -----------------------
    static QString composeAddressText(const FiasAddressRecord &record, int options);
    // The centre status of the settlement (else the city) with 1 and 2 exchanged: bit 1
    // leaves the region out of the address text, bit 2 the area; 0 when unknown.
    static int lookupCentStatus(const FiasAddressRecord &record);
    // The fields named by the bits of `parts` (0x001 regionCode … 0x400 room), each
    // followed by the separator, without the last separator.
    static QString joinParts(const FiasAddressRecord &record, int parts, const QString &separator);
    static QStringList fullHouseNumberVariants(const FiasAddressRecord &record);
    // The written forms under which a typed house number is searched: «12а» and «12-А»
    // give «12А», «12а», «12-А», «12-а»; a number without a Cyrillic letter or blank is
    // searched as it stands.
    static QStringList houseNumberVariants(const QString &number);
    // Index 0 region, 1 area, 2 city, 3 settlement, 4 street against an AOLevel.
    static bool levelMatches(int levelIndex, int aoLevel);

    // ---- lookups in the address register ----------------------------------------------
    // True when the register is open and holds objects (and its house table can be read).
    static bool registerAvailable();
    // What the user is told, once, when a window needs the register and it is not there.
    static QString registerUnavailableText();
    // "Name ShortName" of the current object; "" when there is none or the lookup fails.
    static QString objectName(const QString &code);
    // True when some version (current or not) of the object exists, and also when the
    // lookup fails (an address code, not a house code).
    static bool objectGuidExists(const QString &guid);

    // The object and its current ancestors; the house part, flat, room, postal index
    // and OKTMO stay empty.
    void setFromObjectGuid(const QString &aoguid);
    // The current house with its object chain, flat and room, postal index and OKTMO.
    void setFromHouseGuid(const QString &houseGuid, const QString &flat, const QString &room);
    // Stored codes and house parts, taken as they are; names looked up unless kept.
    void setFromCodes(const QString &regionCode, const QString &areaCode, const QString &cityCode,
                      const QString &settlementCode, const QString &streetCode, const QString &houseCode,
                      const QString &house, const QString &building, const QString &structure, const QString &flat,
                      const QString &room, bool keepNames);
    // Composes houseText and looks up postal index and OKTMO of the house, else of the
    // lowest chosen object.
    void lookupPostalCodeAndOktmo();
    // The current house of the record's numbers under its lowest object (a house
    // before a homestead before other estates); nothing changes when none is found.
    void findHouseGuid();
    // The objects and house of a KLADR code (13 or 17 digits, or 11 or 15 without the
    // actuality digits); the code is shortened in place to the register's PlainCode.
    void setFromKladrCode(QString &kladrCode, const QString &house, const QString &building, const QString &flat,
                          const QString &room);

private:
    // Stores an object at the field of its AOLevel (other levels store nothing).
    void storeLevel(int aoLevel, const QString &code);
    // Walks from the object up through its current parents, storing each level; false
    // after a failed statement (already reported).
    bool walkUp(const QString &aoguid);
};
