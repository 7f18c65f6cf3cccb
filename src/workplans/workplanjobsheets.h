#pragma once
// The job sheets of the work-plan print form: one worksheet "Job_<kind>" per kind of
// expense with every job of the plan's expense lines of that kind and their totals.
#include "xmlreport.h"

#include <QString>

class QStandardItemModel;

// Fills the sheet of the kind ("CONST", "DEFECT" or "MANAGE"); a missing sheet gets
// nothing, and the sheet of a kind without jobs is taken out of the workbook.
void fillWorkPlanJobPages(XmlReport report, const QString &kind, const QString &planKey, bool pageBreaks);

// The jobs of the kind: a running number and the twelve texts of a job; the last row is
// the total row. Nothing happens for a null model.
void workPlanJobsData(QStandardItemModel *model, const QString &planKey, const QString &kind);
