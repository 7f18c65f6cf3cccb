// The lookups of the address record in the address register (fiasDatabase). Every
// value reaches a statement as a quoted literal (sqlQuoted), filled in one pass.
#include "fiasaddressrecord.h"

#include "database.h"
#include "maintransaction.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// A parent chain longer than any register's levels means a loop in the data.
const int maxWalkSteps = 32;

// Year, month and day in this order make text comparison agree with date order, which the EndDate
// conditions can rely on.
QString today()
{
    return sqlQuoted(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

QString text(const QSqlQuery &query, int column)
{
    return variantText(query.value(column));
}

// The variants of a number as a list of quoted literals for "IN (...)".
QString quotedList(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted << sqlQuoted(text);
    return quoted.join(QStringLiteral(", "));
}

// walkUp reads the columns by position: 0 the object, 1 its level, 2 its parent.
QString walkStatement(const QString &aoguid)
{
    return QStringLiteral("SELECT AOGUID, AOLevel, ParentGUID FROM AddrOb WHERE AOGUID = %1 AND ActStatus = 1")
        .arg(sqlQuoted(aoguid));
}

// Runs the statement; false (and the error reported) when it fails. A connection that
// is not open fails without an error of the driver: that is reported in its place. A
// register that is missing or empty is not reported statement by statement: the window
// that needs it tells the user once (registerUnavailableText).
bool run(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    // Asked only after a failure, so a statement that succeeds costs no extra queries.
    if (!FiasAddressRecord::registerAvailable())
        return false;
    if (query.lastError().isValid())
        errorMessage(nullptr, query);
    else
        reportStatementFailure(nullptr, statement,
                               QSqlError(QString(), QObject::tr("Адресная база данных не открыта."),
                                         QSqlError::ConnectionError));
    return false;
}

} // namespace

// AddrOb must hold at least one row, while House only has to be readable: its condition matches
// nothing, yet the statement still fails when the table does not exist.
bool FiasAddressRecord::registerAvailable()
{
    if (!fiasDatabase.isOpen())
        return false;
    QSqlQuery objects(fiasDatabase);
    if (!objects.exec(QStringLiteral("SELECT 1 FROM AddrOb LIMIT 1")) || !objects.next())
        return false;
    QSqlQuery houses(fiasDatabase);
    return houses.exec(QStringLiteral("SELECT 1 FROM House WHERE 1 = 0"));
}

QString FiasAddressRecord::registerUnavailableText()
{
    const QString consequence = QObject::tr("новый адрес выбрать нельзя, сохранённые адреса показываются без названий "
                                            "и остаются как есть. Остальные сведения можно просматривать и изменять.");
    // Named as the start-up opened it: the file, or the database on the server.
    const QString name = fiasDatabase.isValid() ? fiasDatabase.databaseName() : QString();
    if (name.isEmpty())
        return QObject::tr("Адресный реестр (ФИАС) недоступен: %1").arg(consequence);
    // With SQLite the database name is a file path, so the user is shown the full path and can
    // replace the file; with another driver only the server's administrator can help.
    if (fiasDatabase.driverName() == QLatin1String("QSQLITE"))
        return QObject::tr("Адресный реестр (ФИАС) недоступен: файл адресной базы данных «%1» не открылся или не "
                           "содержит реестра; %2 Положите исправный файл адресной базы на его место или укажите "
                           "другой в ключе FiasBase файла Velmora.ini.")
            .arg(QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()), consequence);
    return QObject::tr("Адресный реестр (ФИАС) недоступен: адресная база данных «%1» на сервере не открылась или не "
                       "содержит реестра; %2 Обратитесь к администратору сервера базы данных.")
        .arg(name, consequence);
}

