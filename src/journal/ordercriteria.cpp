/*
 * Translates between the period texts of the pickers, the stored order dates and the texts a table
 * shows or a statement needs. The functions are independent of one another and work on their
 * arguments alone.
 */
#include "ordercriteria.h"

#include "database.h"

#include <QRegularExpression>

QString orderPeriodCondition(const QString &year, const QString &month, bool from)
{
    if (year.isEmpty())
        return QString();
    // The bare sign compares the years and gets "=" added for the months, so the bound month
    // itself is admitted: from 2024 and 3 means year > 2024, or year = 2024 and month >= 3.
    const QString later = from ? QStringLiteral(">") : QStringLiteral("<");
    QString condition =
        QStringLiteral("AND (cast(substr(cast(ZVO.order_date AS text), 1, 4) as int) %1 %2 OR "
                       "substr(cast(ZVO.order_date AS text), 1, 4) = %2 ")
            .arg(later, sqlValue(year));
    if (month.isEmpty())
        return condition + QStringLiteral(") ");
    return condition + QStringLiteral("AND cast(substr(cast(ZVO.order_date AS text), 6, 2) as int) %1= %2) ")
                           .arg(later, sqlValue(month));
}

QString periodYear(const QString &period)
{
    // Without qMax a text of one character would ask left() for -1 characters, which returns the
    // whole text instead of none.
    return period.left(qMax(0, period.size() - 2));
}

QString periodMonth(const QString &period)
{
    const QString month = period.right(2);
    bool ok = false;
    const int number = month.toInt(&ok);
    return ok && number > 0 ? QString::number(number) : QString();
}

bool isFullPeriod(const QString &period)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}(0[1-9]|1[0-2])$"));
    return form.match(period).hasMatch();
}

QString storedDateText(const QVariant &value)
{
    // A stored "yyyy-MM-dd" text is turned round by its characters: a summary reads a
    // date per line, and parsing it as a date costs more than the rest of the line.
    const QString text = variantText(value);
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return text;
    // The copying skips places 2 and 5, where the points filled in here stay: "2024-03-05" becomes
    // "05.03.2024".
    QString shown(10, QLatin1Char('.'));
    const QChar *from = text.constData();
    QChar *to = shown.data();
    to[0] = from[8];
    to[1] = from[9];
    to[3] = from[5];
    to[4] = from[6];
    for (int i = 0; i < 4; ++i)
        to[6 + i] = from[i];
    return shown;
}
