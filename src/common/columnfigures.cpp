#include "columnfigures.h"

#include "decimaltext.h"
#include "shownnumbers.h"

#include <QCoreApplication>

namespace ColumnFigures {

namespace {

QString nines(Column column)
{
    const QString integral = column.integerDigits > 0 ? QString(column.integerDigits, QLatin1Char('9'))
                                                      : QStringLiteral("0");
    return column.decimals > 0 ? integral + QLatin1Char('.') + QString(column.decimals, QLatin1Char('9')) : integral;
}

QString magnitude(const QString &number)
{
    return number.startsWith(QLatin1Char('-')) ? number.mid(1) : number;
}

} // namespace

bool fits(const QString &number, Column column)
{
    if (number.isEmpty())
        return true;
    // Rounded as the column rounds it: 9 999,99995 takes a fifth digit in a column of four
    // and two decimals.
    const QString rounded = roundNumber(number, column.decimals);
    return compareNumbers(magnitude(rounded), QStringLiteral("<="), nines(column));
}

QString largest(Column column)
{
    return shownNumber(nines(column), column.decimals, true);
}

QString refusal(const QString &what, const QString &number, Column column)
{
    if (fits(number, column))
        return QString();
    const QString shown = shownNumber(number, column.decimals, true);
    if (number.startsWith(QLatin1Char('-')))
        return QCoreApplication::translate("ColumnFigures",
                                           "%1 %2 меньше наименьшего числа, которое можно записать (-%3).")
            .arg(what, shown, largest(column));
    return QCoreApplication::translate("ColumnFigures", "%1 %2 больше наибольшего числа, которое можно записать (%3).")
        .arg(what, shown, largest(column));
}

} // namespace ColumnFigures
