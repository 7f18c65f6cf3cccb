/*
 * Splits the order dock's context text into its four parts and checks that a key is a number
 * before it enters SQL.
 */
#include "orderinfokey.h"

OrderInfoKey OrderInfoKey::parse(const QString &infoKey)
{
    OrderInfoKey parts;
    QString *targets[] = {&parts.planKey, &parts.planLineType, &parts.planLineKey};
    int start = 0;
    for (QString *target : targets) {
        const int separator = infoKey.indexOf(QLatin1Char(';'), start);
        // The last part present takes the rest: "7;1" gives plan key 7 and kind 1, and the others
        // stay empty.
        if (separator < 0) {
            *target = infoKey.mid(start);
            return parts;
        }
        *target = infoKey.mid(start, separator - start);
        start = separator + 1;
    }
    parts.orderKey = infoKey.mid(start);
    return parts;
}

QString keyLiteral(const QString &key)
{
    int digits = 0;
    for (int i = 0; i < key.size(); ++i) {
        const QChar ch = key.at(i);
        if (i == 0 && ch == QLatin1Char('-'))
            continue;
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return QStringLiteral("NULL");
        ++digits;
    }
    // A lone "-" or an empty key has no digit and gives NULL as well.
    return digits > 0 ? key : QStringLiteral("NULL");
}