int FiasAddressRecord::lookupCentStatus(const FiasAddressRecord &record)
{
    // The settlement takes precedence, and the city counts only when no settlement is chosen.
    const QString code = record.settlementCode.isEmpty() ? record.cityCode : record.settlementCode;
    if (code.isEmpty())
        return 0;
    QSqlQuery query(fiasDatabase);
    if (!query.exec(QStringLiteral("SELECT CentStatus FROM AddrOb WHERE AOGUID = %1 AND ActStatus = 1")
                        .arg(sqlQuoted(code)))
        || !query.next())
        return 0;
    const int status = query.value(0).toInt();
    // The swap turns the stored status into the bits used by the address text: 1 becomes 2 and
    // leaves out the area, 2 becomes 1 and leaves out the region. A 3 passes unchanged and, with
    // both bits set, leaves out both.
    return status == 1 ? 2 : status == 2 ? 1 : status;
}

QString FiasAddressRecord::objectName(const QString &code)
{
    if (code.isEmpty())
        return QString();
    QSqlQuery query(fiasDatabase);
    // Joining a NULL with || would make the whole name NULL, so a missing ShortName is replaced by
    // an empty text. The statement bypasses run, which keeps a failure silent.
    if (!query.exec(QStringLiteral("SELECT OffName || CASE WHEN ShortName IS NULL THEN '' ELSE ' ' || ShortName END "
                                   "FROM AddrOb WHERE AOGUID = %1 AND ActStatus = 1")
                        .arg(sqlQuoted(code)))
        || !query.next())
        return QString();
    return text(query, 0);
}

// A failed lookup answers true, so that a register that cannot be read does not make a stored code
// look nonexistent. There is no ActStatus condition, because former versions count too.
bool FiasAddressRecord::objectGuidExists(const QString &guid)
{
    QSqlQuery query(fiasDatabase);
    if (!run(query, QStringLiteral("SELECT DISTINCT AOGUID FROM AddrOb WHERE AOGUID = %1").arg(sqlQuoted(guid))))
        return true;
    return query.next();
}

// Levels without a field here, such as 2 or 5, are passed over, and the walk simply goes on to
// their parent. Levels above 6 share the street field: if a chain has two of them, walkUp stores
// the upper one last and it replaces the lower. Each stored level costs one more query for its
// name.
void FiasAddressRecord::storeLevel(int aoLevel, const QString &code)
{
    QString *codeField = nullptr;
    QString *nameField = nullptr;
    if (aoLevel > 6) {
        codeField = &streetCode;
        nameField = &streetName;
    } else if (aoLevel == 6) {
        codeField = &settlementCode;
        nameField = &settlementName;
    } else if (aoLevel == 4) {
        codeField = &cityCode;
        nameField = &cityName;
    } else if (aoLevel == 3) {
        codeField = &areaCode;
        nameField = &areaName;
    } else if (aoLevel == 1) {
        codeField = &regionCode;
        nameField = &regionName;
    }
    if (!codeField)
        return;
    *codeField = code;
    *nameField = objectName(code);
}

// Climbs one parent per step and stores the levels from the lowest up. A row that is not found is
// the normal end, reached above the top object or at a parent without a current version. Reaching
// the step limit also counts as success, with the levels stored so far kept.
bool FiasAddressRecord::walkUp(const QString &aoguid)
{
    QSqlQuery query(fiasDatabase);
    QString next = aoguid;
    for (int step = 0; step < maxWalkSteps; ++step) {
        if (!run(query, walkStatement(next)))
            return false;
        if (!query.next())
            return true;
        next = text(query, 2);
        storeLevel(query.value(1).toInt(), text(query, 0));
    }
    return true;
}

void FiasAddressRecord::setFromObjectGuid(const QString &aoguid)
{
    clear();
    // The result is not needed: after a failed statement the levels already stored stay in the
    // record.
    walkUp(aoguid);
}

