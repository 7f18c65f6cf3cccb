/*
 * Prints one work plan by filling the blocks of a report template from SQL. printWorkPlan drives
 * it: the template is loaded, fillWorkPlanHeader reads the plan's head and writes the expense
 * sections of the main sheet, the job pages follow, and the file is saved only if no statement of
 * fillNumbered failed on the way. A section's data goes from a UNION ALL statement through
 * workPlanExpData into an item model whose last row is the total, and from its cells into the
 * placeholders. The columns of the statements and the cell numbers used here must therefore change
 * together.
 */
#include "workplanprint.h"

#include "appglobals.h"
#include "database.h"
#include "defectlinenames.h"
#include "planexpenses.h"
#include "printformfile.h"
#include "printformtable.h"
#include "programfolder.h"
#include "reportfiles.h"
#include "reportmessages.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "windowmessage.h"
#include "workplanjobsheets.h"
#include "workplanreportfill.h"
#include "workplanrows.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStandardItemModel>

using namespace WorkPlanReportFill;

namespace {

// fillWorkPlanHeader reads the columns by position: 0 the number with its date, 1 the date and
// number for the file name, 2 the house, 3 the comment, 4 the firm, 5 the tariff sum, 6 the
// inspection sheet. The LEFT JOINs keep the plan's row when a joined record is missing; with inner
// joins such a plan would be reported as deleted.
QString headStatement(const QString &planKey)
{
    // A plan whose house, management company or inspection sheet is gone is printed, what
    // is gone marked as the plans' list marks it.
    return QStringLiteral("SELECT ZvWP.plan_number || ' от ' || %2, cast(ZvWP.plan_date as text) || '_'|| "
                          "ZvWP.plan_number, %4, ZvWP.comment, %5, ZvWP.tariff_sum, "
                          "%6 FROM %3zv_work_plans ZvWP LEFT JOIN %3houses H ON "
                          "H.house_code = ZvWP.house_code LEFT JOIN %3firms F ON F.firm_code = ZvWP.firm_code "
                          "LEFT JOIN %3zv_inspection_sheets ZvIS ON ZvIS.sheet_key = ZvWP.sheet_key "
                          "WHERE ZvWP.plan_key = %1")
        .arg(sqlValue(planKey), sqlDateText(QStringLiteral("ZvWP.plan_date")), tablePrefix,
             UnlistedReference::shownHouseName(QStringLiteral("ZvWP.house_code")),
             UnlistedReference::shownName(QStringLiteral("F.firm_name"), QStringLiteral("ZvWP.firm_code"),
                                          QStringLiteral("F.firm_code")),
             UnlistedReference::shownName(QStringLiteral("ZvIS.sheet_number || ' от ' || ")
                                              + sqlDateText(QStringLiteral("ZvIS.sheet_date")),
                                          QStringLiteral("ZvWP.sheet_key"), QStringLiteral("ZvIS.sheet_key")));
}

// Every stored line of a kind is printed and counted, as its tab lists it: one whose
// expenditure item, call reason, sheet line, defect, element or material another user
// deleted is named as the tab names it, so that the lines add up to the totals.
QString expenditureName(const QString &lineAlias)
{
    // The statement that uses this name has to join the expenditures under the alias E, as
    // constStatement and manageStatement do.
    return UnlistedReference::shownName(QStringLiteral("E.expenditure_name"),
                                        lineAlias + QStringLiteral(".expenditure_code"),
                                        QStringLiteral("E.expenditure_code"));
}

// The sixth column ranks the rows, 1 for a line and 2 for the total, so that ORDER BY 6, 1 puts
// the total last whatever the names are. The total is an aggregate without GROUP BY and gives one
// row even for a plan with no lines; fillExpenseSection relies on that. UNION ALL keeps two
// identical lines as two rows, as the total counts both.
QString constStatement(const QString &key)
{
    // The placeholders are replaced in a single arg call, so a percent sign inside an inserted
    // text is not taken for another placeholder.
    return QStringLiteral("SELECT %3, %4, WPCE.tariff_sum, WPCE.total_sum, "
                          "WPCE.calc_monthes, 1 FROM %2zv_work_plan_const_exps WPCE LEFT JOIN %2zv_call_reasons CR "
                          "ON CR.reason_key = WPCE.call_reason LEFT JOIN %2expenditures E ON E.expenditure_code = "
                          "WPCE.expenditure_code WHERE WPCE.plan_key = %1 UNION ALL SELECT NULL, NULL, sum(tariff_sum), "
                          "sum(total_sum), NULL, 2 FROM %2zv_work_plan_const_exps WHERE plan_key = %1 ORDER BY 6, 1")
        .arg(key, tablePrefix, expenditureName(QStringLiteral("WPCE")),
             UnlistedReference::shownName(QStringLiteral("CR.reason_name"), QStringLiteral("WPCE.call_reason"),
                                          QStringLiteral("CR.reason_key")));
}

// Three selects are joined: the costed defect lines of the plan, the defects of its inspection
// sheet without a costed line, and the total. The first two share rank 1, so they are sorted
// together by name and then by comment. An uncosted defect has NULL sums and adds nothing to the
// total: costed lines of 100 and 50 and one uncosted defect give three lines and a total of 150.
QString defectStatement(const QString &key)
{
    // The defects of the plan's sheet follow the costed lines; an element, a material
    // and a defect are joined by ", " and ": " when costed and by " - " when not.
    using namespace DefectLineNames;
    const QString costed = storedLineName(lineName(QStringLiteral(", "), QStringLiteral(": "), true));
    const QString uncosted = lineName(QStringLiteral(" - "), QStringLiteral(" - "), false);
    // The NOT IN subquery leaves out a NULL sheet_line_key, because with a NULL in its list NOT IN
    // is never true and the uncosted defects would vanish. A plan whose sheet_key is NULL gets no
    // uncosted defects, since the comparison with NULL does not hold.
    return PlanExpenses::fillStatement(
        QStringLiteral("SELECT %4, WPDE.comment, WPDE.tariff_sum, WPDE.total_sum, WPDE.calc_monthes, 1 "
                       "FROM %2zv_work_plan_defect_exps WPDE LEFT JOIN %2zv_inspection_sheet_lines ISL ON "
                       "ISL.sheet_line_key = WPDE.sheet_line_key %3 WHERE WPDE.plan_key = %1 "
                       "UNION ALL SELECT %5, NULL, NULL, NULL, NULL, 1 FROM %2zv_inspection_sheet_lines ISL %3 "
                       "WHERE ISL.sheet_key = (SELECT sheet_key FROM %2zv_work_plans WHERE plan_key = %1) "
                       "AND ISL.defect_key IS NOT NULL "
                       "AND ISL.sheet_line_key NOT IN (SELECT sheet_line_key FROM %2zv_work_plan_defect_exps "
                       "WHERE plan_key = %1 AND sheet_line_key IS NOT NULL) "
                       "UNION ALL SELECT NULL, NULL, sum(WPDE.tariff_sum), sum(WPDE.total_sum), NULL, 2 "
                       "FROM %2zv_work_plan_defect_exps WPDE WHERE WPDE.plan_key = %1 ORDER BY 6, 1, 2"),
        {key, tablePrefix, joins(), costed, uncosted});
}

// Built like constStatement, with the percent in the second column where that one has the call
// reason. The total row leaves it NULL, as percents are not added up.
QString manageStatement(const QString &key)
{
    return QStringLiteral("SELECT %3, WPME.percent, WPME.tariff_sum, WPME.total_sum, "
                          "WPME.calc_monthes, 1 FROM %2zv_work_plan_manage_exps WPME LEFT JOIN %2expenditures E ON "
                          "E.expenditure_code = WPME.expenditure_code WHERE WPME.plan_key = %1 UNION ALL SELECT NULL, "
                          "NULL, sum(tariff_sum), sum(total_sum), NULL, 2 FROM %2zv_work_plan_manage_exps "
                          "WHERE plan_key = %1 ORDER BY 6, 1")
        .arg(key, tablePrefix, expenditureName(QStringLiteral("WPME")));
}

// Names, defects and comments wrap in their cells: their rows grow to hold them.
const int FittedText = XmlReport::ReplaceText | XmlReport::ReplaceFitHeight;

// The placeholders of a section's line that only its own kind has.
void fillKindColumns(XmlReport &report, const QStandardItemModel *lines, int row, const QString &kind)
{
    // A model column is the statement's column plus one, because column 0 holds the running
    // number: the call reason has index 1 in the statement and is cell 2 here.
    if (kind == QLatin1String("CONST")) {
        report.replaceInBlock(QStringLiteral("#call_reason#"), cell(lines, row, 2), FittedText);
    } else if (kind == QLatin1String("DEFECT")) {
        // The same cell also goes to #Name# in fillExpenseSection, so a block may carry either
        // placeholder.
        report.replaceInBlock(QStringLiteral("#defect#"), cell(lines, row, 1), FittedText);
        report.replaceInBlock(QStringLiteral("#comment#"), cell(lines, row, 2), FittedText);
    } else if (kind == QLatin1String("MANAGE")) {
        report.replaceInBlock(QStringLiteral("#percent#"), cell(lines, row, 2), XmlReport::ReplaceNumber);
    }
}

void fillExpenseSection(XmlReport &report, QStandardItemModel *lines, const QString &planKey, const QString &kind,
                        bool pageBreaks)
{
    workPlanExpData(lines, planKey, kind);
    // A single row is the total of a kind without lines, and no row at all means a statement that
    // failed at once. In both cases the section is left out together with its headers;
    // printWorkPlan still notices the failure by the count of failed reads.
    if (lines->rowCount() <= 1)
        return;
    PrintFormTable table(report, QStringLiteral("#BLOCK#%1_HEADER_2#").arg(kind), pageBreaks);
    table.beginHeader();
    appendBlock(report, QStringLiteral("#BLOCK#%1_HEADER#").arg(kind));
    // The count leaves out the total row. With three lines the model has four rows: three are
    // details, and the total, at row 3, is written by the SUM block below.
    table.appendDetails(QStringLiteral("#BLOCK#DETAIL_%1#").arg(kind), lines->rowCount() - 1, [&](int row) {
        report.replaceInBlock(QStringLiteral("#n#"), cell(lines, row, 0), XmlReport::ReplaceText);
        report.replaceInBlock(QStringLiteral("#Name#"), cell(lines, row, 1), FittedText);
        report.replaceInBlock(QStringLiteral("#tariff_sum#"), cell(lines, row, 3), XmlReport::ReplaceNumber);
        report.replaceInBlock(QStringLiteral("#total_sum#"), cell(lines, row, 4), XmlReport::ReplaceNumber);
        report.replaceInBlock(QStringLiteral("#calc_monthes#"), cell(lines, row, 5), XmlReport::ReplaceNumber);
        fillKindColumns(report, lines, row, kind);
    });
    // A template without this block gets no total line, and the page check is skipped with it.
    if (appendBlock(report, QStringLiteral("#BLOCK#SUM_%1#").arg(kind))) {
        const int total = lines->rowCount() - 1;
        report.replaceInBlock(QStringLiteral("#tariff_sum#"), cell(lines, total, 3), XmlReport::ReplaceNumber);
        report.replaceInBlock(QStringLiteral("#total_sum#"), cell(lines, total, 4), XmlReport::ReplaceNumber);
        table.checkPage();
    }
}

} // namespace

