#pragma once
// Steps shared by the sheets of the work-plan print form: the rows of a query as a
// numbered item model, and the detail blocks of a model's rows written with page
// breaks and a repeated column header.
#include "xmlreport.h"

#include <QString>

#include <functional>

class QStandardItemModel;

namespace WorkPlanReportFill {

// Empties the model and gives it `modelColumns` columns; for each result row a model
// row: column 0 the running number ("1", "2", ...), columns 1 to `valueColumns` the
// texts of the first result columns (NULL gives ""). A failed statement is shown as
// "Ошибка" with the database's text; the rows read before stay.
void fillNumbered(QStandardItemModel *model, const QString &statement, int valueColumns, int modelColumns);

// The text of a model cell.
QString cell(const QStandardItemModel *model, int row, int column);

// Appends the detail block once per model row except the last (the total row), fills
// each copy through `fillRow`, and with `pageBreaks` starts a new page in front of a
// copy that does not fit, with the continuation block at its top. Nothing happens when
// the detail block is missing.
void appendDetails(XmlReport &report, const QStandardItemModel *model, const QString &detailBlock,
                   const QString &continuationBlock, bool pageBreaks,
                   const std::function<void(XmlReport &, int)> &fillRow);

// Selects the block and appends it when it exists; whether it existed.
bool appendBlock(XmlReport &report, const QString &blockName);

} // namespace WorkPlanReportFill
