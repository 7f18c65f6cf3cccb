/*
 * Builds SQL fragments that name a sheet line by its element, material and defect; nothing is
 * executed here. The caller's query must supply the alias ISL and include joins(), whose aliases
 * the name expressions read. lineName combines the three names, and storedLineName wraps such an
 * expression for lines whose sheet line may be gone.
 */
#include "defectlinenames.h"

#include "appglobals.h"
#include "database.h"
#include "sheetlinenames.h"
#include "unlistedreference.h"

#include <QCoreApplication>

namespace DefectLineNames {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DefectLineNames", text);
}

} // namespace

QString joins()
{
    // LEFT joins keep a sheet line whose passport row or defect has no match. ZC must come before
    // C and M, whose conditions read it.
    return QStringLiteral("LEFT JOIN %1zv_defects D ON D.defect_key = ISL.defect_key "
                          "LEFT JOIN %1zv_house_constructions ZC ON ZC.house_construction_key = "
                          "ISL.house_construction_key "
                          "LEFT JOIN %1zv_constructions C ON C.construction_key = ZC.construction_key "
                          "LEFT JOIN %1zv_materials M ON M.material_key = ZC.material_key ")
        .arg(tablePrefix);
}

QString element()
{
    return UnlistedReference::shownName(QStringLiteral("trim(C.construction_name)"),
                                        SheetLineNames::lineRowReference(QStringLiteral("ZC.construction_key")),
                                        QStringLiteral("C.construction_key"));
}

QString material()
{
    return UnlistedReference::shownName(QStringLiteral("trim(M.material_name)"),
                                        SheetLineNames::lineRowReference(QStringLiteral("ZC.material_key")),
                                        QStringLiteral("M.material_key"));
}

QString defect()
{
    return QStringLiteral("COALESCE(%1, %2)")
        .arg(UnlistedReference::shownName(QStringLiteral("D.defect_name"), QStringLiteral("ISL.defect_key"),
                                          QStringLiteral("D.defect_key")),
             sqlValue(tr("(дефект не указан)")));
}

QString lineName(const QString &beforeMaterial, const QString &beforeDefect, bool lowerMaterial)
{
    const QString shownMaterial = lowerMaterial ? QStringLiteral("lower(%1)").arg(material()) : material();
    // The prefix is joined to the material inside COALESCE: a NULL material makes the whole pair
    // NULL, so `beforeMaterial` disappears with it.
    return QStringLiteral("COALESCE(%1, '') || COALESCE(%2 || %3, '') || %4 || %5")
        .arg(element(), sqlValue(beforeMaterial), shownMaterial, sqlValue(beforeDefect), defect());
}

QString storedLineName(const QString &names)
{
    // The test works only if the query reaches ISL by an outer join, which leaves its key NULL
    // when no row matches.
    return QStringLiteral("CASE WHEN ISL.sheet_line_key IS NULL THEN %1 ELSE %2 END")
        .arg(sqlValue(tr("(строка ведомости осмотра удалена)")), names);
}

} // namespace DefectLineNames
