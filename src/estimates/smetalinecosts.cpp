/*
 * Prices an estimate line in two steps that priced() chains: atIndex() settles the unit costs,
 * then sums() derives the totals from them. Amounts stay decimal texts, and each multiplication is
 * rounded by product() before its result is used further.
 */
#include "smetalinecosts.h"

#include "decimaltext.h"
#include "jobunitcosts.h"
#include "smetaamounts.h"

namespace SmetaLineCosts {

using SmetaAmounts::product;

UnitCosts atIndex(const DirectoryCosts &job, const QString &index, const UnitCosts &line)
{
    UnitCosts costs = line;
    if (!line.wagesTyped)
        costs.wages = product(JobUnitCosts::wages(job.workers, job.machineOperators), index);
    if (!line.machinesTyped)
        costs.machines = product(JobUnitCosts::machineOperation(job.machines, job.machineOperators), index);
    if (!line.materialsTyped)
        costs.materials = product(job.materials, index);
    // The two ways can differ by rounding: three costs of 0.04 at index 1.1 give 0.04 each and add
    // up to 0.12, while a direct cost of 0.12 gives 0.13.
    costs.direct = line.anyTyped() ? addNumbers(addNumbers(costs.wages, costs.machines), costs.materials)
                                   : product(job.direct, index);
    return costs;
}

Sums sums(const UnitCosts &costs, const QString &volume, const QString &overheadShare, const QString &profitShare)
{
    Sums result;
    result.overhead = product(costs.wages, overheadShare);
    result.profit = product(costs.wages, profitShare);
    result.unit = addNumbers(addNumbers(costs.direct, result.overhead), result.profit);
    // The volume multiplies the unit cost already rounded: 2.5 × 10.01 = 25.025 is kept as 25.03.
    result.full = product(volume, result.unit);
    return result;
}

Line priced(const DirectoryCosts &job, const QString &index, const UnitCosts &typed, const QString &volume,
            const QString &overheadShare, const QString &profitShare)
{
    Line line;
    line.costs = atIndex(job, index, typed);
    line.sums = sums(line.costs, volume, overheadShare, profitShare);
    return line;
}

} // namespace SmetaLineCosts
