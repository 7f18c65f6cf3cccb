#pragma once
// One postal address in the terms of the KLADR classifier: the code of the address
// object (a street of 17 digits, else a locality of 13), its postal index, the names of
// the five levels ("NAME SOCR" of the classifier rows: «Московская обл», «Москва г»),
// the house, building, flat and room. A code is turned into level names through the
// classifier; the record composes its one-line text. Two borrowed lists of codes may
// narrow the settlement and street lists of the address dialog.
#include <QString>
#include <QStringList>

class KladrTables;

class AddressRecord
{
public:
    // Option bits of addressText.
    enum TextOption {
        NoUpperLevels = 0x01,  // no region and area (the city only with WithCity)
        WithCity = 0x02,
        SortForm = 0x04,       // digits right-justified to 10 with "0"
        NoPrefixes = 0x08,     // no "д. ", "корп. ", "кв. ", "комн. "
        TightSeparator = 0x10, // "," without a blank
        EmptyParts = 0x20      // street, house, building and flat also when empty
    };
    static constexpr int shortForm = NoUpperLevels | WithCity;

    explicit AddressRecord(KladrTables *tables = nullptr);

    void setTables(KladrTables *tables) { this->tables = tables; }
    void setFilters(QStringList *settlementFilter, QStringList *streetFilter);

    void clear();
    // Empties code, postal index and street, and the upper levels unless kept.
    void clearNames(bool keepUpperLevels);
    // Stores a code (unless it is the stored one and not forced) and looks up the names
    // of levels 0 to `level`; an empty code clears code, names and postal index, but only
    // over a loaded classifier (without one the stored object stays).
    void setCode(const QString &code, bool force, int level);
    // setCode at the street level, then the house parts as given.
    void setAddress(const QString &code, const QString &house, const QString &building, const QString &flat,
                    const QString &room);
    // The postal index of the object of that code and level; empty when not found.
    QString lookupPostalIndex(int level, const QString &code) const;
    // Builds the code from the stored names by name search: level 0 from the region's
    // name (nothing happens without a parent code), a higher level from `parentCode`;
    // then area, city, settlement and street each only where `level` is above its number.
    void setCodeFromNames(const QString &parentCode, int level);
    QString addressText(int options) const;
    // Whether the classifier named the object of the code: a street code its street, a
    // locality code the locality itself. False for an empty code, and for a code the
    // classifier does not list (no longer, or not loaded at all).
    bool objectNamed() const;
    // The house, building, flat and room alone as addressText shows them.
    QString houseText() const;
    // 2 when the city digits are "001" (the area's centre: the area is left out of the
    // full text), 3 when the area digits are "001" as well (the region's centre).
    int centreFlags() const;

    QString code;
    QString postalIndex;
    QString regionName;
    QString areaName;
    QString cityName;
    QString settlementName;
    QString streetName;
    QString house;
    QString building;
    QString flat;
    QString room;
    KladrTables *tables = nullptr;          // borrowed
    QStringList *settlementFilter = nullptr; // borrowed; null: no restriction
    QStringList *streetFilter = nullptr;     // borrowed; null: no restriction

private:
    QString *levelName(int level);
    QString lookupName(int level, bool fullCode, const QString &code) const;
};
