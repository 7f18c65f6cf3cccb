/*
 * Builds SQL that tells a reference to a missing record from no reference at all; the house and
 * unit helpers both rest on shownName().
 */
#include "unlistedreference.h"

#include "appglobals.h"
#include "database.h"

#include <QCoreApplication>

namespace UnlistedReference {

QString text()
{
    return QCoreApplication::translate("UnlistedReference", "нет в списке");
}

QString shownName(const QString &name, const QString &reference, const QString &found)
{
    // Reference 7 with `found` NULL gives the mark. A NULL reference gives the joined name, itself
    // NULL after a failed LEFT JOIN.
    return QStringLiteral("CASE WHEN %2 IS NOT NULL AND %3 IS NULL THEN %4 ELSE %1 END")
        .arg(name, reference, found, sqlValue(text()));
}

QString shownHouseName(const QString &houseCode)
{
    return shownName(QStringLiteral("H.house_name"), houseCode, QStringLiteral("H.house_code"));
}

QString jobUnitQuery(const QString &jobKey)
{
    return QStringLiteral("SELECT %3 FROM %2zv_jobs ZJ LEFT JOIN %2zv_measures ZM ON ZM.measure_key = ZJ.measure_key "
                          "WHERE ZJ.job_key = %1")
        .arg(jobKey, tablePrefix,
             shownName(QStringLiteral("ZM.measure_name"), QStringLiteral("ZJ.measure_key"),
                       QStringLiteral("ZM.measure_key")));
}

} // namespace UnlistedReference