const QStringList &workPlanExpenseKinds()
{
    return WorkPlanRows::expenseKinds();
}

void workPlanExpData(QStandardItemModel *model, const QString &planKey, const QString &kind)
{
    if (!model)
        return;
    const QString key = sqlValue(planKey);
    QString statement;
    if (kind == QLatin1String("CONST"))
        statement = constStatement(key);
    else if (kind == QLatin1String("DEFECT"))
        statement = defectStatement(key);
    else if (kind == QLatin1String("MANAGE"))
        statement = manageStatement(key);
    // Five values are copied, so the rank in the statement's sixth column serves the sorting only
    // and does not reach the model.
    fillNumbered(model, statement, 5, 7);
}

// The report must already hold the template, and fileNamePart must not be null: it is written once
// the head is read, before any block is appended.
bool fillWorkPlanHeader(XmlReport report, const QString &planKey, QString *fileNamePart, bool pageBreaks)
{
    // The plan's head is read first: a plan that cannot be read, or that another user
    // deleted, is told and nothing of it is filled.
    QSqlQuery head(mainDatabase);
    if (!head.exec(headStatement(planKey))) {
        errorMessage(nullptr, head);
        return false;
    }
    if (!head.next()) {
        showPrintedRecordGone(nullptr, QCoreApplication::translate("WorkPlanPrint", "План работ"),
                              DocumentGender::Masculine);
        return false;
    }
    const auto value = [&](int column) { return variantText(head.value(column)); };
    const QString sheetText = value(6);
    *fileNamePart = value(1);
    if (appendBlock(report, QStringLiteral("#BLOCK#REPORT_HEADER_1#"))) {
        report.replaceInBlock(QStringLiteral("#df_number#"), value(0), XmlReport::ReplaceText);
        report.replaceInBlock(QStringLiteral("#HouseName#"), value(2), XmlReport::ReplaceText);
        report.replaceInBlock(QStringLiteral("#comment#"), value(3), XmlReport::ReplaceText);
        report.replaceInBlock(QStringLiteral("#firm_name#"), value(4), XmlReport::ReplaceText);
        report.replaceInBlock(QStringLiteral("#tariff_sum#"), value(5), XmlReport::ReplaceNumber);
    }
    // The text is tested first, so that a plan without a sheet does not get the block with its
    // placeholder unfilled.
    if (!sheetText.isEmpty() && appendBlock(report, QStringLiteral("#BLOCK#REPORT_HEADER_2#"))) {
        // A sheet that is gone has no number: the mark stands in the place of "№…".
        const bool sheetGone = sheetText == UnlistedReference::text();
        report.replaceInBlock(sheetGone ? QStringLiteral("№#sheet_number#") : QStringLiteral("#sheet_number#"),
                              sheetText, XmlReport::ReplaceText);
    }

    // One model serves the kinds in turn; it is cleared before each fill, so no row of one section
    // shows in the next.
    QStandardItemModel lines;
    for (const QString &kind : workPlanExpenseKinds())
        fillExpenseSection(report, &lines, planKey, kind, pageBreaks);

    appendBlock(report, QStringLiteral("#BLOCK#REPORT_FOOTER#"));
    // Comes after the last append, because the counts passed are those at the moment of the call.
    report.setTableSize(report.rowCount(), report.columnCount(), false);
    return true;
}

