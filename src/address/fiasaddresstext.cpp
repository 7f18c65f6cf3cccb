// The record itself and the texts made from it: the one-line address, the house
// number variants of the search and the joined codes.
#include "fiasaddressrecord.h"

#include <QRegularExpression>

namespace {

const int paddedWidth = 10;

// Nothing is cut: a text of ten or more characters comes back whole, and an empty one gives ten
// zeros.
QString leftPadded(const QString &text)
{
    return text.rightJustified(paddedWidth, QLatin1Char('0'));
}

// A house number in the zero-padded form: the digits before its first other character
// padded on the left, the rest padded on the right ("12а" -> "0000000012а000000000").
QString paddedHouseNumber(const QString &number)
{
    static const QRegularExpression nonDigit(QStringLiteral("[^0-9]"));
    const int p = number.indexOf(nonDigit);
    // Digits alone still get the second half, so "12" becomes "00000000120000000000"; an empty
    // number gives twenty zeros.
    if (p < 0)
        return leftPadded(number) + QString(paddedWidth, QLatin1Char('0'));
    return leftPadded(number.left(p)) + number.mid(p).leftJustified(paddedWidth, QLatin1Char('0'));
}

// The address text being assembled: each part followed by the separator.
class AddressParts
{
public:
    AddressParts(int options)
        : separator(options & FiasAddressRecord::BareComma ? QStringLiteral(",") : QStringLiteral(", "))
        , padded(options & FiasAddressRecord::ZeroPadded)
        , prefixes(!(options & FiasAddressRecord::NoPrefixes))
    {
    }

    void add(const QString &text) { result += text + separator; }

    // A numbered part with its prefix, zero-padded on request.
    void addNumber(const QString &prefix, const QString &number)
    {
        add((prefixes ? prefix : QString()) + (padded ? leftPadded(number) : number));
    }

    void addHouse(const QString &number)
    {
        add((prefixes ? QStringLiteral("д. ") : QString()) + (padded ? paddedHouseNumber(number) : number));
    }

    // add() leaves a separator after the last part too, so exactly one is cut here; qMax covers a
    // text with no parts.
    QString text() const { return result.left(qMax(0, result.size() - separator.size())); }

    const QString separator;
    const bool padded;
    const bool prefixes;

private:
    QString result;
};

} // namespace

void FiasAddressRecord::clear()
{
    for (QString *text : {&regionName, &regionCode, &areaName, &areaCode, &cityName, &cityCode, &settlementName,
                          &settlementCode, &streetName, &streetCode, &house, &houseCode, &building, &structure,
                          &houseText, &flat, &room, &postalIndex, &oktmo})
        text->clear();
}

bool FiasAddressRecord::hasCode() const
{
    return !regionCode.isEmpty() || !areaCode.isEmpty() || !cityCode.isEmpty() || !settlementCode.isEmpty()
           || !streetCode.isEmpty() || !houseCode.isEmpty();
}

QString FiasAddressRecord::lowestLevelCode() const
{
    // The order runs from street up to region, so the first code found is the deepest. houseCode
    // is not looked at: a record holding just that gives an empty result although hasCode() is
    // true.
    for (const QString *code : {&streetCode, &settlementCode, &cityCode, &areaCode, &regionCode}) {
        if (!code->isEmpty())
            return *code;
    }
    return QString();
}

