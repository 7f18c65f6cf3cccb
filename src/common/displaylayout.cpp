/*
 * Counts the decimals worth showing and shares a table's width among its columns, as two
 * independent functions that keep no state.
 */
#include "displaylayout.h"

int decimalPlaces(const QString &number)
{
    QString text = number;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    const int separator = text.indexOf(QLatin1Char(','));
    if (separator < 0)
        return 1;
    if (separator == 0)
        return 0;
    const int length = text.size();
    int trailingZeros = 0;
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
        ++trailingZeros;
    }
    // `length` was taken before the zeros were cut: "12,3400" gives 7 - 2 - 2 - 1 = 2.
    return length - separator - trailingZeros - 1;
}

QList<int> distributeColumnWidths(const QList<int> &widths, const QList<int> &fixedColumns,
                                  const QList<int> &keptColumns, int availableWidth, int reservedWidth)
{
    const int space = availableWidth - reservedWidth;
    if (space <= 0)
        return widths;
    int fixedSum = 0;
    int scalableSum = 0;
    for (int column = 0; column < widths.size(); ++column) {
        // Kept columns enter neither sum, so they do not shrink the others.
        if (keptColumns.contains(column))
            continue;
        if (fixedColumns.contains(column))
            fixedSum += widths.at(column);
        else
            scalableSum += widths.at(column);
    }
    // Every scalable column of width 0, or fixed columns wider than the space: the
    // scaled widths fall to the minimum of 1 below.
    const double factor = scalableSum > 0 ? double(space - fixedSum) / double(scalableSum) : 0.0;
    QList<int> result;
    result.reserve(widths.size());
    for (int column = 0; column < widths.size(); ++column) {
        int width = widths.at(column);
        // Widths 100, 200, 200 with the first fixed and a space of 300 give a factor of (300 -
        // 100) / 400 = 0.5, hence 100, 100, 100.
        if (!fixedColumns.contains(column) && !keptColumns.contains(column))
            width = static_cast<int>(width * factor);
        // The minimum also catches the negative widths that a negative factor produces.
        result.append(width < 1 ? 1 : width);
    }
    return result;
}
