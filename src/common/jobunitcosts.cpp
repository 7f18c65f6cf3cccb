/*
 * Adds or subtracts two costs held as decimal text, with a lone empty part replaced by 0
 * beforehand.
 */
#include "jobunitcosts.h"

#include "decimaltext.h"

namespace JobUnitCosts {

namespace {

QString orZero(const QString &part)
{
    return part.isEmpty() ? QStringLiteral("0") : part;
}

} // namespace

QString wages(const QString &workers, const QString &machineOperators)
{
    if (workers.isEmpty() && machineOperators.isEmpty())
        return QString();
    return addNumbers(orZero(workers), orZero(machineOperators));
}

QString machineOperation(const QString &machines, const QString &machineOperators)
{
    if (machines.isEmpty() && machineOperators.isEmpty())
        return QString();
    // Machines 12 and operators 5 give 7; with machines empty, 0 - 5 falls below zero.
    return subtractNumbers(orZero(machines), orZero(machineOperators));
}

} // namespace JobUnitCosts
