#include "workorderprint.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "printformfile.h"
#include "printformtable.h"
#include "printformtotals.h"
#include "sqltextbuilders.h"
#include "xmlreport.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WorkOrderPrint", text);
}

const char *const workOrderBlockNames[] = {"JOBS", "MATERIALS"};
const int listColumns[] = {12, 8};
// Model columns printed as texts (running number and names); the others are numbers.
const int textColumns[] = {2, 3};
// The first column of a list's amounts that its total row sums up.
const int firstTotalColumn = 7;
// Columns of the jobs list: a job's sum for the volume and cost of materials make its sum.
const int sumByVolumeColumn = 9;
const int costMaterialsColumn = 10;
const int sumFullColumn = 11;
// The query column of a row's job key, in either list.
const int jobKeyColumn[] = {12, 7};

const QString InWorkStatus = QStringLiteral("30024");
const int TextFlags = XmlReport::ReplaceText | XmlReport::ReplaceFitHeight;

QString blockName(const QString &name)
{
    return QStringLiteral("#BLOCK#%1#").arg(name);
}

QString listBlock(int list, const char *part)
{
    return blockName(QLatin1String(workOrderBlockNames[list]) + QLatin1String(part));
}

QString placeholder(int column)
{
    return QStringLiteral("#df_%1#").arg(column + 1);
}

QString jobsStatement(const QString &key)
{
    return QStringLiteral(
               "SELECT case when PlanTab.job_name_full IS NULL then FactTab.job_name_full else PlanTab.job_name_full "
               "end, volume, temp_by, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, "
               "1, FactTab.job_key FROM (SELECT job_name_full, order_key, ZVJ.job_key FROM %2ZV_Order_Lines OL JOIN %2zv_jobs ZVJ ON "
               "OL.job_key = ZVJ.job_key WHERE plan = 0 AND OL.order_key = %1) AS PlanTab JOIN (SELECT "
               "job_name_full, order_key, ZVJ.job_key, volume, temp_by, norm, norm_by, price, insurance, other, "
               "sum_by_volume, cost_materials, sum_full FROM %2ZV_Order_Lines OL JOIN %2zv_jobs ZVJ ON ZVJ.job_key = "
               "OL.job_key WHERE plan = 1 AND OL.order_key = %1) AS FactTab ON PlanTab.order_key = "
               "FactTab.order_key AND PlanTab.job_key = FactTab.job_key UNION ALL SELECT NULL, NULL, NULL, NULL, "
               "NULL, NULL, sum(insurance), sum(other), sum(sum_by_volume), sum(cost_materials), sum(sum_full), 2, "
               "NULL FROM %2ZV_Order_Lines OL WHERE plan = 1 AND OL.order_key = %1 ORDER BY 12, 1")
        .arg(key, tablePrefix);
}

QString materialsStatement(const QString &key)
{
    return QStringLiteral(
               "SELECT IL2.Internal_List_Name || ': '|| lower(element_name), IL.Internal_List_Name, OJL.norm, volume, "
               "OJL.norm_by_fact, price_fact, sum_fact, job_key, 1 FROM  %2ZV_Order_Job_Lines OJL JOIN "
               "%2ZV_Order_Lines ZOL ON ZOL.line_key = OJL.line_key JOIN %2zv_job_ticket_elements JTE ON "
               "JTE.element_key = OJL.element_key LEFT JOIN %2internal_lists IL ON IL.internal_list_key = "
               "OJL.measure_key LEFT JOIN %2internal_lists IL2 ON IL2.internal_list_key = JTE.element_type WHERE "
               "order_key = %1 UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, sum(sum_fact), NULL, 2 FROM "
               "%2ZV_Order_Job_Lines OJL JOIN %2ZV_Order_Lines ZOL ON ZOL.line_key = OJL.line_key WHERE order_key = "
               "%1 ORDER BY 9, 8, 1")
        .arg(key, tablePrefix);
}

