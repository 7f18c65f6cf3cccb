#pragma once
// How the lines of an inspection sheet, and the passport rows of its house that have no
// line in it, name their element and material: what another user deleted since (the
// passport row, its element or material) marked as a drop-down marks a code it does not
// hold, so that the sheet's tab «Состав» and its print name such a line alike and neither
// leaves it out.
#include <QString>

namespace SheetLineNames {

// SQL texts over a sheet line ISL joined to its passport row ZC, that row's element C and
// material M (LEFT JOINs): the element and the material of the line. A line whose passport
// row is gone is marked in both; else what the row names and the join does not find, never
// what the row leaves empty.
QString lineElement();
QString lineMaterial();

// The key a line names through its passport row's `rowColumn` ("ZC.material_key"): the
// passport row's own key where that row is gone, so that the name is marked then.
QString lineRowReference(const QString &rowColumn);

// The same of a passport row ZC that has no line, joined to C and M.
QString rowElement();
QString rowMaterial();

} // namespace SheetLineNames
