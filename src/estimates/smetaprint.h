#pragma once
// The print form of an estimate: the template "SM.xml" filled with the estimate's head,
// its lines in the order of their job numbers and the totals, saved under "Reports".
//
// Blocks of the template (each optional): "#BLOCK#REPORT_HEADER#" (#df_number#,
// #HouseName#, #comment#), "#BLOCK#PAGE_HEADER#", "#BLOCK#DETAIL#" once per line (#n#,
// #df_job_number#, #df_job_name#, #df_measure#, #df_work_volume#, #df_unit_sum#,
// #df_direct_exp_sum#, #df_overhead_sum#, #df_profit_sum#, #df_full_sum#),
// "#BLOCK#PAGE_HEADER_2#" at every page break between lines, "#BLOCK#SUM#" (#n#
// empty and the four sums), "#BLOCK#REPORT_FOOTER#". Amounts go into Number cells.
#include <QString>

class QStandardItemModel;

// Clears the model and fills it with ten columns: the running number, job number, job
// name, unit, volume, cost per unit, direct expenses, overhead, profit and full cost of
// each line (in job-number order), then one totals row (columns 1 to 5 empty, 6 to 9
// the totals). A line's direct expenses, overhead and profit are those of its volume,
// adding up to its full cost (see smetatotals.h); its cost per unit stays per unit. The
// totals are the sums of the lines' figures; empty for an estimate without lines.
// Amounts keep the database's "." form. A line whose job is gone from the directory is
// printed after the others, its name saying so with the job's key. A failed query is shown
// and leaves the model without rows (false).
bool smetaPrintData(QStandardItemModel *model, QString smetaKey);

// Fills the template for the estimate and saves the report as "Smeta_<date>_<number>.xml"
// in the program's folder "Reports"; page breaks between lines when `pageBreaks`. The
// file's name, or an empty text after a message (template not found, the estimate or its
// lines not read, the estimate deleted by another user, folder or file not written).
QString printSmeta(QString smetaKey, bool pageBreaks);
