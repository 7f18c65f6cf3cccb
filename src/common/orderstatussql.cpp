#include "orderstatussql.h"

#include "appglobals.h"

const char *const acceptedOrderStatus = "30022";

QString currentStatusSubquery()
{
    // The two halves share the per-worker maxima (MS) and the worker count (ws).
    static const QString text = QStringLiteral(
        "(SELECT min(status_key) as status_key, Ms.order_key FROM (SELECT count(distinct worker_key) as Count, "
        "order_key FROM %1zv_orders_log GROUP BY 2) ws JOIN (SELECT max(status_key) as status_key, worker_key, "
        "order_key FROM %1zv_orders_log GROUP BY 3, 2 order by 3) MS ON MS.order_key = ws.order_key "
        "WHERE Count>1 AND status_key>%2 group by  Ms.order_key, Count UNION SELECT max(status_key), Ms.order_key "
        "FROM (SELECT count(distinct worker_key) as Count, order_key FROM %1zv_orders_log GROUP BY 2) ws "
        "JOIN (SELECT max(status_key) as status_key, worker_key, order_key FROM %1zv_orders_log GROUP BY 3, 2 "
        "order by 3) MS ON MS.order_key = ws.order_key WHERE Count<2 group by  Ms.order_key, Count)ST "
        "ON ZVO.order_key = ST.order_key");
    return text.arg(tablePrefix, QLatin1String(acceptedOrderStatus));
}