// The order's head: number and date, file-name part, object, comment, management
// company, start and end of the work, call reason, expenditure item, work plan, and the
// sums stored with the order (plan, fact).
QString headStatement(const QString &key)
{
    const QString status = InWorkStatus;
    const QString inWork = QStringLiteral("FROM %2zv_orders_log WHERE order_key = %1 AND status_key = %3").arg(key, tablePrefix, status);
    return QStringLiteral(
               "SELECT order_number|| ' от '|| %3, order_date|| '_'||order_number, case when object_info IS NULL "
               "then house_name else house_name ||', кв. '|| object_info end, ZVO.comment, firm_name, D0 ||' '|| "
               "case when T0 is NULL then '' else T0 end, D1 ||' '|| case when T1 is NULL then '' else T1 end, "
               "reason_name, expenditure_name, plan_number || ' от '|| %4, ZVO.sum_plan, ZVO.sum_fact FROM %2ZV_Orders ZVO "
               "JOIN %2houses H ON "
               "H.house_code = ZVO.house_code LEFT JOIN %2zv_call_reasons CR ON CR.reason_key = ZVO.call_reason "
               "LEFT JOIN %2zv_work_plans WP ON WP.plan_key = ZVO.plan_key LEFT JOIN %2expenditures E ON "
               "E.expenditure_code = ZVO.expenditure_code LEFT JOIN %2firms F ON F.firm_code = ZvO.UK_code, "
               "(SELECT  %7 as t0, %5 as d0, %8 as t1, %6 as d1 FROM (SELECT min(time_start) as T0 %9 AND "
               "date_start = (SELECT min(date_start) %9)) Tab1, (SELECT min(date_start) as D0 %9) Tab2, (SELECT "
               "max(time_end) T1 %9 AND date_end = (SELECT max(date_end) %9)) Tab3, (SELECT max(date_end) D1 %9) "
               "Tab4) Ex WHERE order_key = %1 ")
        .arg(key, tablePrefix, sqlDateText(QStringLiteral("order_date")), sqlDateText(QStringLiteral("plan_date")),
             sqlDateText(QStringLiteral("D0")), sqlDateText(QStringLiteral("D1")), sqlTimeText(QStringLiteral("T0")),
             sqlTimeText(QStringLiteral("T1")), inWork);
}

struct Head
{
    QString fileNamePart;
    QString plan;
    QString callReason;
    QString expenditure;
    QString sumPlan;
    QString sumFact;
};

Head writeHead(XmlReport &report, const QString &orderKey)
{
    Head head;
    if (!report.selectBlock(blockName(QStringLiteral("REPORT_HEADER"))))
        return head;
    report.appendBlock();
    QSqlQuery query(mainDatabase);
    if (!query.exec(headStatement(sqlValue(orderKey))))
        return head;
    const bool found = query.next();
    auto text = [&](int column) { return found ? variantText(query.value(column)) : QString(); };
    const QStringList placeholders = {QStringLiteral("#df_number#"), QStringLiteral("#ObjectName#"),
                                      QStringLiteral("#comment#"),   QStringLiteral("#firm_name#"),
                                      QStringLiteral("#start#"),     QStringLiteral("#end#")};
    const int columns[] = {0, 2, 3, 4, 5, 6};
    for (int i = 0; i < placeholders.size(); ++i)
        report.replaceInBlock(placeholders.at(i), text(columns[i]), TextFlags);
    head.fileNamePart = text(1);
    head.callReason = text(7);
    head.expenditure = text(8);
    head.plan = text(9);
    head.sumPlan = text(10);
    head.sumFact = text(11);
    return head;
}

void writeOptionalHead(XmlReport &report, const QString &block, const QString &name, const QString &value)
{
    if (value.isEmpty() || !report.selectBlock(blockName(block)))
        return;
    report.appendBlock();
    report.replaceInBlock(name, value, TextFlags);
}

