#include "workplanjobsheets.h"

#include "appglobals.h"
#include "database.h"
#include "printformtable.h"
#include "unlistedreference.h"
#include "workplanreportfill.h"
#include "workplanrows.h"

#include <QStandardItemModel>

using namespace WorkPlanReportFill;

namespace {

const int jobColumns = 12;
const int firstTotalColumn = 8;

QString placeholder(int column)
{
    return QStringLiteral("#df_%1#").arg(column);
}

} // namespace

void workPlanJobsData(QStandardItemModel *model, const QString &planKey, const QString &kind)
{
    if (!model)
        return;
    // The jobs in the order they were entered, the total row last. A job another user
    // deleted from the directory is printed and counted, named as the plan's jobs tab
    // names it, as its line's cost counts it.
    const QString rows = QStringLiteral("FROM %1ZV_Work_Plans_Lines PL LEFT JOIN %1zv_jobs ZVJ ON ZVJ.job_key = "
                                        "PL.job_key WHERE PL.Plan_key = %2 AND PL.%3 IS NOT NULL")
                             .arg(tablePrefix, sqlValue(planKey), WorkPlanRows::lineKeyColumn(kind));
    const QString statement =
        QStringLiteral("SELECT %2, PL.number_of_works, PL.volume, PL.temp_by, PL.norm, PL.norm_by, "
                       "PL.price, PL.insurance, PL.other, PL.sum_by_volume, PL.cost_materials, PL.sum_full, 1, PL.line_key %1 "
                       "UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, sum(PL.insurance), sum(PL.other), "
                       "sum(PL.sum_by_volume), sum(PL.cost_materials), sum(PL.sum_full), 2, NULL %1 order by 13, 14")
            .arg(rows, UnlistedReference::shownName(QStringLiteral("ZVJ.job_name_full"), QStringLiteral("PL.job_key"),
                                                    QStringLiteral("ZVJ.job_key")));
    // Each figure prints as the job's sum is made of it (the pay, charges, machines and
    // materials with their four places, the sum in kopecks): a row adds up from what it
    // prints, and the totals are the exact sums of the printed lines.
    fillNumbered(model, statement, jobColumns, jobColumns + 1);
}

void fillWorkPlanJobPages(XmlReport report, const QString &kind, const QString &planKey, bool pageBreaks)
{
    QStandardItemModel jobs;
    workPlanJobsData(&jobs, planKey, kind);
    const QString sheet = QStringLiteral("Job_%1").arg(kind.toLower());
    // A kind without jobs has no sheet: its page would hold a title alone.
    if (jobs.rowCount() <= 1) {
        report.removeCurrentSheet(sheet);
        return;
    }
    report.setCurrentSheet(sheet);
    appendBlock(report, QStringLiteral("#BLOCK#PAGE_%1_HEADER#").arg(kind));
    if (jobs.rowCount() > 1) {
        PrintFormTable table(report, QStringLiteral("#BLOCK#PAGE_%1_HEADER_2#").arg(kind), pageBreaks);
        table.beginHeader();
        appendBlock(report, QStringLiteral("#BLOCK#PAGE_%1_HEADER_1#").arg(kind));
        table.appendDetails(QStringLiteral("#BLOCK#PAGE_%1_DETAIL#").arg(kind), jobs.rowCount() - 1, [&](int row) {
            report.replaceInBlock(QStringLiteral("#n#"), cell(&jobs, row, 0), XmlReport::ReplaceText);
            // The job's name wraps: its row grows to hold it.
            report.replaceInBlock(QStringLiteral("#df_1#"), cell(&jobs, row, 1),
                                  XmlReport::ReplaceText | XmlReport::ReplaceFitHeight);
            for (int column = 2; column <= jobColumns; ++column)
                report.replaceInBlock(placeholder(column), cell(&jobs, row, column), XmlReport::ReplaceNumber);
        });
        if (appendBlock(report, QStringLiteral("#BLOCK#PAGE_%1_SUM#").arg(kind))) {
            const int total = jobs.rowCount() - 1;
            for (int column = firstTotalColumn; column <= jobColumns; ++column)
                report.replaceInBlock(placeholder(column), cell(&jobs, total, column), XmlReport::ReplaceNumber);
            table.checkPage();
        }
    }
    report.setTableSize(report.rowCount(), report.columnCount(), false);
}
