#pragma once
// What belongs to a work plan in the tables of its expenses: the three expense kinds
// and the statements that remove a plan's expense lines with their jobs, the jobs'
// resources and the lines' links to work orders.
#include <QString>
#include <QStringList>

namespace WorkPlanRows {

// "CONST", "DEFECT", "MANAGE": the expense kinds in the order in which every part of
// the plan walks through them. Lower-cased they name the expense tables
// ("zv_work_plan_const_exps") and the line-key columns ("plan_const_line_key").
const QStringList &expenseKinds();

// "zv_work_plan_<kind>_exps" and "plan_<kind>_line_key" of a kind in either case.
QString expenseTable(const QString &kind);
QString lineKeyColumn(const QString &kind);

// The DELETE statements, in the order to run them, that remove the resources of the
// plan's jobs, the jobs (those of the plan and those of its expense lines), the links of
// the plan's expense lines to work orders and the lines. The plan's own row is not among
// them.
QStringList childDeletions(const QString &planKey);

} // namespace WorkPlanRows
