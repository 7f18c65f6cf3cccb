/*
 * Keeps two running sums per column, one of the amounts as printed and one of the exact amounts,
 * and shares a printed sum out over its parts where rounding each alone would miss it. Lines enter
 * through add or addGroup; addRest then compares the stored totals with the exact sums and enters
 * the difference as a further line, and totals reads the printed sums. addRest has to follow the
 * lines, because it measures against what has been summed so far. The last function runs this
 * sequence over a table model and writes the results back into its cells.
 */
#include "printformtotals.h"

#include "decimaltext.h"

#include <QStandardItemModel>

namespace {

// Empty text means no amount, which is not the same as zero: a sum stays empty until a first
// amount arrives.
QString plus(const QString &sum, const QString &amount)
{
    if (amount.isEmpty())
        return sum;
    return sum.isEmpty() ? amount : addNumbers(sum, amount);
}

// The same number, a negative zero being zero.
bool same(const QString &a, const QString &b)
{
    return !isNonZero(absoluteNumber(subtractNumbers(a, b)));
}

} // namespace

PrintedLines::PrintedLines(const QList<int> &decimals)
    : places(decimals)
{
    for (int i = 0; i < places.size(); ++i) {
        sums << QString();
        exactSums << QString();
    }
}

void PrintedLines::addUpTo(const QList<int> &lineParts, int lineFull)
{
    parts = lineParts;
    full = lineFull;
}

QStringList PrintedLines::add(const QStringList &exact)
{
    QStringList printed;
    for (int i = 0; i < places.size(); ++i) {
        const QString amount = exact.value(i);
        printed << (amount.isEmpty() ? amount : roundNumber(amount, places.at(i)));
    }
    // Until addUpTo is called full is -1, and each amount is just rounded by itself.
    if (full >= 0 && full < places.size() && !printed.at(full).isEmpty()) {
        QStringList partAmounts;
        QString partsSum;
        for (const int part : parts) {
            partAmounts << exact.value(part);
            partsSum = plus(partsSum, exact.value(part));
        }
        // Only a line whose parts make its full sum as it is printed: the others show
        // what they hold.
        if (!partsSum.isEmpty() && same(roundNumber(partsSum, places.at(full)), printed.at(full))) {
            // With two places, parts 1.005 and 1.005 would each print as 1.01 and make 2.02, while
            // the full sum prints as 2.01; the share-out works towards 2.01. Its results come back
            // in the order of `parts`.
            const QStringList shared = lineShares.share(partAmounts, printed.at(full), places.at(full), parts);
            for (int i = 0; i < parts.size(); ++i)
                printed[parts.at(i)] = shared.at(i);
        }
    }
    // This has to follow the share-out, so that the printed sums take the adjusted parts.
    for (int i = 0; i < places.size(); ++i) {
        sums[i] = plus(sums.at(i), printed.at(i));
        exactSums[i] = plus(exactSums.at(i), exact.value(i));
    }
    return printed;
}

QStringList PrintedLines::totals() const
{
    QStringList rounded;
    for (int i = 0; i < places.size(); ++i)
        rounded << (sums.at(i).isEmpty() ? sums.at(i) : roundNumber(sums.at(i), places.at(i)));
    return rounded;
}

QStringList PrintedLines::addGroup(int column, const QStringList &exact, const QString &exactSum,
                                   const QString &printed)
{
    // For a column outside the table the amounts go back unrounded and count nowhere.
    if (column < 0 || column >= places.size())
        return exact;
    const int decimals = places.at(column);
    QString sum;
    for (const QString &amount : exact)
        sum = plus(sum, amount);
    QStringList rounded;
    // Here the exact sums are compared without rounding, unlike in add: 10.004 does not match
    // 10.00.
    if (!sum.isEmpty() && !exactSum.isEmpty() && !printed.isEmpty() && same(sum, exactSum)) {
        rounded = groupShares.share(exact, printed, decimals);
    } else {
        for (const QString &amount : exact)
            rounded << (amount.isEmpty() ? amount : roundNumber(amount, decimals));
    }
    for (int i = 0; i < exact.size(); ++i) {
        sums[column] = plus(sums.at(column), rounded.at(i));
        exactSums[column] = plus(exactSums.at(column), exact.at(i));
    }
    return rounded;
}

QStringList PrintedLines::addRest(const QStringList &storedTotals)
{
    QStringList rest;
    bool any = false;
    for (int i = 0; i < places.size(); ++i) {
        const QString total = storedTotals.value(i);
        const QString lines = exactSums.at(i);
        // A total of 100 over lines of 90 leaves 10. A total below its lines leaves a negative
        // rest, which counts as well.
        const QString beyond = total.isEmpty() || lines.isEmpty() ? total : subtractNumbers(total, lines);
        // The second condition lets a stored 0 in a column without lines print as 0 instead of
        // vanishing.
        const bool counts = isNonZero(absoluteNumber(beyond)) || (lines.isEmpty() && !total.isEmpty());
        rest << (counts ? beyond : QString());
        any = any || counts;
    }
    return any ? add(rest) : QStringList();
}

void kopeckLinesWithTheirTotals(QStandardItemModel *rows, int totalRow, const QList<int> &columns,
                                const QList<int> &parts, int full)
{
    if (!rows || totalRow < 0 || totalRow >= rows->rowCount())
        return;
    QList<int> kopecks;
    QList<int> lineParts;
    for (int i = 0; i < columns.size(); ++i)
        kopecks << 2;
    // Model columns become positions within `columns`: for columns 4, 6, 7 the part 6 becomes 1. A
    // part not listed gives -1, which turns the share-out off below.
    for (const int part : parts)
        lineParts << columns.indexOf(part);
    PrintedLines lines(kopecks);
    if (!lineParts.contains(-1) && columns.contains(full))
        lines.addUpTo(lineParts, columns.indexOf(full));

    for (int row = 0; row < totalRow; ++row) {
        QStringList exact;
        for (const int column : columns)
            exact << rows->index(row, column).data(Qt::EditRole).toString();
        const QStringList printed = lines.add(exact);
        for (int i = 0; i < columns.size(); ++i)
            rows->setData(rows->index(row, columns.at(i)), printed.at(i), Qt::EditRole);
    }
    QStringList stored;
    for (const int column : columns)
        stored << rows->index(totalRow, column).data(Qt::EditRole).toString();
    lines.addRest(stored);
    const QStringList totals = lines.totals();
    for (int i = 0; i < columns.size(); ++i)
        rows->setData(rows->index(totalRow, columns.at(i)), totals.at(i), Qt::EditRole);
}
