/*
 * Builds the SELECT texts for the address lists and runs none of them. An object list is put
 * together from the level's condition, the parent's and an optional filter; the house list has its
 * own date limit and sort keys. Codes enter the statements through sqlValue or sqlQuoted, not as
 * bare text.
 */
#include "fiaslistqueries.h"

#include "database.h"

#include <QDate>

namespace {

// Joining a NULL with || makes the whole text NULL, so an object without ShortName needs the CASE
// to stay visible.
const char *const shownName = "OffName || CASE WHEN ShortName IS NULL THEN '' ELSE ' ' || ShortName END, AOGUID";

QString levelCondition(FiasListQueries::Level level)
{
    switch (level) {
    case FiasListQueries::Region:
        return QStringLiteral("AOLevel = 1");
    case FiasListQueries::Area:
        return QStringLiteral("AOLevel = 3");
    case FiasListQueries::City:
        return QStringLiteral("AOLevel = 4");
    case FiasListQueries::Settlement:
        return QStringLiteral("AOLevel = 6");
    case FiasListQueries::Street:
        return QStringLiteral("AOLevel > 6");
    }
    return QString();
}

QString filterCondition(const QStringList *filter)
{
    // A missing or empty filter means no restriction, not an empty list.
    if (!filter || filter->isEmpty())
        return QString();
    QStringList quoted;
    for (const QString &code : *filter)
        quoted << sqlQuoted(code);
    return QStringLiteral(" AND AOGUID IN (%1) ").arg(quoted.join(QStringLiteral(", ")));
}

// The column's text padded on the left with zeros, so that numbers sort as numbers.
QString paddedColumn(const char *column)
{
    // Without the zeros "10" would sort before "9". A NULL counts as length 0 and becomes zeros
    // alone, so a house without a building comes before the same number with one.
    return QStringLiteral("substr('00000000000000000000000000000000000000000000000000', 0, 50 - "
                          "coalesce(length(%1), 0)) || COALESCE(%1, '')")
        .arg(QLatin1String(column));
}

} // namespace

namespace FiasListQueries {

QString objectList(Level level, const QString &parentCode, const QStringList *filter)
{
    const QString parent =
        level == Region ? QString() : QStringLiteral("PARENTGUID = %1 AND ").arg(sqlValue(parentCode));
    return QStringLiteral("SELECT %1 FROM Addrob WHERE %2%3 AND ActStatus = 1%4 ORDER BY OffName, ShortName")
        .arg(QLatin1String(shownName), parent, levelCondition(level), filterCondition(filter));
}

QString houseList(const QString &objectCode)
{
    // The date is written year first, so comparing it as text follows the calendar; a house whose
    // EndDate is today is still listed.
    return QStringLiteral(
               "SELECT COALESCE(HouseNum, '') || CASE EstStatus WHEN 5 THEN ' (Здание)' WHEN 1 THEN ' (Владение)' "
               "WHEN 3 THEN ' (Домовладение)' WHEN 4 THEN ' (Гараж)' ELSE '' END || CASE WHEN BuildNum IS NULL "
               "THEN '' ELSE ' корп.' || BuildNum END || CASE WHEN StrucNum IS NULL THEN '' ELSE ' стр.' || "
               "StrucNum END, HouseGUID FROM House WHERE AOGUID = %1 AND EndDate >= %2 ORDER BY %3, %4, %5, "
               "EstStatus")
        .arg(sqlValue(objectCode),
             sqlQuoted(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))), paddedColumn("HouseNum"),
             paddedColumn("BuildNum"), paddedColumn("StrucNum"));
}

} // namespace FiasListQueries