QString printWorkPlan(const QString &planKey, bool pageBreaks)
{
    // No plan chosen: nothing to print.
    if (planKey.isEmpty()) {
        WindowMessage::critical(nullptr, QCoreApplication::translate("WorkPlanPrint", "Ошибка"),
                                QCoreApplication::translate("WorkPlanPrint", "Не выбран план работ"), QMessageBox::Ok);
        return QString();
    }
    XmlReport report;
    if (!loadPrintTemplate(report, QStringLiteral("WP.xml")))
        return QString();
    // A plan that cannot be read, or one of whose lists cannot, is not printed: no file is
    // written in its place.
    const int failedBefore = failedReads();
    QString fileNamePart;
    if (!fillWorkPlanHeader(report, planKey, &fileNamePart, pageBreaks))
        return QString();
    for (const QString &kind : workPlanExpenseKinds())
        fillWorkPlanJobPages(report, kind, planKey, pageBreaks);
    // The count is not set back between prints, so only the difference tells: if it stood at 2
    // before and one list failed, it is 3 here and nothing is saved. The check stands after the
    // job pages so that a list failing there through fillNumbered counts too.
    if (failedReads() != failedBefore)
        return QString();
    // Makes the main sheet the current one for saving, whichever sheet the job pages left
    // selected.
    report.setCurrentSheet(QStringLiteral("WP"));

    return savePrintReport(report, QStringLiteral("Plan_"), fileNamePart);
}
