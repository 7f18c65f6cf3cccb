#include "smetatotals.h"

#include "decimaltext.h"
#include "smetaamounts.h"

namespace {

const QString zero = QStringLiteral("0");

// a and b are the same number (a negative zero is zero).
bool sameNumber(const QString &a, const QString &b)
{
    return !isNonZero(absoluteNumber(subtractNumbers(a, b)));
}

// The cost per unit is the sum of the three figures and the full cost the volume times
// the cost per unit, as the lines table computes them.
bool addsUp(const SmetaTotals::Line &line)
{
    if (line.volume.isEmpty() || line.unitSum.isEmpty() || line.full.isEmpty())
        return false;
    const QString parts = addNumbers(addNumbers(line.direct, line.overhead), line.profit);
    return sameNumber(parts.isEmpty() ? zero : parts, line.unitSum)
           && sameNumber(SmetaAmounts::product(line.volume, line.unitSum), line.full);
}

} // namespace

QStringList SmetaTotals::partsForVolume(const Line &line)
{
    if (line.volume.isEmpty())
        return {QString(), QString(), QString()};
    const QString figures[3] = {line.direct.isEmpty() ? zero : line.direct,
                                line.overhead.isEmpty() ? zero : line.overhead,
                                line.profit.isEmpty() ? zero : line.profit};
    QString rounded[3];
    for (int i = 0; i < 3; ++i)
        rounded[i] = SmetaAmounts::product(figures[i], line.volume);
    if (!addsUp(line))
        return {rounded[0], rounded[1], rounded[2]};
    QList<RoundingShares::Figure> parts;
    for (int i = 0; i < 3; ++i)
        parts << RoundingShares::Figure{rounded[i], subtractNumbers(exactProduct(figures[i], line.volume), rounded[i]), i};
    return shares.settle(parts, line.full, 2);
}

QStringList SmetaTotals::add(const Line &line)
{
    const QStringList parts = partsForVolume(line);
    const QString amounts[4] = {parts.at(0), parts.at(1), parts.at(2), line.full};
    for (int i = 0; i < 4; ++i) {
        if (!amounts[i].isEmpty())
            sums[i] = sums[i].isEmpty() ? amounts[i] : addNumbers(sums[i], amounts[i]);
    }
    return parts;
}
