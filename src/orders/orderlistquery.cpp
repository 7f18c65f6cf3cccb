#include "orderlistquery.h"

#include "appglobals.h"
#include "decimaltext.h"
#include "documentnumbers.h"
#include "orderinfokey.h"
#include "orderstatussql.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"

#include <QStringList>

namespace {

QString typeCondition(const QString &type)
{
    if (type == QLatin1String("2"))
        return QStringLiteral("client IS NOT NULL ");
    if (type == QLatin1String("1"))
        return QStringLiteral("client IS NULL ");
    return QStringLiteral("1=1 ");
}

// The plan of an order; one that is gone is marked as the order's head marks it.
QString planText()
{
    return UnlistedReference::shownName(sqlDateText(QStringLiteral("plan_date")) + QStringLiteral("|| ', №'|| plan_number"),
                                        QStringLiteral("ZVO.plan_key"), QStringLiteral("WP.plan_key"));
}

// The current status of a request; one that is gone is marked as the status window marks it.
QString statusText()
{
    return UnlistedReference::shownName(QStringLiteral("IL.internal_list_name"), QStringLiteral("ST.status_key"),
                                        QStringLiteral("IL.internal_list_key"));
}

QString statusJoins()
{
    return QStringLiteral("LEFT JOIN %2 LEFT JOIN %1internal_lists IL ON IL.internal_list_key = ST.status_key ")
        .arg(tablePrefix, currentStatusSubquery());
}

QString planJoin()
{
    return QStringLiteral("LEFT JOIN %1zv_work_plans WP ON WP.plan_key = ZVO.plan_key ").arg(tablePrefix);
}

// Column 16 and the joins it needs, by the kind of order listed.
void statusOrPlan(const QString &type, QString *column, QString *joins)
{
    if (type == QLatin1String("2")) {
        *column = statusText();
        *joins = statusJoins();
    } else if (type == QLatin1String("1")) {
        *column = planText();
        *joins = planJoin();
    } else {
        *column = QStringLiteral("case when client IS NULL then '/'|| %1 else %2||'/' end").arg(planText(), statusText());
        *joins = statusJoins() + planJoin();
    }
}

// The filter clauses of the non-empty criteria; codes come from the program's own combos
// and go in unquoted, but only as whole numbers.
QString filterClauses(const OrderListCriteria &c)
{
    QString clauses;
    const auto add = [&clauses](const char *pattern, const QString &code) {
        if (!code.isEmpty())
            clauses += QString::fromUtf8(pattern).arg(keyLiteral(code));
    };
    add("AND expenditure_code = %1 ", c.expenditureCode);
    add("AND call_reason = %1 ", c.callReason);
    add("AND UK_code = %1 ", c.ukCode);
    add("AND ServiseFirm_code = %1 ", c.serviceFirmCode);
    add("AND service_code = %1 ", c.serviceCode);
    if (!c.sumFact.isEmpty() && !compareNumbers(c.sumFact, QStringLiteral("="), QStringLiteral("0")))
        clauses += QStringLiteral("AND sum_fact = %1 ").arg(roundNumber(c.sumFact, 4));
    add("AND ZVO.house_code = %1 ", c.houseCode);
    if (!c.year.isEmpty())
        clauses += QStringLiteral("AND substr(cast(order_date as text), 1, 4) = '%1' ").arg(keyLiteral(c.year));
    if (!c.month.isEmpty())
        clauses += QStringLiteral("AND substr(cast(order_date as text), 6, 2) = '%1' ")
                       .arg(keyLiteral(c.month).rightJustified(2, QLatin1Char('0')));
    return clauses;
}

} // namespace

QString orderListQuery(const OrderListCriteria &criteria)
{
    QString statusColumn;
    QString statusJoin;
    statusOrPlan(criteria.orderType, &statusColumn, &statusJoin);
    const QString planCondition =
        criteria.planKey.isEmpty() ? QString() : QStringLiteral("AND ZVO.plan_key = %1 ").arg(keyLiteral(criteria.planKey));
    QString orderCondition;
    for (const QString &key : {criteria.orderKey, criteria.shownKey}) {
        if (!key.isEmpty())
            orderCondition += QStringLiteral("OR ZVO.order_key = %1 ").arg(keyLiteral(key));
    }
    const QString orderDate = sqlDateText(QStringLiteral("order_date"));

    // Every part is filled in by one pass, so that no inserted text is read as a
    // placeholder. Column 15, the sort key of the date, is "yyyyMMdd" of the day (a time
    // SQLite keeps after it plays no part): a text of the form yyyy-MM-dd would be shown
    // (and sorted) as dd.MM.yyyy by the list model. The
    // orders of a date come by their numbers' figures (3 before 10); the start and end of
    // the work show a date and time, or the date alone when no time is stored.
    // The sums (columns 13 and 14) and their sort keys (17 and 18) come as the stored
    // numbers: the panel makes their texts (orderListAmountText), as no database writes
    // a number's text alike. The houses are joined on the left: an order whose house is
    // gone (deleted by an earlier release or another tool) is listed, its house marked,
    // so that the user can mend or delete it and the totals count it; a call reason that is
    // gone is marked alike.
    const QString sql = QStringLiteral(
        "SELECT %10 || ', №'|| order_number ||' / '|| %15, ZVO.order_key, %10, order_number, %15, "
        "object_info, entrance, level_num, enter_code, %16, priority, "
        "%11, %12, "
        "sum_plan, sum_fact, %14, %4, sum_plan, sum_fact, %8 AS HouseCode "
        "FROM %3ZV_Orders ZVO LEFT JOIN %3houses H ON H.house_code = ZVO.house_code "
        "LEFT JOIN %3zv_call_reasons CR ON CR.reason_key = ZVO.call_reason %5 LEFT JOIN %9 "
        "WHERE (%1 %2) %6 %7 ORDER BY 16, %13, 4, 5, 20");
    const QStringList parts = {typeCondition(criteria.orderType),
                               filterClauses(criteria),
                               tablePrefix,
                               statusColumn,
                               statusJoin,
                               planCondition,
                               orderCondition,
                               houseSortKeySql(),
                               houseSortJoinSql(),
                               orderDate,
                               sqlDateTimeText(QStringLiteral("execute_date_start"),
                                               QStringLiteral("execute_time_start")),
                               sqlDateTimeText(QStringLiteral("execute_date_end"), QStringLiteral("execute_time_end")),
                               sqlDocumentNumberSortKey(QStringLiteral("ZVO.order_number")),
                               sqlDateSortKey(QStringLiteral("order_date")),
                               UnlistedReference::shownHouseName(QStringLiteral("ZVO.house_code")),
                               UnlistedReference::shownName(QStringLiteral("CR.reason_name"),
                                                            QStringLiteral("ZVO.call_reason"),
                                                            QStringLiteral("CR.reason_key"))};
    return fillPlaceholders(sql, parts);
}
