#include "orderprintedjobs.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "printformtotals.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OrderPrintedJobs", text);
}

// Columns of the statement: the keys, the stored values by PrintedJobValue, the mark of
// a listed line.
enum { OrderKeyColumn, LineKeyColumn, JobKeyColumn, FirstValueColumn, ListedColumn = FirstValueColumn + JobValueCount };

QString linesStatement(const QString &orderKeys, bool amountsOnly)
{
    // A line is listed once, however many plan lines of its job the order has.
    const QString values = amountsOnly ? QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL")
                                       : QStringLiteral("J.job_name_full, L.volume, L.temp_by, L.norm, L.norm_by, L.price");
    return QStringLiteral(
               "SELECT L.order_key, L.line_key, L.job_key, %3, "
               "L.insurance, L.other, L.sum_by_volume, L.cost_materials, L.sum_full, "
               "case when J.job_key IS NOT NULL AND EXISTS (SELECT 1 FROM %1zv_order_lines P WHERE "
               "P.order_key = L.order_key AND P.job_key = L.job_key AND P.plan = 0) then 1 else 2 end "
               "FROM %1zv_order_lines L LEFT JOIN %1zv_jobs J ON J.job_key = L.job_key "
               "WHERE L.plan = 1 AND L.order_key IN (%2) ORDER BY L.order_key, 15, J.job_name_full, L.line_key")
        .arg(tablePrefix, orderKeys, values);
}

QString plus(const QString &sum, const QString &amount)
{
    if (amount.isEmpty())
        return sum;
    return sum.isEmpty() ? amount : addNumbers(sum, amount);
}

QString minus(const QString &sum, const QString &part)
{
    return sum.isEmpty() || part.isEmpty() ? sum : subtractNumbers(sum, part);
}

QList<int> kopecks()
{
    return QList<int>() << 2 << 2 << 2 << 2 << 2;
}

// An empty text for each amount.
QStringList noAmounts()
{
    QStringList amounts;
    for (int c = 0; c < JobAmountCount; ++c)
        amounts << QString();
    return amounts;
}

// The printed amounts of the order's lines and its totals row.
void printOrder(PrintedOrderJobs &order)
{
    const int byVolume = JobSumByVolume - FirstJobAmount;
    const int materials = JobCostMaterials - FirstJobAmount;
    const int sum = JobSumFull - FirstJobAmount;
    PrintedLines list(kopecks());
    list.addUpTo({byVolume, materials}, sum);
    QStringList stored = noAmounts();
    QStringList listedPrinted = noAmounts();
    QList<int> others;
    for (int i = 0; i < order.lines.size(); ++i) {
        PrintedJobLine &line = order.lines[i];
        const QStringList exact = line.stored.mid(FirstJobAmount, JobAmountCount);
        for (int c = 0; c < JobAmountCount; ++c)
            stored[c] = plus(stored.at(c), exact.at(c));
        if (!line.listed) {
            others << i;
            line.printed = noAmounts();
            continue;
        }
        line.printed = list.add(exact);
        for (int c = 0; c < JobAmountCount; ++c)
            listedPrinted[c] = plus(listedPrinted.at(c), line.printed.at(c));
    }
    const QStringList listedExact = list.exactTotals();
    list.addRest(stored);
    order.totals = list.totals();
    if (others.isEmpty())
        return;
    // The lines left out share what the totals print beyond the listed lines; the cost
    // of materials and the sum first, so that their ties take their turns as they always
    // have.
    PrintedLines rest(kopecks());
    for (const int c : {materials, sum, JobInsurance - FirstJobAmount, JobOther - FirstJobAmount, byVolume}) {
        QStringList exact;
        for (const int i : others)
            exact << order.lines.at(i).stored.at(FirstJobAmount + c);
        const QStringList shared = rest.addGroup(c, exact, minus(stored.at(c), listedExact.at(c)),
                                                 minus(order.totals.at(c), listedPrinted.at(c)));
        for (int k = 0; k < others.size(); ++k)
            order.lines[others.at(k)].printed[c] = shared.value(k);
    }
}

} // namespace

bool forEachPrintedOrder(const QString &orderKeys, bool tell, bool amountsOnly,
                         const std::function<void(const PrintedOrderJobs &)> &take)
{
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    PrintedOrderJobs order;
    // Each order goes as soon as its lines are read: an act of a year holds many.
    auto handOver = [&] {
        if (order.lines.isEmpty())
            return;
        printOrder(order);
        take(order);
        order = PrintedOrderJobs();
    };
    if (query.exec(linesStatement(orderKeys, amountsOnly))) {
        while (query.next()) {
            const QString orderKey = variantText(query.value(OrderKeyColumn));
            if (orderKey != order.orderKey) {
                handOver();
                order.orderKey = orderKey;
            }
            PrintedJobLine line;
            line.lineKey = variantText(query.value(LineKeyColumn));
            line.jobKey = variantText(query.value(JobKeyColumn));
            line.listed = variantText(query.value(ListedColumn)) == QLatin1String("1");
            line.stored.reserve(JobValueCount);
            line.stored << variantText(query.value(FirstValueColumn + JobFullName));
            for (int value = JobFullName + 1; value < JobValueCount; ++value)
                line.stored << (amountsOnly && value < FirstJobAmount
                                    ? QString()
                                    : numberColumnText(query.value(FirstValueColumn + value)));
            order.lines << line;
        }
    }
    if (query.lastError().isValid()) {
        if (tell)
            QMessageBox::critical(nullptr, tr("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
        return false;
    }
    handOver();
    return true;
}

PrintedOrderJobs printedOrderJobs(const QString &orderKey, bool tell, bool *ok)
{
    PrintedOrderJobs order;
    const bool read =
        forEachPrintedOrder(sqlValue(orderKey), tell, false, [&order](const PrintedOrderJobs &read) { order = read; });
    if (ok)
        *ok = read;
    if (!read)
        order = PrintedOrderJobs();
    order.orderKey = orderKey;
    if (order.totals.isEmpty())
        order.totals = noAmounts();
    return order;
}
