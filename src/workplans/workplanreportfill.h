#pragma once
// Steps shared by the sheets of the work-plan print form: the rows of a query as a
// numbered item model, a model cell's text and a block appended when it exists.
#include "xmlreport.h"

#include <QString>

class QStandardItemModel;

namespace WorkPlanReportFill {

// Empties the model and gives it `modelColumns` columns; for each result row a model
// row: column 0 the running number ("1", "2", ...), columns 1 to `valueColumns` the
// texts of the first result columns (NULL gives ""). A failed statement is shown as
// "Ошибка" with the database's text; the rows read before stay, and it is counted
// (failedReads), so that a print made of such lists writes no file.
void fillNumbered(QStandardItemModel *model, const QString &statement, int valueColumns, int modelColumns);

// How many statements of fillNumbered have failed since the program started: a print
// compares the count before and after it is filled.
int failedReads();

// The text of a model cell.
QString cell(const QStandardItemModel *model, int row, int column);

// Selects the block and appends it when it exists; whether it existed.
bool appendBlock(XmlReport &report, const QString &blockName);

} // namespace WorkPlanReportFill
