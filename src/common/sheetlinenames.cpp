/*
 * Builds the SQL text that names an element or a material: each of the four name builders hands
 * UnlistedReference::shownName the name column, the key referred to and the key the join found,
 * and the two for a sheet line take the key referred to from lineRowReference.
 */
#include "sheetlinenames.h"

#include "unlistedreference.h"

namespace SheetLineNames {

// A LEFT JOIN without a match leaves ZC's own key NULL, which tells a missing row from one whose
// rowColumn is empty.
QString lineRowReference(const QString &rowColumn)
{
    return QStringLiteral("CASE WHEN ZC.house_construction_key IS NULL THEN ISL.house_construction_key ELSE %1 END")
        .arg(rowColumn);
}

QString lineElement()
{
    return UnlistedReference::shownName(QStringLiteral("C.construction_name"),
                                        lineRowReference(QStringLiteral("ZC.construction_key")),
                                        QStringLiteral("C.construction_key"));
}

QString lineMaterial()
{
    return UnlistedReference::shownName(QStringLiteral("M.material_name"),
                                        lineRowReference(QStringLiteral("ZC.material_key")),
                                        QStringLiteral("M.material_key"));
}

QString rowElement()
{
    return UnlistedReference::shownName(QStringLiteral("C.construction_name"), QStringLiteral("ZC.construction_key"),
                                        QStringLiteral("C.construction_key"));
}

QString rowMaterial()
{
    return UnlistedReference::shownName(QStringLiteral("M.material_name"), QStringLiteral("ZC.material_key"),
                                        QStringLiteral("M.material_key"));
}

} // namespace SheetLineNames
