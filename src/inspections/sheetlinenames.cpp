/*
 * Builds the element and material names by handing UnlistedReference::shownName three qualified
 * columns: the name, the key that refers to it and the key referred to. The aliases are fixed
 * here, "ISL" for the line functions, "ZC" for the row ones and "C" and "M" for the names, so a
 * statement built with these texts has to use the same aliases.
 */
#include "sheetlinenames.h"

#include "unlistedreference.h"

namespace SheetLineNames {

QString lineElement()
{
    return UnlistedReference::shownName(QStringLiteral("C.construction_name"),
                                        QStringLiteral("ISL.house_construction_key"),
                                        QStringLiteral("C.construction_key"));
}

QString lineMaterial()
{
    return UnlistedReference::shownName(QStringLiteral("M.material_name"), QStringLiteral("ISL.house_construction_key"),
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
