#pragma once
// SQL pieces of the time a work order or request spends in its statuses, shared by the
// status window of a request and the order journal.
#include <QString>

// Whole minutes of one status line of zv_orders_log, from its start (date_start,
// time_start) to its end (date_end, time_end); NULL while the line has no end. The
// columns are written bare, or after `alias` and a dot.
QString orderLineMinutesSql(const QString &alias = QString());

// The duration text of a number of minutes (an SQL expression, such as
// orderLineMinutesSql() or a sum of it): "[Y г ][M мес ][D д ]hh:mm" with whole days,
// months of 30.4375 days and years of 365.25 days, each part of value 0 left out but
// hours and minutes; NULL when the minutes are NULL.
QString orderDurationSql(const QString &minutes);
