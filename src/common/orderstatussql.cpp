#include "orderstatussql.h"

#include "appglobals.h"
#include "dbconnection.h"

const char *const acceptedOrderStatus = "30022";

QString statusLinesLatestFirst(const QString &alias)
{
    return QStringLiteral("case when %1.date_start IS NULL then 1 else 0 end, %1.date_start desc, "
                          "case when %1.time_start IS NULL then 1 else 0 end, %1.time_start desc, "
                          "%1.line_key desc")
        .arg(alias);
}

QString currentStatusLines(const QString &orderKey)
{
    // The line is found for each order by itself, through the index of the lines by their
    // order: the latest line of the order; with several executors, of the lines past the
    // accepted status that are the latest of their executor, the smallest status, the latest
    // line on a tie. Asked for order by order, it costs the same whatever the databases'
    // planners expect of the lists around it (a table of all orders' current lines, joined
    // to a list whose month they took for a handful of rows, was read again for each row).
    const QString lines = tablePrefix + QStringLiteral("zv_orders_log");
    const QString latest =
        QStringLiteral("(SELECT L1.line_key FROM %1 L1 WHERE L1.order_key = ZO.order_key ORDER BY %2 LIMIT 1)")
            .arg(lines, statusLinesLatestFirst(QStringLiteral("L1")));
    // An executor is a brigade (brigade_key; it wins over a worker named beside it) or an
    // employee (worker_key); the lines of neither form one group, the common lines.
    const QString sameExecutor =
        QStringLiteral("(L3.brigade_key = L2.brigade_key OR (L3.brigade_key IS NULL AND L2.brigade_key IS NULL AND "
                       "(L3.worker_key = L2.worker_key OR (L3.worker_key IS NULL AND L2.worker_key IS NULL))))");
    const QString latestOfExecutor =
        QStringLiteral("(SELECT L3.line_key FROM %1 L3 WHERE L3.order_key = L2.order_key AND %3 ORDER BY %2 LIMIT 1)")
            .arg(lines, statusLinesLatestFirst(QStringLiteral("L3")), sameExecutor);
    const QString reachedByAll =
        QStringLiteral("(SELECT L2.line_key FROM %1 L2 WHERE L2.order_key = ZO.order_key AND L2.status_key > %2 AND "
                       "L2.line_key = %3 ORDER BY L2.status_key, %4 LIMIT 1)")
            .arg(lines, QLatin1String(acceptedOrderStatus), latestOfExecutor,
                 statusLinesLatestFirst(QStringLiteral("L2")));
    const QString executors =
        QStringLiteral("(SELECT count(distinct case when W.brigade_key IS NULL then W.worker_key end) + "
                       "count(distinct W.brigade_key) FROM %1 W WHERE W.order_key = ZO.order_key)")
            .arg(lines);
    const QString only = orderKey.isEmpty() ? QString() : QStringLiteral(" WHERE ZO.order_key = ") + orderKey;
    return QStringLiteral("(SELECT CS.order_key, SL.status_key, CS.line_key FROM (SELECT ZO.order_key, case when "
                          "%3 > 1 then %4 else %5 end AS line_key FROM %1ZV_Orders ZO%6) CS JOIN %2 SL ON "
                          "SL.line_key = CS.line_key)")
        .arg(tablePrefix, lines, executors, reachedByAll, latest, only);
}

QString currentStatusSubquery()
{
    return currentStatusLines() + QStringLiteral("ST ON ZVO.order_key = ST.order_key");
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
