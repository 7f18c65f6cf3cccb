#include "workorderprint.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "orderprintedjobs.h"
#include "printformfile.h"
#include "printformtable.h"
#include "printformtotals.h"
#include "reportmessages.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"
#include "windowmessage.h"
#include "xmlreport.h"

#include <QCoreApplication>
#include <QHash>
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
// The query column of the key of the fact line a row of the materials belongs to.
const int materialsLineKeyColumn = 9;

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

QString materialsStatement(const QString &key)
{
    // A line whose element another user deleted is printed as the job's materials list
    // shows it, and counted.
    return QStringLiteral(
               "SELECT %3, IL.Internal_List_Name, OJL.norm, volume, "
               "OJL.norm_by_fact, price_fact, sum_fact, job_key, 1, OJL.line_key, OJL.order_job_line_key FROM  "
               "%2ZV_Order_Job_Lines OJL JOIN "
               "%2ZV_Order_Lines ZOL ON ZOL.line_key = OJL.line_key LEFT JOIN %2zv_job_ticket_elements JTE ON "
               "JTE.element_key = OJL.element_key LEFT JOIN %2internal_lists IL ON IL.internal_list_key = "
               "OJL.measure_key LEFT JOIN %2internal_lists IL2 ON IL2.internal_list_key = JTE.element_type WHERE "
               "order_key = %1 UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, sum(sum_fact), NULL, 2, NULL, NULL FROM "
               "%2ZV_Order_Job_Lines OJL JOIN %2ZV_Order_Lines ZOL ON ZOL.line_key = OJL.line_key WHERE order_key = "
               "%1 ORDER BY 9, 8, 1, 11")
        .arg(key, tablePrefix,
             UnlistedReference::shownName(QStringLiteral("IL2.Internal_List_Name || ': '|| lower(element_name)"),
                                          QStringLiteral("OJL.element_key"), QStringLiteral("JTE.element_key")));
}

