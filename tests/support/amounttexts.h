#pragma once
// A count of kopecks as the decimal text of its amount ("-12.05"), for tests that
// compare a sum with the exact one they computed themselves in integers.
#include <QString>
#include <QtGlobal>

inline QString kopecksText(qint64 kopecks)
{
    return QStringLiteral("%1%2.%3")
        .arg(kopecks < 0 ? QStringLiteral("-") : QString())
        .arg(qAbs(kopecks) / 100)
        .arg(qAbs(kopecks) % 100, 2, 10, QLatin1Char('0'));
}
