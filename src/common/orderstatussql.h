#pragma once
// SQL pieces of the status of a work order or request and of the time it spends in its
// statuses, shared by the order list, the status window and the order journal.
#include <QString>

// Status of a request just taken in ("принята"); its line is written with the request.
extern const char *const acceptedOrderStatus;

// Derived table ST (status_key, order_key) with its join condition on the orders (alias
// ZVO), to be written after "LEFT JOIN " or "JOIN ". The current status of an order is
// read from its status lines grouped by worker (lines without a worker form one group):
// with more than one worker, the smallest of the group maxima above the accepted
// status (none when no maximum is above it); otherwise the largest status of all lines.
// An order without status lines has none.
QString currentStatusSubquery();

// Whole minutes of one status line of zv_orders_log, from its start (date_start,
// time_start) to its end (date_end, time_end); NULL while the line has no end. The
// columns are written bare, or after `alias` and a dot.
QString orderLineMinutesSql(const QString &alias = QString());

// The duration text of a number of minutes (an SQL expression, such as
// orderLineMinutesSql() or a sum of it; a fraction of a minute is dropped): "[Y г ][M мес ][D д ]hh:mm" with whole days,
// months of 30.4375 days and years of 365.25 days, each part of value 0 left out but
// hours and minutes; NULL when the minutes are NULL.
QString orderDurationSql(const QString &minuteCount);
