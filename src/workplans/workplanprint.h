#pragma once
// The print form of a work plan: the template "WP.xml" filled with the head of the plan,
// its constant, defect and management expenses (main sheet "WP") and the jobs of each
// kind of expense (the job sheets, see workplanjobsheets.h), written into "Reports".
#include "xmlreport.h"

#include <QString>

class QStandardItemModel;

// "CONST", "DEFECT", "MANAGE", in the order of the sections and the job sheets.
const QStringList &workPlanExpenseKinds();

// Writes the report of the plan and returns the file's path; an empty text (after a
// message), and no file written, when no plan is given, the template cannot be loaded, the
// plan cannot be read or another user deleted it (told as such), a list of it cannot be
// read, or the file cannot be written.
QString printWorkPlan(const QString &planKey, bool pageBreaks);

// Fills the main sheet; fileNamePart receives the plan's date and number
// ("2026-12-05_7"). False, after a message and with nothing filled, when the plan's head
// cannot be read or the plan is not found.
bool fillWorkPlanHeader(XmlReport report, const QString &planKey, QString *fileNamePart, bool pageBreaks);

// The lines of one kind of expense: a running number, the five texts of the section
// and an empty column; the last row is the kind's total row (a model of one row means
// the kind has no lines). Nothing happens for a null model.
void workPlanExpData(QStandardItemModel *model, const QString &planKey, const QString &kind);
