#include "regularworklist.h"

#include "appglobals.h"
#include "dbconnection.h"
#include "documentnumbers.h"
#include "orderinfokey.h"
#include "sqltextbuilders.h"
#include "unlistedreference.h"

namespace {

QString yearOf(const QString &column)
{
    return QStringLiteral("substr(cast(%1 as text), 1, 4)").arg(column);
}

QString monthOf(const QString &column)
{
    return QStringLiteral("cast(substr(cast(%1 as text), 6, 2) as int)").arg(column);
}

// The orders from the start month on (`op` ">", with ">=" for the month) or up to the end
// month ("<", "<="): a later (earlier) year, or the same year and, when a month is
// chosen, a month not before (after) it.
QString periodBound(const QString &year, const QString &month, const QString &op)
{
    if (year.isEmpty())
        return QString();
    const QString date = QStringLiteral("ZVO.order_date");
    const QString monthCondition =
        month.isEmpty() ? QString()
                        : QStringLiteral("AND %1 %2= %3").arg(monthOf(date), op, keyLiteral(month));
    return QStringLiteral("AND (cast(%1 as int) %2 %3 OR %1 = '%3' %4) ")
        .arg(yearOf(date), op, keyLiteral(year), monthCondition);
}

QString filterClauses(const RegularWorkListCriteria &c)
{
    QString clauses;
    const auto add = [&clauses](const char *pattern, const QString &code) {
        if (!code.isEmpty())
            clauses += QString::fromLatin1(pattern).arg(keyLiteral(code));
    };
    add("AND expenditure_code = %1 ", c.expenditureCode);
    add("AND call_reason = %1 ", c.callReason);
    add("AND UK_code = %1 ", c.ukCode);
    add("AND service_code = %1 ", c.serviceCode);
    add("AND ServiseFirm_code = %1 ", c.serviceFirmCode);
    if (c.houseCode.isEmpty())
        clauses += QStringLiteral("AND ZVO.house_code IS NULL ");
    else
        add("AND ZVO.house_code = %1 ", c.houseCode);
    clauses += periodBound(c.startYear, c.startMonth, QStringLiteral(">"));
    clauses += periodBound(c.endYear, c.endMonth, QStringLiteral("<"));
    return clauses;
}

// The attributes of a series: a code chosen, or none.
QString seriesClauses(const RegularWorkListCriteria &c)
{
    QString clauses;
    const auto add = [&clauses](const char *column, const QString &code) {
        clauses += code.isEmpty() ? QStringLiteral("AND ZVO.%1 IS NULL ").arg(QLatin1String(column))
                                  : QStringLiteral("AND ZVO.%1 = %2 ").arg(QLatin1String(column), keyLiteral(code));
    };
    add("expenditure_code", c.expenditureCode);
    add("call_reason", c.callReason);
    add("UK_code", c.ukCode);
    add("service_code", c.serviceCode);
    add("ServiseFirm_code", c.serviceFirmCode);
    add("house_code", c.houseCode);
    return clauses;
}

} // namespace

QString regularWorkSeriesOrdersQuery(const RegularWorkListCriteria &criteria, const QString &jobKey, const QDate &from,
                                     const QDate &to)
{
    const QString lines = QStringLiteral("SELECT 1 FROM %1ZV_Order_Lines L WHERE L.order_key = ZVO.order_key").arg(tablePrefix);
    const QString job = jobKey.isEmpty()
                            ? QStringLiteral("AND NOT EXISTS (%1) ").arg(lines)
                            : QStringLiteral("AND EXISTS (%1 AND L.job_key = %2) ").arg(lines, keyLiteral(jobKey));
    // The dates as a range of stored dates, which the index of the orders' dates finds
    // without reading the orders of other months.
    const QString dates = QStringLiteral("AND ZVO.order_date >= %1 AND ZVO.order_date < %2 ")
                              .arg(DbDialect::dateLiteral(from), DbDialect::dateLiteral(to.addDays(1)));
    return QStringLiteral("SELECT ZVO.order_number, %1 FROM %2ZV_Orders ZVO WHERE (1=1 %3%4%5) "
                          "ORDER BY %7, %6, ZVO.order_number")
        .arg(sqlDateText(QStringLiteral("ZVO.order_date")), tablePrefix, dates, seriesClauses(criteria), job,
             sqlDocumentNumberSortKey(QStringLiteral("ZVO.order_number")), sqlDateSortKey(QStringLiteral("ZVO.order_date")));
}