// The arguments are references and clear() runs before they are used, so pass copies rather than
// this record's own fields, which would arrive empty.
void FiasAddressRecord::setFromHouseGuid(const QString &houseGuid, const QString &flat, const QString &room)
{
    clear();
    QSqlQuery query(fiasDatabase);
    if (!run(query, QStringLiteral("SELECT AOGUID, HouseNum, BuildNum, StrucNum FROM House WHERE HouseGUID = %1 "
                                   "AND EndDate >= %2")
                        .arg(sqlQuoted(houseGuid), today())))
        return;
    if (query.next()) {
        const QString object = text(query, 0);
        const QString number = text(query, 1);
        const QString buildNumber = text(query, 2);
        const QString strucNumber = text(query, 3);
        // This clears the whole record again, so the house, flat and room can be set only after
        // it.
        setFromObjectGuid(object);
        houseCode = houseGuid;
        this->flat = flat;
        this->room = room;
        house = number;
        building = buildNumber;
        structure = strucNumber;
    }
    // Also runs when no house was found; the record is then empty, no code is left to look up, and
    // postal index and OKTMO stay empty.
    lookupPostalCodeAndOktmo();
}

// Nothing is cleared first. With keepNames the five names stay as they stand, so they must already
// belong to the codes passed; without it there is one lookup for each code that is not empty.
void FiasAddressRecord::setFromCodes(const QString &regionCode, const QString &areaCode, const QString &cityCode,
                                     const QString &settlementCode, const QString &streetCode,
                                     const QString &houseCode, const QString &house, const QString &building,
                                     const QString &structure, const QString &flat, const QString &room,
                                     bool keepNames)
{
    this->regionCode = regionCode;
    this->areaCode = areaCode;
    this->cityCode = cityCode;
    this->settlementCode = settlementCode;
    this->streetCode = streetCode;
    if (!keepNames) {
        regionName = objectName(regionCode);
        areaName = objectName(areaCode);
        cityName = objectName(cityCode);
        settlementName = objectName(settlementCode);
        streetName = objectName(streetCode);
    }
    this->houseCode = houseCode;
    this->house = house;
    this->building = building;
    this->structure = structure;
    this->flat = flat;
    this->room = room;
    lookupPostalCodeAndOktmo();
}

void FiasAddressRecord::lookupPostalCodeAndOktmo()
{
    houseText = house;
    if (!house.isEmpty())
        houseText += QLatin1Char(' ');
    if (!building.isEmpty())
        houseText += QStringLiteral("корп. %1 ").arg(building);
    if (!structure.isEmpty())
        houseText += QStringLiteral("стр. %1 ").arg(structure);
    // Each part was added with a blank after it, and this removes the last one: house 12 with
    // building 1 gives «12 корп. 1». On an empty text it does nothing.
    houseText.chop(1);

    // Emptied before the lookup, so that a missing row or a failed statement cannot leave the
    // values of an earlier address.
    postalIndex.clear();
    oktmo.clear();
    QString statement;
    // A known house decides alone: when its row is not found, there is no second try with the
    // street or settlement.
    if (!houseCode.isEmpty()) {
        statement = QStringLiteral("SELECT PostalCode, OKTMO FROM House WHERE HouseGUID = %1 AND EndDate >= %2")
                        .arg(sqlQuoted(houseCode), today());
    } else {
        const QString object = lowestLevelCode();
        if (object.isEmpty())
            return;
        statement = QStringLiteral("SELECT PostalCode, OKTMO FROM AddrOb WHERE AOGUID = %1 AND ActStatus = 1")
                        .arg(sqlQuoted(object));
    }
    QSqlQuery query(fiasDatabase);
    if (run(query, statement) && query.next()) {
        postalIndex = text(query, 0);
        oktmo = text(query, 1);
    }
}

