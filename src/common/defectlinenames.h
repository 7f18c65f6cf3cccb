#pragma once
// How a plan's defect expense line, and the sheet line it stands for, are named: the
// element and the material of the sheet line's passport row and its defect. What another
// user deleted since (the passport row, its element or material, the defect) is marked as
// a drop-down marks a code it does not hold, so that the tab «Дефекты», the plan's print
// and the upgrade's notes name such a line alike and neither leaves it out.
#include <QString>

namespace DefectLineNames {

// The LEFT JOINs of a sheet line ISL to its defect D, its passport row ZC and that row's
// element C and material M.
QString joins();

// SQL texts of the names, over those joins: the element and the material (trimmed), and
// the defect (or "(дефект не указан)" for a sheet line without one).
QString element();
QString material();
QString defect();

// SQL text of the name of a sheet line: its element, `beforeMaterial` and the material
// (in lower case if `lowerMaterial`) where its passport row names one, `beforeDefect` and
// the defect.
QString lineName(const QString &beforeMaterial, const QString &beforeDefect, bool lowerMaterial);

// SQL text of the name of a stored expense line WPDE: `names` (made of the three above),
// or "(строка ведомости осмотра удалена)" where the sheet line it names is gone.
QString storedLineName(const QString &names);

} // namespace DefectLineNames
