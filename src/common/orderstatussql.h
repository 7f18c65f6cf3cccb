#pragma once
// SQL pieces of the status of a work order or request and of the time it spends in its
// statuses, shared by the order list, the status window and the order journal.
#include <QString>

// Status of a request just taken in ("принята"); its line is written with the request.
extern const char *const acceptedOrderStatus;

// The ORDER BY list of status lines (of the table alias given) from the latest to the
// earliest: by start date, start time and key; a line without a start date or time counts
// as earlier than one with it.
QString statusLinesLatestFirst(const QString &alias);

// The current status of each order, as a derived table (order_key, status_key, line_key)
// to be followed by its alias: the line the order stands at, read from its status lines
// by their starts (date, time, then key; a line without a start is the earliest). An
// executor is a brigade or an employee, as the status lines' check tells them apart
// (StatusLineChain: a line naming a brigade is the brigade's); lines of neither are the
// common lines. With one executor or none it is the latest line of all. With more than one,
// each executor's latest line counts, and the order stands at the smallest of their
// statuses past the accepted one: it has reached a status when every executor has (none
// when no executor is past acceptance). An order without status lines has none.
// `orderKey` (an SQL value) limits it to one order.
QString currentStatusLines(const QString &orderKey = QString());

// currentStatusLines() as the derived table ST with its join condition on the orders
// (alias ZVO), to be written after "LEFT JOIN " or "JOIN ".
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
