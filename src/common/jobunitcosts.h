#pragma once
// The unit costs of a job of the jobs directory as the documents take them over (the
// lines of estimates and of work plans): the wages with the machine operators' wages
// added, the operation of machines with those wages taken off. The directory keeps
// the machine operators' wages within the operation of machines.
//
// A part the directory leaves empty (a job without machines, a "-" of an imported
// document) is no cost of that kind: it counts as 0 in the sum or the difference,
// which the database would make empty (NULL) instead. Only when both parts are empty
// is the result empty too. The stored columns themselves stay as they are.
#include <QString>

namespace JobUnitCosts {

// Workers' wages + machine operators' wages.
QString wages(const QString &workers, const QString &machineOperators);
// Operation of machines - machine operators' wages.
QString machineOperation(const QString &machines, const QString &machineOperators);

} // namespace JobUnitCosts
