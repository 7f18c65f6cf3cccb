#include "columnfigures.h"

#include "dbconnection.h"
#include "decimaltext.h"
#include "shownnumbers.h"

#include <QCoreApplication>

namespace ColumnFigures {

namespace {

// The shape of the column as the program's database keeps it: on SQLite its digits before
// the point (at most 15) and the decimals the rest of the 15 significant digits leaves.
Column keptShape(Column column)
{
    if (!DbDialect::isSqlite())
        return column;
    const int integral = qMin(column.integerDigits, sqliteDigits);
    return Column{integral, qMax(0, qMin(column.decimals, sqliteDigits - integral))};
}

// The digits from the first one that is not zero to the last one that is not zero
// ("-0012.3400" has 4, "1000" has 1); 0 for zero.
int significantDigits(const QString &number)
{
    int first = -1;
    int last = -1;
    int position = 0;
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        if (c != QLatin1Char('0')) {
            if (first < 0)
                first = position;
            last = position;
        }
        ++position;
    }
    return first < 0 ? 0 : last - first + 1;
}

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

// The digits before the point of a plain decimal text ("-0012.50" has 2), leading zeros not
// counted; -1 for a text of another form, which the exact comparison judges.
int integerDigitsOf(const QString &number)
{
    int i = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool anyDigit = false;
    while (i < number.size() && number.at(i) == QLatin1Char('0')) {
        anyDigit = true;
        ++i;
    }
    int digits = 0;
    for (; i < number.size() && number.at(i) != QLatin1Char('.'); ++i) {
        if (number.at(i) < QLatin1Char('0') || number.at(i) > QLatin1Char('9'))
            return -1;
        ++digits;
    }
    for (++i; i < number.size(); ++i) {
        if (number.at(i) < QLatin1Char('0') || number.at(i) > QLatin1Char('9'))
            return -1;
        anyDigit = true;
    }
    return anyDigit || digits > 0 ? digits : -1;
}

} // namespace

bool keptWhole(const QString &number)
{
    return !DbDialect::isSqlite() || significantDigits(number) <= sqliteDigits;
}

bool fits(const QString &number, Column column)
{
    if (number.isEmpty())
        return true;
    if (!keptWhole(roundNumber(number, column.decimals)))
        return false;
    // Fewer digits before the point than the column has: rounding adds at most one, so it
    // fits whatever its decimals (most figures a save writes are judged here at once).
    const int digits = integerDigitsOf(number);
    if (digits >= 0 && digits < column.integerDigits)
        return true;
    // Rounded as the column rounds it: 9 999,99995 takes a fifth digit in a column of four
    // and two decimals.
    const QString rounded = roundNumber(number, column.decimals);
    return compareNumbers(magnitude(rounded), QStringLiteral("<="), nines(column));
}

QString largest(Column column)
{
    const Column kept = keptShape(column);
    return shownNumber(nines(kept), kept.decimals, true);
}

QString refusal(const QString &what, const QString &number, Column column)
{
    if (fits(number, column))
        return QString();
    const QString shown = shownNumber(number, column.decimals, true);
    // Within the range the database keeps, yet not whole: more significant digits than SQLite
    // keeps.
    if (compareNumbers(magnitude(roundNumber(number, column.decimals)), QStringLiteral("<="), nines(keptShape(column))))
        return QCoreApplication::translate("ColumnFigures",
                                           "%1 %2 нельзя записать без округления: база данных SQLite хранит не "
                                           "больше %3 значащих цифр числа (наибольшее число — %4).")
            .arg(what, shown, QString::number(sqliteDigits), largest(column));
    if (number.startsWith(QLatin1Char('-')))
        return QCoreApplication::translate("ColumnFigures",
                                           "%1 %2 меньше наименьшего числа, которое можно записать (-%3).")
            .arg(what, shown, largest(column));
    return QCoreApplication::translate("ColumnFigures", "%1 %2 больше наибольшего числа, которое можно записать (%3).")
        .arg(what, shown, largest(column));
}

} // namespace ColumnFigures
