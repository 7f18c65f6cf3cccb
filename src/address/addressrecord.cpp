#include "addressrecord.h"

#include "kladrtables.h"

#include <QRegularExpression>

namespace {

constexpr int postalIndexBuffer = 10;  // at most 9 characters

QString sortForm(const QString &text)
{
    return text.rightJustified(10, QLatin1Char('0'));
}

} // namespace

AddressRecord::AddressRecord(KladrTables *tables)
    : tables(tables)
{
}

void AddressRecord::setFilters(QStringList *settlementFilter, QStringList *streetFilter)
{
    this->settlementFilter = settlementFilter;
    this->streetFilter = streetFilter;
}

void AddressRecord::clear()
{
    clearNames(false);
    house.clear();
    building.clear();
    flat.clear();
    room.clear();
}

void AddressRecord::clearNames(bool keepUpperLevels)
{
    code.clear();
    postalIndex.clear();
    streetName.clear();
    if (!keepUpperLevels) {
        regionName.clear();
        areaName.clear();
        cityName.clear();
        settlementName.clear();
    }
}

QString *AddressRecord::levelName(int level)
{
    switch (level) {
    case 0:
        return &regionName;
    case 1:
        return &areaName;
    case 2:
        return &cityName;
    case 3:
        return &settlementName;
    default:
        return &streetName;
    }
}

QString AddressRecord::lookupName(int level, bool fullCode, const QString &code) const
{
    QByteArray foundCode;
    QByteArray foundName;
    if (!tables || tables->findByCode(level, fullCode, 0, kladrBytes(code), &foundCode, &foundName) < 0)
        return QString();
    return kladrText(foundName);
}

void AddressRecord::setCode(const QString &code, bool force, int level)
{
    if (code.isEmpty()) {
        // A code emptied over the loaded classifier: nothing of the earlier object may
        // stay. Without the classifier the dialog can name no object at all, so its empty
        // code is no choice of the user and the stored object stays.
        if (tables && tables->isLoaded())
            clearNames(false);
        return;
    }
    if (!tables || (code == this->code && !force))
        return;
    // The parent of a street is its settlement (or city): the first 11 digits.
    const int parentLength = code.size() == 17 ? 11 : 13;
    const QString parent = code.left(parentLength);
    const bool sameParent = this->code.left(parentLength) == parent;
    clearNames(sameParent);
    if (!sameParent) {
        for (int l = 0; l <= qMin(level, 3); ++l)
            *levelName(l) = lookupName(l, true, parent);
    }
    // Only a street's own code names a street (the classifier finds none for a locality).
    if (level == 4)
        streetName = lookupName(4, true, code);
    this->code = code;
    postalIndex = lookupPostalIndex(level, code);
}

void AddressRecord::setAddress(const QString &code, const QString &house, const QString &building,
                               const QString &flat, const QString &room)
{
    setCode(code, false, 4);
    this->house = house;
    this->building = building;
    this->flat = flat;
    this->room = room;
}

QString AddressRecord::lookupPostalIndex(int level, const QString &code) const
{
    QByteArray index;
    if (!tables || !tables->postalIndex(level, kladrBytes(code), &index, postalIndexBuffer))
        return QString();
    return kladrText(index);
}

void AddressRecord::setCodeFromNames(const QString &parentCode, int level)
{
    // Level 0 starts from the region named; a region is searched only when a parent code
    // is given as well.
    if (!tables || (parentCode.isEmpty() && level <= 0))
        return;
    QByteArray work;
    if (level <= 0) {
        work = "00000000000";
        tables->findByName(0, 0, regionName, &work);
    } else {
        work = kladrBytes(parentCode);
    }
    // Each level below the start is searched under the code found so far, but only the
    // levels above which `level` reaches: area when it is above 1, city above 2,
    // settlement above 3, street above 4. A miss keeps the code found so far.
    const QString *names[] = {nullptr, &areaName, &cityName, &settlementName, &streetName};
    for (int step = 1; step <= 4; ++step) {
        if (level > step)
            tables->findByName(step, 0, *names[step], &work);
    }
    code = kladrText(work);
}

bool AddressRecord::objectNamed() const
{
    if (code.isEmpty())
        return false;
    if (code.size() == 17)
        return !streetName.isEmpty();
    // A locality is of the deepest level whose digits are not all zeros.
    if (code.mid(8, 3) != QLatin1String("000"))
        return !settlementName.isEmpty();
    if (code.mid(5, 3) != QLatin1String("000"))
        return !cityName.isEmpty();
    if (code.mid(2, 3) != QLatin1String("000"))
        return !areaName.isEmpty();
    return !regionName.isEmpty();
}

QString AddressRecord::houseText() const
{
    AddressRecord parts;
    parts.house = house;
    parts.building = building;
    parts.flat = flat;
    parts.room = room;
    return parts.addressText(0);
}

int AddressRecord::centreFlags() const
{
    if (code.mid(5, 3) != QLatin1String("001"))
        return 0;
    return code.mid(2, 3) == QLatin1String("001") ? 3 : 2;
}

QString AddressRecord::addressText(int options) const
{
    const QString separator = (options & TightSeparator) ? QStringLiteral(",") : QStringLiteral(", ");
    const bool withPrefixes = !(options & NoPrefixes);
    const bool sorted = options & SortForm;
    const bool emptyParts = options & EmptyParts;
    QString text;
    auto append = [&](const QString &part) { text += part + separator; };

    if (options & NoUpperLevels) {
        if ((options & WithCity) && !cityName.isEmpty())
            append(cityName);
    } else {
        const int centre = centreFlags();
        if (!regionName.isEmpty() && !(centre & 1))
            append(regionName);
        if (!areaName.isEmpty() && !(centre & 2))
            append(areaName);
        if (!cityName.isEmpty())
            append(cityName);
    }
    if (!settlementName.isEmpty())
        append(settlementName);
    if (!streetName.isEmpty() || emptyParts)
        append(streetName);

    if (!house.isEmpty() || emptyParts) {
        QString number = house;
        if (sorted)
            number = sortForm(QString(house).remove(QRegularExpression(QStringLiteral("[^0-9]"))));
        append((withPrefixes ? QStringLiteral("д. ") : QString()) + number);
    }
    QString buildingText = building;
    if (sorted)
        buildingText = QString(house).remove(QRegularExpression(QStringLiteral("[0-9]"))) + building;
    if (!buildingText.isEmpty() || emptyParts)
        append((withPrefixes ? QStringLiteral("корп. ") : QString()) + (sorted ? sortForm(buildingText) : buildingText));
    if (!flat.isEmpty() || emptyParts)
        append((withPrefixes ? QStringLiteral("кв. ") : QString()) + (sorted ? sortForm(flat) : flat));
    if (!room.isEmpty())
        append((withPrefixes ? QStringLiteral("комн. ") : QString()) + (sorted ? sortForm(room) : room));

    if (!text.isEmpty())
        text.chop(separator.size());
    return text;
}
