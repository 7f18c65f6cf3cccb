#pragma once
// The list of the regular-works panel: the work orders of the chosen house, firms, call
// reason, service and expenditure item whose dates fall into the period, with 20 columns
// (shown texts and hidden sort keys) ordered by date, number and house, and the columns'
// titles, widths and hidden columns for a desktop width.
#include "orderlistlayout.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct RegularWorkListCriteria
{
    QString expenditureCode;
    QString callReason;
    QString ukCode;
    QString serviceCode;
    QString serviceFirmCode;
    QString houseCode;       // empty: the orders without a house
    QString startYear;       // empty: no lower bound
    QString startMonth;      // 1 to 12; empty: the whole start year
    QString endYear;
    QString endMonth;
};

enum RegularWorkListColumn {
    RegularWorkListKey = 1,
    RegularWorkListDate = 2,
    RegularWorkListNumber = 3,
    RegularWorkListHouse = 4,
    RegularWorkListReason = 9,
    RegularWorkListPriority = 10,
    RegularWorkListStart = 11,
    RegularWorkListEnd = 12,
    RegularWorkListSumPlan = 13,
    RegularWorkListSumFact = 14,
    RegularWorkListDateSort = 15,
    RegularWorkListPlan = 16,
    RegularWorkListSumPlanSort = 17,
    RegularWorkListSumFactSort = 18,
    RegularWorkListHouseSort = 19,
    RegularWorkListColumnCount = 20
};

QString regularWorkListQuery(const RegularWorkListCriteria &criteria);

// The orders of one series dated from `from` to `to`: its house and attributes each as
// chosen (an attribute left empty matches only an order without it, not any; the period
// of the criteria plays no part) and its job (an order with a line of that job; without a
// job, an order without lines). Columns: the order's number and its date as "dd.MM.yyyy",
// ordered by date and number.
QString regularWorkSeriesOrdersQuery(const RegularWorkListCriteria &criteria, const QString &jobKey, const QDate &from,
                                     const QDate &to);

// The list has the columns of the order list, with titles and narrow widths of its own.
using RegularWorkListLayout = OrderListLayout;

RegularWorkListLayout regularWorkListLayout(int desktopWidth);

// The hidden column that orders the list for a click on a column's header: the date by
// the stored date, the sums by their amounts, the house by its natural sort key; any
// other column by itself (the number, the start and end and the priority by their cells'
// sort keys, sortOrderList).
int regularWorkSortColumn(int column);