QString FiasAddressRecord::composeAddressText(const FiasAddressRecord &record, int options)
{
    AddressParts parts(options);
    const bool keepEmpty = options & KeepEmptyParts;

    // Bit 0 of the status drops the region and bit 1 the area, so 1 keeps the area and 3 leaves
    // out both. With NoCentreLookup neither is written, and the city needs WithCity.
    if (!(options & NoCentreLookup)) {
        const int status = lookupCentStatus(record);
        if (!record.regionName.isEmpty() && !(status & 1))
            parts.add(record.regionName);
        if (!record.areaName.isEmpty() && !(status & 2))
            parts.add(record.areaName);
        if (!record.cityName.isEmpty())
            parts.add(record.cityName);
    } else if (!record.cityName.isEmpty() && (options & WithCity)) {
        parts.add(record.cityName);
    }
    if (!record.settlementName.isEmpty())
        parts.add(record.settlementName);
    // From here on KeepEmptyParts writes a part even when it is empty, so that the later parts
    // keep their places; the room is the exception.
    if (!record.streetName.isEmpty() || keepEmpty)
        parts.add(record.streetName);

    if (!record.house.isEmpty() || keepEmpty)
        parts.addHouse(record.house);
    // The padded form carries the letter of a house number over into the building.
    QString building = record.building;
    // House "12а" with building "1" gives "а1", later padded to "00000000а1", while the house part
    // keeps its letter as well. A building part can thus appear although record.building is empty.
    if (options & ZeroPadded)
        building = QString(record.house).remove(QRegularExpression(QStringLiteral("[0-9]"))) + record.building;
    if (!building.isEmpty() || keepEmpty)
        parts.addNumber(QStringLiteral("корп. "), building);
    if (!record.structure.isEmpty() || keepEmpty)
        parts.addNumber(QStringLiteral("стр. "), record.structure);

    if (!(options & NoFlatOrRoom)) {
        if (!record.flat.isEmpty() || keepEmpty)
            parts.addNumber(QStringLiteral("кв. "), record.flat);
        if (!record.room.isEmpty())
            parts.addNumber(QStringLiteral("комн. "), record.room);
    }
    return parts.text();
}

QString FiasAddressRecord::joinParts(const FiasAddressRecord &record, int parts, const QString &separator)
{
    const QList<const QString *> fields{&record.regionCode, &record.areaCode, &record.cityCode,
                                        &record.settlementCode, &record.streetCode, &record.houseCode,
                                        &record.house, &record.building, &record.structure,
                                        &record.flat, &record.room};
    QString result;
    for (int bit = 0; bit < fields.size(); ++bit) {
        // Bits follow the order of the list, from 0 for the region code to 10 for the room, so
        // reordering it changes what a mask means. A chosen empty field still brings its
        // separator: mask 3 with region "A", no area and "," gives "A,".
        if (parts & (1 << bit))
            result += *fields.at(bit) + separator;
    }
    result.chop(separator.size());
    return result;
}

QStringList FiasAddressRecord::fullHouseNumberVariants(const FiasAddressRecord &record)
{
    const QString &b = record.building;
    const QString &s = record.structure;
    // The hyphen comes in only with a non-empty part: house "12" and structure "3" without a
    // building give just "123" and "12-3", each four times in the result.
    const QString dashB = b.isEmpty() ? QString() : QLatin1Char('-') + b;
    const QString dashS = s.isEmpty() ? QString() : QLatin1Char('-') + s;
    const QString &h = record.house;
    return {(h + b + s).toUpper(),         (h + s + b).toUpper(),         (h + b + s).toLower(),
            (h + s + b).toLower(),         (h + dashB + dashS).toUpper(), (h + dashS + dashB).toUpper(),
            (h + dashB + dashS).toLower(), (h + dashS + dashB).toLower()};
}

QStringList FiasAddressRecord::houseNumberVariants(const QString &number)
{
    static const QRegularExpression letterOrBlank(QStringLiteral("[А-Яа-я\\s]"));
    // Without such a character the number goes back untouched, hyphens included.
    if (!number.contains(letterOrBlank))
        return {number};
    // Hyphens go first, so "12а" and "12-а" both give "12А", "12а", "12-А" and "12-а".
    const QString plain = QString(number).remove(QLatin1Char('-'));
    const int p = plain.indexOf(letterOrBlank);
    const QString head = plain.left(p);
    const QString tail = plain.mid(p);
    return {head + tail.toUpper(), head + tail.toLower(), head + QLatin1Char('-') + tail.toUpper(),
            head + QLatin1Char('-') + tail.toLower()};
}

// The index follows the order of FiasListQueries::Level and the pairs agree with levelCondition(),
// so the two must change together. Levels 2 and 5 match no index.
bool FiasAddressRecord::levelMatches(int levelIndex, int aoLevel)
{
    switch (levelIndex) {
    case 0:
        return aoLevel == 1;
    case 1:
        return aoLevel == 3;
    case 2:
        return aoLevel == 4;
    case 3:
        return aoLevel == 6;
    case 4:
        return aoLevel > 6;
    default:
        return false;
    }
}
