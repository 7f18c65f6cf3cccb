/*
 * Both month lists are globals that stay empty until initMonthNames assigns them.
 * dateWithMonthName splits a dotted date and looks its month up through monthListEntry, so before
 * that call even a well-formed date comes out as an empty text.
 */
#include "russianwords.h"

#include <QRegularExpression>

QStringList monthNames;
QStringList monthNamesGenitive;

void initMonthNames()
{
    monthNames = QStringList{
        QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
        QStringLiteral("Апрель"), QStringLiteral("Май"), QStringLiteral("Июнь"),
        QStringLiteral("Июль"), QStringLiteral("Август"), QStringLiteral("Сентябрь"),
        QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
    monthNamesGenitive = QStringList{
        QStringLiteral("Января"), QStringLiteral("Февраля"), QStringLiteral("Марта"),
        QStringLiteral("Апреля"), QStringLiteral("Мая"), QStringLiteral("Июня"),
        QStringLiteral("Июля"), QStringLiteral("Августа"), QStringLiteral("Сентября"),
        QStringLiteral("Октября"), QStringLiteral("Ноября"), QStringLiteral("Декабря")};
}

QString monthListEntry(const QStringList &names, int month)
{
    // The size test covers a list still empty or shorter than twelve names, where at() would read
    // out of range.
    if (month < 1 || month > 12 || month > names.size())
        return QString();
    return names.at(month - 1);
}

QString dateWithMonthName(const QString &date)
{
    if (date.isEmpty())
        return QString();
    const QStringList parts = date.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() < 3)
        return QStringLiteral("");
    // toInt alone would also accept a signed part such as "+3".
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(parts.at(1)).hasMatch())
        return QStringLiteral("");
    const QString month = monthListEntry(monthNamesGenitive, parts.at(1).toInt());
    if (month.isEmpty())
        return QStringLiteral("");
    // Day and year are copied as written: "5.3.19" gives "5 Марта 19 г.".
    return QStringLiteral("%1 %2 %3 г.").arg(parts.at(0), month, parts.at(2));
}