// The order's own sums, for an order whose jobs the form does not list (sums typed with
// the head, or jobs gone): a missing sum is stated as 0.
void writeOrderSums(XmlReport &report, const Head &head)
{
    if ((head.sumPlan.isEmpty() && head.sumFact.isEmpty()) || !report.selectBlock(blockName(QStringLiteral("ORDER_SUMS"))))
        return;
    report.appendBlock();
    const auto amount = [](const QString &sum) { return sum.isEmpty() ? QStringLiteral("0") : sum; };
    report.replaceInBlock(QStringLiteral("#sum_plan#"), amount(head.sumPlan), XmlReport::ReplaceNumber);
    report.replaceInBlock(QStringLiteral("#sum_fact#"), amount(head.sumFact), XmlReport::ReplaceNumber);
}

// Writes the list; false when it has no rows to print.
bool writeList(XmlReport &report, const QString &orderKey, int list, bool pageBreaks)
{
    QStandardItemModel rows;
    workOrderPrintData(&rows, orderKey, list);
    if (rows.rowCount() < 2)
        return false;
    PrintFormTable table(report, listBlock(list, "_HEADER_2"), pageBreaks);
    table.beginHeader();
    if (report.selectBlock(listBlock(list, "_HEADER")))
        report.appendBlock();
    table.appendDetails(listBlock(list, "_DETAIL"), rows.rowCount() - 1, [&](int row) {
        for (int column = 0; column < rows.columnCount(); ++column) {
            const bool text = column < textColumns[list];
            report.replaceInBlock(placeholder(column), rows.index(row, column).data().toString(),
                                  text ? TextFlags : int(XmlReport::ReplaceNumber));
        }
    });
    if (report.selectBlock(listBlock(list, "_SUM"))) {
        report.appendBlock();
        const int totals = rows.rowCount() - 1;
        for (int column = firstTotalColumn; column < rows.columnCount(); ++column)
            report.replaceInBlock(placeholder(column), rows.index(totals, column).data().toString(),
                                  XmlReport::ReplaceNumber);
        table.checkPage();
    }
    return true;
}

