#include "unlistedreference.h"

#include "database.h"

#include <QCoreApplication>

namespace UnlistedReference {

QString text()
{
    return QCoreApplication::translate("UnlistedReference", "нет в списке");
}

QString shownName(const QString &name, const QString &reference, const QString &found)
{
    return QStringLiteral("CASE WHEN %2 IS NOT NULL AND %3 IS NULL THEN %4 ELSE %1 END")
        .arg(name, reference, found, sqlValue(text()));
}

QString shownHouseName(const QString &houseCode)
{
    return shownName(QStringLiteral("H.house_name"), houseCode, QStringLiteral("H.house_code"));
}

} // namespace UnlistedReference
