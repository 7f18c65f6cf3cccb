#pragma once
// Duration texts of the order journal and the typing aid of time-of-day fields.
//
// A duration text is "[Y г ][M мес ][D д ]hh:mm", parts of value 0 left out except
// hours and minutes (1 мес 3 д 04:05, 00:45); "--" marks a duration that cannot be
// read and an empty text is no duration.
#include <QString>

// a + b as a duration text: minutes carry past 59, hours past 23, days past 30 (a month
// is 31 days in these sums), months past 11; "--" when either cannot be read.
QString durationText(const QString &a, const QString &b);

// Cleans a time of day while it is typed: keeps the longest beginning that can still
// become hh:mm (00:00 to 23:59) and appends ":" after two characters.
QString checkTimeOfDay(const QString &text);
