/*
 * Reads the fact lines of orders in one pass and turns the stored amounts into printed ones. Rows
 * arrive sorted by order key, so a change of key closes one order: its lines go through the
 * rounding, the result goes to the caller's function, and gathering starts afresh. The reader of a
 * single order runs on the same loop and keeps what it is handed. The column enum, the SELECT and
 * the value enum of the header must stay in step, as values are read by position.
 */
#include "orderprintedjobs.h"

#include "appglobals.h"
#include "database.h"
#include "printformtotals.h"
#include "windowmessage.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OrderPrintedJobs", text);
}

// Columns of the statement: the keys, then the stored values by PrintedJobValue.
enum { OrderKeyColumn, LineKeyColumn, JobKeyColumn, FirstValueColumn };

// Sorting by order key first is what lets the reader group rows without a map. With `amountsOnly`
// six NULLs stand in for the name and the five numbers after it, so the amounts keep their column
// positions.
QString linesStatement(const QString &orderKeys, bool amountsOnly)
{
    const QString name = orderJobNameSql(QStringLiteral("J.job_name_full"), QStringLiteral("L.job_key"),
                                         QStringLiteral("J.job_key"));
    const QString values = amountsOnly ? QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL")
                                       : QStringLiteral("%1, L.volume, L.temp_by, L.norm, L.norm_by, L.price").arg(name);
    return QStringLiteral(
               "SELECT L.order_key, L.line_key, L.job_key, %3, "
               "L.insurance, L.other, L.sum_by_volume, L.cost_materials, L.sum_full "
               "FROM %1zv_order_lines L LEFT JOIN %1zv_jobs J ON J.job_key = L.job_key "
               "WHERE L.plan = 1 AND L.order_key IN (%2) ORDER BY L.order_key, %4, L.line_key")
        .arg(tablePrefix, orderKeys, values, name);
}

QList<int> kopecks()
{
    // Two decimals for each of the five amounts; the count must equal JobAmountCount.
    return QList<int>() << 2 << 2 << 2 << 2 << 2;
}

// The printed amounts of the order's lines and its totals row.
void printOrder(PrintedOrderJobs &order)
{
    PrintedLines list(kopecks());
    // Indexes count from JobInsurance: parts 2 and 3 (volume sum, materials) add up to 4 (full
    // sum).
    list.addUpTo({JobSumByVolume - FirstJobAmount, JobCostMaterials - FirstJobAmount}, JobSumFull - FirstJobAmount);
    for (PrintedJobLine &line : order.lines)
        line.printed = list.add(line.stored.mid(FirstJobAmount, JobAmountCount));
    order.totals = list.totals();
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
        // The first row also differs from the empty starting key and gets here with nothing
        // gathered.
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
            line.stored.reserve(JobValueCount);
            line.stored << variantText(query.value(FirstValueColumn + JobFullName));
            for (int value = JobFullName + 1; value < JobValueCount; ++value)
                line.stored << (amountsOnly && value < FirstJobAmount
                                    ? QString()
                                    : numberColumnText(query.value(FirstValueColumn + value)));
            order.lines << line;
        }
    }
    // Checked after the loop, so an error while fetching rows counts as well as a failed start;
    // the order then half gathered is not handed over.
    if (query.lastError().isValid()) {
        if (tell)
            WindowMessage::critical(nullptr, tr("Ошибка"), failureText(query.lastError()), QMessageBox::Ok);
        return false;
    }
    // No change of key follows the last order, so it is handed over here.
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
    // An order without lines was never handed over; five empty totals let callers index them all
    // the same.
    if (order.totals.isEmpty()) {
        for (int c = 0; c < JobAmountCount; ++c)
            order.totals << QString();
    }
    return order;
}

QString unlistedOrderJobName(const QString &jobKey)
{
    return tr("работа с кодом %1 (нет в списке)").arg(jobKey);
}

QString orderJobNameSql(const QString &name, const QString &storedKey, const QString &joinedKey)
{
    // The marker takes the key's place in the translated text, which is then cut there into the
    // literals before and after it, so SQL can put each row's own key between them.
    const QString marker(QChar(1));
    const QString unlisted = unlistedOrderJobName(marker);
    return QStringLiteral("CASE WHEN %2 IS NOT NULL AND %3 IS NULL THEN %4 || %2 || %5 ELSE %1 END")
        .arg(name, storedKey, joinedKey, sqlValue(unlisted.section(marker, 0, 0)), sqlValue(unlisted.section(marker, 1)));
}
