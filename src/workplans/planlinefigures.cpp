/*
 * Computes a job's figures on decimal text. Costs are gathered by element type, settled per kind,
 * then joined with labour into the sum. An empty string means "no figure" and is kept distinct
 * from zero.
 */
#include "planlinefigures.h"

#include "decimaltext.h"

namespace PlanLineFigures {

const QString materialType = QStringLiteral("1050");
const QString machineType = QStringLiteral("1051");

namespace {

// a x b, rounded to `decimals` places (an empty or zero factor gives zero).
QString product(const QString &a, const QString &b, int decimals)
{
    return roundNumber(multiplyNumbers(a, b, 8), decimals);
}

} // namespace

void ResourceCosts::add(const QString &type, const QString &cost)
{
    sums[type] = addNumbers(sums.value(type), cost);
}

QString ResourceCosts::of(const QString &type) const
{
    const auto found = sums.constFind(type);
    return found == sums.cend() ? QString() : roundNumber(*found, 4);
}

// Materials are tried first and win if both kinds fit. With known materials of 100, a gone cost of
// 50 and stored materials of 150, the answer is materials.
QString goneKind(const ResourceCosts &known, const QString &goneCost, const QString &storedMachines,
                 const QString &storedMaterials)
{
    if (goneCost.isEmpty())
        return QString();
    for (const QString &type : {materialType, machineType}) {
        const QString stored = type == materialType ? storedMaterials : storedMachines;
        if (!stored.isEmpty() && sameFigure(roundNumber(addNumbers(known.of(type), goneCost), 4), stored))
            return type;
    }
    return QString();
}

// Resources outrank a typed figure, which outranks the unit cost. A figure typed as empty yields
// none and does not fall back to the unit cost.
QString costForVolume(const Cost &cost, const QString &volume)
{
    if (!cost.resources.isEmpty())
        return roundNumber(cost.resources, 4);
    if (cost.typed)
        return cost.typedFigure.isEmpty() ? QString() : roundNumber(cost.typedFigure, 4);
    return cost.unit.isEmpty() ? QString() : product(cost.unit, volume, 4);
}

QString unitCostAtIndex(const QString &unitCost, const QString &priceIndex)
{
    return unitCost.isEmpty() ? unitCost : roundNumber(multiplyNumbers(unitCost, priceIndex, 4), 2);
}

QString labour(const QString &pay, const QString &insurance, const QString &other, const QString &time)
{
    return product(addNumbers(addNumbers(insurance, other), pay), time, 4);
}

// Labour 10, machines 20.5 and materials 30 over 2 works give 121.
QString sum(const QString &labour, const QString &machines, const QString &materials, const QString &works)
{
    return roundNumber(product(addNumbers(labour, addNumbers(machines, materials)), works, 4), 2);
}

} // namespace PlanLineFigures