QString regularWorkListQuery(const RegularWorkListCriteria &criteria)
{
    // The houses are joined on the left: without a house the list shows the orders that
    // have none, and an order whose house is gone with its house marked (so are a gone
    // call reason and plan). Column 15
    // orders by the stored day as "yyyyMMdd", then the numbers go by their figures. The
    // start and end show the date alone when no time is stored. The
    // sums (columns 13 and 14) and their sort keys (17 and 18) come as the stored numbers:
    // the panel writes their texts, as the order list does.
    const QString sql = QStringLiteral(
        "SELECT %1 || ', №'|| order_number ||' / '|| %11, ZVO.order_key, %1, order_number, %11, "
        "object_info, entrance, level_num, enter_code, %12, priority, "
        "%2, %3, "
        "sum_plan, sum_fact, %10, %5, sum_plan, sum_fact, %6 AS HouseCode "
        "FROM %7ZV_Orders ZVO LEFT JOIN %7houses H ON H.house_code = ZVO.house_code "
        "LEFT JOIN %7zv_call_reasons CR ON CR.reason_key = ZVO.call_reason "
        "LEFT JOIN %7zv_work_plans WP ON WP.plan_key = ZVO.plan_key LEFT JOIN %8"
        "WHERE (1=1 %9) ORDER BY 16, %4, 4, 5, 20");
    return fillPlaceholders(sql, {sqlDateText(QStringLiteral("ZVO.order_date")),
                                  sqlDateTimeText(QStringLiteral("execute_date_start"),
                                                  QStringLiteral("execute_time_start")),
                                  sqlDateTimeText(QStringLiteral("execute_date_end"),
                                                  QStringLiteral("execute_time_end")),
                                  sqlDocumentNumberSortKey(QStringLiteral("ZVO.order_number")),
                                  UnlistedReference::shownName(sqlDateText(QStringLiteral("plan_date"))
                                                                   + QStringLiteral("|| ', №'|| plan_number"),
                                                               QStringLiteral("ZVO.plan_key"),
                                                               QStringLiteral("WP.plan_key")),
                                  houseSortKeySql(),
                                  tablePrefix,
                                  houseSortJoinSql(),
                                  filterClauses(criteria),
                                  sqlDateSortKey(QStringLiteral("ZVO.order_date")),
                                  UnlistedReference::shownHouseName(QStringLiteral("ZVO.house_code")),
                                  UnlistedReference::shownName(QStringLiteral("reason_name"),
                                                               QStringLiteral("ZVO.call_reason"),
                                                               QStringLiteral("CR.reason_key"))});
}

RegularWorkListLayout regularWorkListLayout(int desktopWidth)
{
    const bool narrow = desktopWidth < orderWideDesktop;
    RegularWorkListLayout layout;
    layout.titles = orderListTitles(narrow, QStringLiteral("Начало\nвыполнения"), QStringLiteral("Окончание\nвыполнения"),
                                    QStringLiteral("План"));
    const QList<int> base = narrow
        ? QList<int>{1, 1, 50, 50, 120, 30, 55, 30, 75, 100, 60, 70, 70, 50, 50, 1, 100, 5, 5, 5}
        : QList<int>{1, 1, 65, 70, 250, 60, 55, 30, 80, 200, 70, 95, 95, 85, 85, 1, 200, 5, 5, 5};
    layout.hidden = orderListHiddenColumns(narrow);
    layout.widths = orderListWidths(base, layout.hidden, desktopWidth);
    return layout;
}

int regularWorkSortColumn(int column)
{
    switch (column) {
    case RegularWorkListDate: return RegularWorkListDateSort;
    case RegularWorkListHouse: return RegularWorkListHouseSort;
    case RegularWorkListSumPlan: return RegularWorkListSumPlanSort;
    case RegularWorkListSumFact: return RegularWorkListSumFactSort;
    default: return column;
    }
}
