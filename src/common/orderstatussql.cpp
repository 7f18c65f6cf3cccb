#include "orderstatussql.h"

#include "appglobals.h"
#include "dbconnection.h"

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

QString orderLineMinutesSql(const QString &alias)
{
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return DbDialect::minutesBetween(prefix + QLatin1String("date_start"), prefix + QLatin1String("time_start"),
                                     prefix + QLatin1String("date_end"), prefix + QLatin1String("time_end"));
}

QString orderDurationSql(const QString &minuteCount)
{
    // The minutes are made a whole number first (PostgreSQL's sum of whole numbers is a
    // decimal), so that every division of whole numbers below is a whole-number division
    // on both databases; a division by a fractional month or year is cut back to a whole
    // number explicitly.
    const QString minutes = DbDialect::truncatedInt(minuteCount);
    const QString days = QStringLiteral("(%1/60/24)").arg(minutes);
    const QString years = DbDialect::truncatedInt(QStringLiteral("%1/365.25").arg(days));
    const QString wholeMonths = DbDialect::truncatedInt(QStringLiteral("%1/30.4375").arg(days));
    const QString months = QStringLiteral("(%1 - 12*%2)").arg(wholeMonths, years);
    const QString dayPart = DbDialect::truncatedInt(QStringLiteral("%1 - 30.4375*%2").arg(days, wholeMonths));
    const QString hours = QStringLiteral("(%1/60 - 24*(%1/60/24))").arg(minutes);
    const QString minutePart = QStringLiteral("(%1 - 60*(%1/60))").arg(minutes);
    return QStringLiteral("case when %1>0 then cast(%1 as text) || ' г ' else '' end || "
                          "case when %2>0 then cast(%2 as text) || ' мес ' else '' end || "
                          "case when %3>0 then cast(%3 as text) || ' д ' else '' end || "
                          "case when %4<10 then '0' else '' end || cast(%4 as text) || ':' || "
                          "case when %5<10 then '0' else '' end || cast(%5 as text)")
        .arg(years, months, dayPart, hours, minutePart);
}