// Searches with the numbers now in the record, so setFromKladrCode can call it repeatedly with
// changed fields and tell success by houseCode.
void FiasAddressRecord::findHouseGuid()
{
    const QString object = lowestLevelCode();
    if (object.isEmpty())
        return;
    // An empty part must be NULL in the register, so that a search for house 12 alone does not
    // return house 12 with a building number.
    const auto numberCondition = [](const QString &column, const QString &number) {
        if (number.isEmpty())
            return QStringLiteral("AND %1 IS NULL ").arg(column);
        return QStringLiteral("AND %1 IN (%2) ").arg(column, quotedList(houseNumberVariants(number)));
    };
    // An empty house number is searched as one empty number.
    const QString statement =
        QStringLiteral("SELECT HouseGUID, HouseNum, BuildNum, StrucNum, CASE WHEN EstStatus = 2 THEN 0 ELSE CASE "
                       "WHEN EstStatus = 3 THEN 1 ELSE 2 END END FROM House WHERE AOGUID = %1 AND HouseNum IN (%2) "
                       "AND EndDate >= %3 %4%5ORDER BY 5, 1")
            .arg(sqlQuoted(object), quotedList(houseNumberVariants(house)), today(),
                 numberCondition(QStringLiteral("BuildNum"), building),
                 numberCondition(QStringLiteral("StrucNum"), structure));
    QSqlQuery query(fiasDatabase);
    // Only the first row is used. Column 5 ranks EstStatus 2 first, 3 second and the others last;
    // among equals the lowest HouseGUID wins, which keeps the choice the same on each run.
    if (!run(query, statement) || !query.next())
        return;
    // The typed numbers are replaced by the register's own spelling, along with the code.
    houseCode = text(query, 0);
    house = text(query, 1);
    building = text(query, 2);
    structure = text(query, 3);
}

// As in setFromHouseGuid, the house parts are read after clear() and must not be this record's own
// fields. kladrCode is changed for the caller too.
void FiasAddressRecord::setFromKladrCode(QString &kladrCode, const QString &house, const QString &building,
                                         const QString &flat, const QString &room)
{
    clear();
    this->house = house;
    this->building = building;
    this->flat = flat;
    this->room = room;

    // The two cuts work in this order: 17 digits become 15, and if these end in 0000, meaning no
    // street, they become 11. So 77000000000000000 ends as 77000000000, as does the 13-digit
    // 7700000000000.
    if (kladrCode.size() == 13 || kladrCode.size() == 17)
        kladrCode.chop(2);
    if (kladrCode.size() == 15 && kladrCode.endsWith(QLatin1String("0000")))
        kladrCode.chop(4);

    QSqlQuery query(fiasDatabase);
    if (!run(query, QStringLiteral("SELECT AOGUID, AOLevel, ParentGUID FROM AddrOb WHERE PlainCode = %1")
                        .arg(sqlQuoted(kladrCode))))
        return;
    if (query.next()) {
        // The code's own object may be a former version: its level is taken from the
        // current one; the walk goes on through the current parents.
        const QString object = text(query, 0);
        const QString parent = text(query, 2);
        QSqlQuery level(fiasDatabase);
        if (!run(level, QStringLiteral("SELECT AOLevel FROM AddrOb WHERE AOGUID = %1 AND ActStatus = 1")
                            .arg(sqlQuoted(object))))
            return;
        // Without a current version the object itself is not stored, but its ancestors still are.
        if (level.next())
            storeLevel(level.value(0).toInt(), object);
        if (!walkUp(parent))
            return;
    }

    // The house is tried in up to four forms, each only if the one before found nothing. First
    // come the numbers as typed.
    findHouseGuid();
    if (houseCode.isEmpty()) {
        // Second form: blanks, hyphens and double quotes are taken out of the number, so «12 - А»
        // is searched as «12А».
        this->house = QString(house).remove(QRegularExpression(QStringLiteral("[ \\-\"]")));
        findHouseGuid();
    }
    if (houseCode.isEmpty() && !building.isEmpty()) {
        // Third form: the building number is searched as a structure number, still with the
        // stripped house number.
        this->building.clear();
        structure = building;
        findHouseGuid();
        if (houseCode.isEmpty()) {
            // Fourth form: the building is joined to the house number as typed, so house 12 with
            // building А is searched as «12А».
            this->house = house + building;
            this->building.clear();
            structure.clear();
            findHouseGuid();
        }
        if (houseCode.isEmpty()) {
            // No form matched, so the typed house and building are put back; structure was already
            // emptied for the fourth form.
            this->house = house;
            this->building = building;
        }
    }
    // Comes last because houseText is composed from the numbers the search settled on, and the
    // postal index from the house it found.
    lookupPostalCodeAndOktmo();
}