// Fills the model with the rows of the list (the totals row last) and gives the job key of
// each row; false (after a message when `tell`) when the query fails.
bool readList(QStandardItemModel *model, const QString &orderKey, int list, QStringList *jobKeys, bool tell)
{
    model->clear();
    const int columns = listColumns[list];
    model->setColumnCount(columns);
    const QString key = sqlValue(orderKey);
    QSqlQuery query(mainDatabase);
    if (query.exec(list == WorkOrderJobs ? jobsStatement(key) : materialsStatement(key))) {
        while (query.next()) {
            const int row = model->rowCount();
            model->insertRow(row);
            model->setData(model->index(row, 0), QString::number(row + 1), Qt::EditRole);
            for (int column = 1; column < columns; ++column)
                model->setData(model->index(row, column), variantText(query.value(column - 1)), Qt::EditRole);
            *jobKeys << variantText(query.value(jobKeyColumn[list]));
        }
    }
    if (!query.lastError().isValid())
        return true;
    if (tell)
        QMessageBox::critical(nullptr, tr("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
    return false;
}

QString plus(const QString &sum, const QString &amount)
{
    if (amount.isEmpty())
        return sum;
    return sum.isEmpty() ? amount : addNumbers(sum, amount);
}

// A job's cost of materials as stored and as the jobs list prints it.
struct MaterialsCost
{
    QString exact;
    QString printed;
};

// The jobs list in kopecks: each job's sum for the volume and cost of materials add up to
// its sum, and the totals row is made of the printed lines (and of the fact rows of jobs
// the list leaves out, printed as one more line). The cost of materials of each listed job
// by its key, and under an empty key that of the jobs left out.
QHash<QString, MaterialsCost> printJobs(QStandardItemModel *model, const QStringList &jobKeys)
{
    QHash<QString, MaterialsCost> costs;
    const int totals = model->rowCount() - 1;
    if (totals < 0)
        return costs;
    QStringList exact;
    for (int row = 0; row < totals; ++row)
        exact << model->index(row, costMaterialsColumn).data(Qt::EditRole).toString();
    const QString storedTotal = model->index(totals, costMaterialsColumn).data(Qt::EditRole).toString();
    QList<int> amounts;
    for (int column = firstTotalColumn; column < listColumns[WorkOrderJobs]; ++column)
        amounts << column;
    kopeckLinesWithTheirTotals(model, totals, amounts, {sumByVolumeColumn, costMaterialsColumn}, sumFullColumn);
    QString listedExact;
    QString listedPrinted;
    for (int row = 0; row < totals; ++row) {
        const QString printed = model->index(row, costMaterialsColumn).data(Qt::EditRole).toString();
        MaterialsCost &cost = costs[jobKeys.value(row)];
        cost.exact = plus(cost.exact, exact.at(row));
        cost.printed = plus(cost.printed, printed);
        listedExact = plus(listedExact, exact.at(row));
        listedPrinted = plus(listedPrinted, printed);
    }
    // The jobs left out: what the totals hold beyond the listed jobs.
    MaterialsCost &rest = costs[QString()];
    rest.exact = storedTotal.isEmpty() || listedExact.isEmpty() ? storedTotal : subtractNumbers(storedTotal, listedExact);
    const QString printedTotal = model->index(totals, costMaterialsColumn).data(Qt::EditRole).toString();
    rest.printed = printedTotal.isEmpty() || listedPrinted.isEmpty() ? printedTotal : subtractNumbers(printedTotal, listedPrinted);
    return costs;
}

} // namespace

void workOrderPrintData(QStandardItemModel *model, const QString &orderKey, int list)
{
    if (!model || (list != WorkOrderJobs && list != WorkOrderMaterials))
        return;
    QStringList jobKeys;
    readList(model, orderKey, list, &jobKeys, true);
    if (list == WorkOrderJobs) {
        printJobs(model, jobKeys);
        return;
    }
    // The materials of a job add up to the cost of materials that the jobs list prints
    // for it, so the two lists print one total of materials.
    QStandardItemModel jobs;
    QStringList jobsOfJobs;
    QHash<QString, MaterialsCost> costs;
    if (readList(&jobs, orderKey, WorkOrderJobs, &jobsOfJobs, false))
        costs = printJobs(&jobs, jobsOfJobs);
    const int totals = model->rowCount() - 1;
    if (totals < 0)
        return;
    const int sumColumn = firstTotalColumn;
    QMap<QString, QList<int>> groups;
    for (int row = 0; row < totals; ++row)
        groups[costs.contains(jobKeys.value(row)) ? jobKeys.value(row) : QString()] << row;
    PrintedLines lines({2});
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        QStringList exact;
        for (const int row : group.value())
            exact << model->index(row, sumColumn).data(Qt::EditRole).toString();
        const MaterialsCost cost = costs.value(group.key());
        const QStringList printed = lines.addGroup(0, exact, cost.exact, cost.printed);
        for (int i = 0; i < group.value().size(); ++i)
            model->setData(model->index(group.value().at(i), sumColumn), printed.at(i), Qt::EditRole);
    }
    lines.addRest({model->index(totals, sumColumn).data(Qt::EditRole).toString()});
    model->setData(model->index(totals, sumColumn), lines.totals().at(0), Qt::EditRole);
}

QString printWorkOrder(const QString &orderKey, bool pageBreaks)
{
    XmlReport report;
    if (!loadPrintTemplate(report, QStringLiteral("WO.xml")))
        return QString();

    const Head head = writeHead(report, orderKey);
    writeOptionalHead(report, QStringLiteral("HEADER_PLAN"), QStringLiteral("#plan_number_date#"), head.plan);
    writeOptionalHead(report, QStringLiteral("HEADER_CALL_REASON"), QStringLiteral("#call_reason#"), head.callReason);
    writeOptionalHead(report, QStringLiteral("HEADER_EXPENDITURE"), QStringLiteral("#expenditure#"), head.expenditure);
    if (!writeList(report, orderKey, WorkOrderJobs, pageBreaks))
        writeOrderSums(report, head);
    writeList(report, orderKey, WorkOrderMaterials, pageBreaks);
    if (report.selectBlock(blockName(QStringLiteral("REPORT_FOOTER"))))
        report.appendBlock();
    report.setTableSize(report.rowCount(), report.columnCount(), false);

    return savePrintReport(report, QStringLiteral("Order_"), head.fileNamePart);
}