// The order's head: number and date, file-name part, object, comment, management
// company, start and end of the work, call reason, expenditure item, work plan, and the
// sums stored with the order (plan, fact). A house, firm, reason, item or plan that is gone
// is printed marked, as the order's window shows it.
QString headStatement(const QString &key)
{
    const QString status = InWorkStatus;
    const QString inWork = QStringLiteral("FROM %2zv_orders_log WHERE order_key = %1 AND status_key = %3").arg(key, tablePrefix, status);
    return QStringLiteral(
               "SELECT order_number|| ' от '|| %3, order_date|| '_'||order_number, case when object_info IS NULL "
               "then %10 else %10 ||', кв. '|| object_info end, ZVO.comment, %11, D0 ||' '|| "
               "case when T0 is NULL then '' else T0 end, D1 ||' '|| case when T1 is NULL then '' else T1 end, "
               "%12, %13, %4, ZVO.sum_plan, ZVO.sum_fact FROM %2ZV_Orders ZVO "
               "LEFT JOIN %2houses H ON "
               "H.house_code = ZVO.house_code LEFT JOIN %2zv_call_reasons CR ON CR.reason_key = ZVO.call_reason "
               "LEFT JOIN %2zv_work_plans WP ON WP.plan_key = ZVO.plan_key LEFT JOIN %2expenditures E ON "
               "E.expenditure_code = ZVO.expenditure_code LEFT JOIN %2firms F ON F.firm_code = ZvO.UK_code, "
               "(SELECT  %7 as t0, %5 as d0, %8 as t1, %6 as d1 FROM (SELECT min(time_start) as T0 %9 AND "
               "date_start = (SELECT min(date_start) %9)) Tab1, (SELECT min(date_start) as D0 %9) Tab2, (SELECT "
               "max(time_end) T1 %9 AND date_end = (SELECT max(date_end) %9)) Tab3, (SELECT max(date_end) D1 %9) "
               "Tab4) Ex WHERE order_key = %1 ")
        .arg(key, tablePrefix, sqlDateText(QStringLiteral("order_date")),
             UnlistedReference::shownName(QStringLiteral("plan_number || ' от '|| ") + sqlDateText(QStringLiteral("plan_date")),
                                          QStringLiteral("ZVO.plan_key"), QStringLiteral("WP.plan_key")),
             sqlDateText(QStringLiteral("D0")), sqlDateText(QStringLiteral("D1")), sqlTimeText(QStringLiteral("T0")),
             sqlTimeText(QStringLiteral("T1")), inWork,
             UnlistedReference::shownHouseName(QStringLiteral("ZVO.house_code")),
             UnlistedReference::shownName(QStringLiteral("F.firm_name"), QStringLiteral("ZVO.UK_code"),
                                          QStringLiteral("F.firm_code")),
             UnlistedReference::shownName(QStringLiteral("CR.reason_name"), QStringLiteral("ZVO.call_reason"),
                                          QStringLiteral("CR.reason_key")),
             UnlistedReference::shownName(QStringLiteral("E.expenditure_name"), QStringLiteral("ZVO.expenditure_code"),
                                          QStringLiteral("E.expenditure_code")));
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

// Reads the order's head and writes the report header; false, after a message, when the
// head cannot be read or another user deleted the order: nothing is printed then.
bool writeHead(XmlReport &report, const QString &orderKey, Head *head)
{
    QSqlQuery query(mainDatabase);
    if (!query.exec(headStatement(sqlValue(orderKey)))) {
        errorMessage(nullptr, query);
        return false;
    }
    if (!query.next()) {
        showPrintedRecordGone(nullptr, tr("Наряд-заказ"), DocumentGender::Masculine);
        return false;
    }
    auto text = [&](int column) { return variantText(query.value(column)); };
    head->fileNamePart = text(1);
    head->callReason = text(7);
    head->expenditure = text(8);
    head->plan = text(9);
    head->sumPlan = text(10);
    head->sumFact = text(11);
    if (!report.selectBlock(blockName(QStringLiteral("REPORT_HEADER"))))
        return true;
    report.appendBlock();
    const QStringList placeholders = {QStringLiteral("#df_number#"), QStringLiteral("#ObjectName#"),
                                      QStringLiteral("#comment#"),   QStringLiteral("#firm_name#"),
                                      QStringLiteral("#start#"),     QStringLiteral("#end#")};
    const int columns[] = {0, 2, 3, 4, 5, 6};
    for (int i = 0; i < placeholders.size(); ++i)
        report.replaceInBlock(placeholders.at(i), text(columns[i]), TextFlags);
    return true;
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

bool readList(QStandardItemModel *model, const QString &orderKey, int list);

enum class ListOutcome { Written, Empty, NotRead };

// Writes the list; Empty when it has no rows to print, NotRead (after a message) when it
// could not be read.
ListOutcome writeList(XmlReport &report, const QString &orderKey, int list, bool pageBreaks)
{
    QStandardItemModel rows;
    if (!readList(&rows, orderKey, list))
        return ListOutcome::NotRead;
    if (rows.rowCount() < 2)
        return ListOutcome::Empty;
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
    return ListOutcome::Written;
}

// The jobs list of the order: its fact lines, then the totals row.
void fillJobs(QStandardItemModel *model, const PrintedOrderJobs &order)
{
    auto append = [model](const QStringList &texts) {
        const int row = model->rowCount();
        model->insertRow(row);
        model->setData(model->index(row, 0), QString::number(row + 1), Qt::EditRole);
        for (int value = 0; value < JobValueCount; ++value)
            model->setData(model->index(row, value + 1), texts.value(value), Qt::EditRole);
    };
    for (const PrintedJobLine &line : order.lines) {
        QStringList texts = line.stored;
        for (int value = FirstJobAmount; value < JobValueCount; ++value)
            texts[value] = line.printedAmount(value);
        append(texts);
    }
    QStringList totals;
    for (int value = 0; value < JobValueCount; ++value)
        totals << (value < FirstJobAmount ? QString() : order.totals.value(value - FirstJobAmount));
    append(totals);
}

// The materials list as read (the totals row last), and the key of the fact line each
// row belongs to; false (after a message) when the statement fails.
bool readMaterials(QStandardItemModel *model, const QString &orderKey, QStringList *lineKeys)
{
    const int columns = listColumns[WorkOrderMaterials];
    QSqlQuery query(mainDatabase);
    if (query.exec(materialsStatement(sqlValue(orderKey)))) {
        while (query.next()) {
            const int row = model->rowCount();
            model->insertRow(row);
            model->setData(model->index(row, 0), QString::number(row + 1), Qt::EditRole);
            for (int column = 1; column < columns; ++column)
                model->setData(model->index(row, column), variantText(query.value(column - 1)), Qt::EditRole);
            *lineKeys << variantText(query.value(materialsLineKeyColumn));
        }
    }
    if (!query.lastError().isValid())
        return true;
    WindowMessage::critical(nullptr, tr("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
    return false;
}

// Fills the model with the list (see workOrderPrintData); false when it could not be read.
bool readList(QStandardItemModel *model, const QString &orderKey, int list)
{
    model->clear();
    model->setColumnCount(listColumns[list]);
    if (list == WorkOrderJobs) {
        bool read = false;
        const PrintedOrderJobs order = printedOrderJobs(orderKey, true, &read);
        if (read)
            fillJobs(model, order);
        return read;
    }
    QStringList lineKeys;
    const bool read = readMaterials(model, orderKey, &lineKeys);
    const int totals = model->rowCount() - 1;
    if (totals < 0)
        return read;
    // The materials of a fact line add up to the cost of materials that the order's
    // documents print for the line (its jobs list and the acts), so the two lists of the
    // form print one total of materials. The lines in the order of the list.
    const PrintedOrderJobs order = printedOrderJobs(orderKey, false);
    QHash<QString, const PrintedJobLine *> lines;
    for (const PrintedJobLine &line : order.lines)
        lines.insert(line.lineKey, &line);
    QStringList groupKeys;
    QHash<QString, QList<int>> groups;
    for (int row = 0; row < totals; ++row) {
        const QString key = lines.contains(lineKeys.value(row)) ? lineKeys.value(row) : QString();
        if (!groups.contains(key))
            groupKeys << key;
        groups[key] << row;
    }
    const int sumColumn = firstTotalColumn;
    PrintedLines printed({2});
    for (const QString &key : groupKeys) {
        const QList<int> &rows = groups.value(key);
        QStringList exact;
        for (const int row : rows)
            exact << model->index(row, sumColumn).data(Qt::EditRole).toString();
        const PrintedJobLine *line = lines.value(key);
        const QStringList shown = line ? printed.addGroup(0, exact, line->stored.value(JobCostMaterials),
                                                          line->printedAmount(JobCostMaterials))
                                       : printed.addGroup(0, exact, QString(), QString());
        for (int i = 0; i < rows.size(); ++i)
            model->setData(model->index(rows.at(i), sumColumn), shown.at(i), Qt::EditRole);
    }
    printed.addRest({model->index(totals, sumColumn).data(Qt::EditRole).toString()});
    model->setData(model->index(totals, sumColumn), printed.totals().at(0), Qt::EditRole);
    return read;
}

} // namespace

void workOrderPrintData(QStandardItemModel *model, const QString &orderKey, int list)
{
    if (!model || (list != WorkOrderJobs && list != WorkOrderMaterials))
        return;
    readList(model, orderKey, list);
}

QString printWorkOrder(const QString &orderKey, bool pageBreaks)
{
    // No order chosen: nothing to print.
    if (orderKey.isEmpty()) {
        WindowMessage::critical(nullptr, tr("Ошибка"), tr("Не выбран наряд-заказ"), QMessageBox::Ok);
        return QString();
    }
    XmlReport report;
    if (!loadPrintTemplate(report, QStringLiteral("WO.xml")))
        return QString();

    // An order that cannot be read, or whose lists cannot, is not printed: no file is
    // written in its place.
    Head head;
    if (!writeHead(report, orderKey, &head))
        return QString();
    writeOptionalHead(report, QStringLiteral("HEADER_PLAN"), QStringLiteral("#plan_number_date#"), head.plan);
    writeOptionalHead(report, QStringLiteral("HEADER_CALL_REASON"), QStringLiteral("#call_reason#"), head.callReason);
    writeOptionalHead(report, QStringLiteral("HEADER_EXPENDITURE"), QStringLiteral("#expenditure#"), head.expenditure);
    const ListOutcome jobs = writeList(report, orderKey, WorkOrderJobs, pageBreaks);
    if (jobs == ListOutcome::NotRead)
        return QString();
    if (jobs == ListOutcome::Empty)
        writeOrderSums(report, head);
    if (writeList(report, orderKey, WorkOrderMaterials, pageBreaks) == ListOutcome::NotRead)
        return QString();
    if (report.selectBlock(blockName(QStringLiteral("REPORT_FOOTER"))))
        report.appendBlock();
    report.setTableSize(report.rowCount(), report.columnCount(), false);

    return savePrintReport(report, QStringLiteral("Order_"), head.fileNamePart);
}
