#pragma once
// Dates and periods written for documents and captions, day and hour differences.
#include <QDate>
#include <QString>
#include <QTime>

// "\"05\" Марта 2019 г."; an invalid date gives an empty text.
QString quotedDateText(const QDate &date);
// "Март 2019 г." (or "Марта 2019 г." when genitive); empty unless both texts are
// given and the month is 1 to 12.
QString monthYearCaption(const QString &year, const QString &month, bool genitive);
// A month number counts year * 12 + month; 0 or less stands for no month and
// leaves both outputs null.
void splitMonthNumber(int monthNumber, QString *year, QString *month);
QString monthNumberCaption(int monthNumber, bool genitive);
// "За Январь 2019 г.", "С Марта по Май 2019 г." or "С Ноября 2018 г. по Февраль 2019 г.";
// an empty end takes the start; an empty part or a month outside 1 to 12 gives
// an empty text.
QString periodCaption(const QString &yearFrom, const QString &monthFrom,
                      const QString &yearTo, const QString &monthTo);

qint64 daysBetween(const QDate &from, const QDate &to);
// Days from the first "dd.MM.yyyy" date to the second counting both ends; empty
// when either text is empty.
QString dayCountText(const QString &from, const QString &to);
// Hours from start to end as a decimal text (seconds ignored), negative when the
// end is earlier.
QString hoursBetween(const QTime &start, const QTime &end);
// The head and the tail, with a "0" before a one-character tail ("2019", "3" gives
// "201903").
QString appendTwoDigits(const QString &head, const QString &tail);
