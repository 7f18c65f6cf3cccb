/*
 * Copies the job rows of one order to another, and under each of them its resource rows.
 * copyLines() first checks the records that the rows refer to, then copies the lines one by one
 * and calls copyJobLines() for each with the old and the new line key. A failure stops the copy
 * without undoing the rows already inserted, so the caller must roll its transaction back.
 */
#include "ordercopy.h"

#include "appglobals.h"
#include "database.h"
#include "orderinfokey.h"
#include "recordreferences.h"
#include "reportedqueries.h"
#include "sqlquerywithlog.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

bool copyJobLines(QWidget *parent, const QString &oldLineKey, const QString &newLineKey)
{
    // The keys are read in full before the first insert, since the copies go into the same table.
    QStringList oldKeys;
    if (!selectKeysReported(parent,
                    QStringLiteral("SELECT order_job_line_key FROM %1zv_order_job_lines WHERE line_key = %2 "
                                   "ORDER BY 1")
                        .arg(tablePrefix, oldLineKey),
                    &oldKeys))
        return false;
    for (const QString &oldKey : qAsConst(oldKeys)) {
        // Asked again for each row, because the insert before it raised the maximum: with 40 as
        // the largest key the copies get 41, 42 and so on.
        const QString newKey =
            nextKeyValue(QStringLiteral("SELECT MAX(order_job_line_key) FROM %1ZV_Order_Job_Lines").arg(tablePrefix));
        if (newKey.isEmpty()
            || !execReported(parent,
                             QStringLiteral("INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, "
                                            "norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, "
                                            "price_plan, price_fact, substantiation) SELECT %1, %2, element_key, norm, "
                                            "norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, "
                                            "price_fact, substantiation FROM %4ZV_Order_Job_Lines "
                                            "WHERE order_job_line_key = %3")
                                 .arg(newKey, newLineKey, oldKey, tablePrefix)))
            return false;
    }
    return true;
}

} // namespace

namespace OrderCopy {

bool copyLines(QWidget *parent, const QString &oldOrderKey, const QString &newOrderKey, QString *refusal)
{
    // A key that is no whole number becomes NULL here; the condition then matches no row.
    const QString ofOrder = QStringLiteral("order_key = ") + keyLiteral(oldOrderKey);
    // Resource rows hold only the key of their line, so those of the order are found through its
    // lines.
    const QString ofOrderLines =
        QStringLiteral("line_key IN (SELECT line_key FROM %1ZV_Order_Lines WHERE %2)").arg(tablePrefix, ofOrder);
    using namespace StoredLinks;
    // The list is built before the loop starts, so all three checks run even when the first
    // already refuses.
    for (const QString &gone :
         {RecordReferences::copiedRefusal(orderLineJob, ofOrder),
          RecordReferences::copiedRefusal(orderLineSource, ofOrder),
          RecordReferences::copiedRefusal(orderResourceElement, ofOrderLines)}) {
        if (!gone.isEmpty()) {
            *refusal = gone;
            return false;
        }
    }
    QStringList oldKeys;
    if (!selectKeysReported(parent,
                    QStringLiteral("SELECT line_key FROM %1zv_order_lines WHERE order_key = %2 ORDER BY 1")
                        .arg(tablePrefix, keyLiteral(oldOrderKey)),
                    &oldKeys))
        return false;
    for (const QString &oldKey : qAsConst(oldKeys)) {
        const QString newKey = nextKeyValue(QStringLiteral("SELECT MAX(line_key) FROM %1ZV_Order_Lines").arg(tablePrefix));
        // The line goes in before its resource rows, which carry its new key; || skips
        // copyJobLines() when the insert failed.
        if (newKey.isEmpty()
            || !execReported(parent,
                             QStringLiteral("INSERT INTO ZV_Order_Lines (order_key, line_key, job_key, plan, volume, "
                                            "norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, "
                                            "sum_full, source_key, temp_by) SELECT %1, %2, job_key, plan, volume, norm, "
                                            "norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, "
                                            "source_key, temp_by FROM %4ZV_Order_Lines WHERE line_key = %3")
                                 .arg(keyLiteral(newOrderKey), newKey, oldKey, tablePrefix))
            || !copyJobLines(parent, oldKey, newKey))
            return false;
    }
    return true;
}

} // namespace OrderCopy
