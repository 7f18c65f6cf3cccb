#pragma once
// A row of a list that names a record another user deleted since (a passport row, an
// element, a material, a defect, a unit, an expenditure item …) is shown all the same: what
// is gone is marked as a drop-down marks a code it does not hold, so that the user sees the
// row, can mend it or delete it, and the sums count it.
#include <QString>

namespace UnlistedReference {

// The mark: "нет в списке".
QString text();

// The SQL expression that shows the name `name` of a record joined by `found` (its key
// column in the join), and the mark where the row names a record (`reference` is not
// NULL) that the join did not find.
QString shownName(const QString &name, const QString &reference, const QString &found);

// shownName of a house joined as "H" (LEFT JOIN houses H) to a row whose house column is
// `houseCode` ("ZVO.house_code").
QString shownHouseName(const QString &houseCode);

// The SELECT of the name of the unit of the job whose key is the SQL literal `jobKey`:
// the mark where the job names a unit that is gone, nothing where it names none.
QString jobUnitQuery(const QString &jobKey);

} // namespace UnlistedReference
