#pragma once
// The SELECT of the order list: one row per order of the chosen kind that passes the
// filters, 20 columns (shown texts, hidden sort keys, the current status of a request or
// the plan of an order), ordered by date, number (by its figures: 3 before 10), house name and house sort key. The
// order named by the dock's context and the order the form shows are listed whatever the
// filters say. The plan and fact
// sums come as stored, for their shown texts and sort keys (orderListAmountText and
// orderListAmountSortKey) in the columns of sums and of their keys.
#include <QString>

struct OrderListCriteria
{
    QString orderType;       // "1" orders without request, "2" requests, else both
    QString expenditureCode;
    QString callReason;
    QString ukCode;
    QString serviceFirmCode;
    QString serviceCode;
    QString sumFact;         // decimal text with "."; empty or zero: no filter
    QString houseCode;
    QString year;            // of the period
    QString month;           // 1 to 12
    QString planKey;         // the dock's plan context
    QString orderKey;        // the dock's order context
    QString shownKey;        // the order the form shows, listed whatever the filters say
};

// Columns of the list that the panel reads by number.
enum OrderListColumn {
    OrderListCaption = 0,
    OrderListKey = 1,
    OrderListDate = 2,
    OrderListNumber = 3,
    OrderListHouse = 4,
    OrderListFlat = 5,
    OrderListReason = 9,
    OrderListPriority = 10,
    OrderListStart = 11,
    OrderListEnd = 12,
    OrderListSumPlan = 13,
    OrderListSumFact = 14,
    OrderListDateSort = 15,
    OrderListStatusOrPlan = 16,
    OrderListSumPlanSort = 17,
    OrderListSumFactSort = 18,
    OrderListHouseSort = 19,
    OrderListColumnCount = 20
};

QString orderListQuery(const OrderListCriteria &criteria);
