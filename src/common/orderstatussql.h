#pragma once
// SQL pieces of the status of a work order or request, shared by the order list and the
// order journal.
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
