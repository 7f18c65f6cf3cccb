#include "ordercriteria.h"

#include "database.h"

#include <QDate>
#include <QRegularExpression>

QString orderPeriodCondition(const QString &year, const QString &month, bool from)
{
    if (year.isEmpty())
        return QString();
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
    const QString text = variantText(value);
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : text;
}
