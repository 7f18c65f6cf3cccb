#pragma once
// The list of the regular-works panel: the work orders of the chosen house, firms, call
// reason, service and expenditure item whose dates fall into the period, with 20 columns
// (shown texts and hidden sort keys) ordered by date, number and house, and the columns'
// titles, widths and hidden columns for a desktop width.
#include "orderlistlayout.h"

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
    RegularWorkListHouse = 4,
    RegularWorkListSumPlan = 13,
    RegularWorkListSumFact = 14,
    RegularWorkListDateSort = 15,
    RegularWorkListSumPlanSort = 17,
    RegularWorkListSumFactSort = 18,
    RegularWorkListHouseSort = 19,
    RegularWorkListColumnCount = 20
};

QString regularWorkListQuery(const RegularWorkListCriteria &criteria);
// The count of the orders the list would show (one column, one row).
QString regularWorkCountQuery(const RegularWorkListCriteria &criteria);

// The list has the columns of the order list, with titles and narrow widths of its own.
using RegularWorkListLayout = OrderListLayout;

RegularWorkListLayout regularWorkListLayout(int desktopWidth);

// The hidden column that orders the list for a click on a column's header: the date by
// the stored date, the sums by their amounts, the house by its natural sort key; any
// other column by itself.
int regularWorkSortColumn(int column);
