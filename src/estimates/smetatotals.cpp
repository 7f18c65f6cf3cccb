#include "smetatotals.h"

#include "decimaltext.h"
#include "smetaamounts.h"

namespace {

const QString kopeck = QStringLiteral("0.01");
const QString zero = QStringLiteral("0");

int fractionDigits(const QString &number)
{
    const int point = number.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : number.size() - point - 1;
}

// a × b without rounding: as many places as both factors have together.
QString exactProduct(const QString &a, const QString &b)
{
    return multiplyNumbers(a, b, fractionDigits(a) + fractionDigits(b));
}

bool same(const QString &a, const QString &b)
{
    return compareNumbers(a, QStringLiteral("="), b);
}

// The cost per unit is the sum of the three figures and the full cost the volume times
// the cost per unit, as the lines table computes them.
bool addsUp(const SmetaTotals::Line &line)
{
    if (line.volume.isEmpty() || line.unitSum.isEmpty() || line.full.isEmpty())
        return false;
    const QString parts = addNumbers(addNumbers(line.direct, line.overhead), line.profit);
    return same(parts.isEmpty() ? zero : parts, line.unitSum)
           && same(SmetaAmounts::product(line.volume, line.unitSum), line.full);
}

// The figure to move a kopeck: the one whose rounding went furthest against the
// missing kopeck (the largest remainder when one is missing, the smallest when one is
// over), on a tie the larger figure, then the first.
int figureToMove(const QString (&remainders)[3], const QString (&rounded)[3], bool missing)
{
    int chosen = 0;
    for (int i = 1; i < 3; ++i) {
        const QString &candidate = remainders[i];
        const QString &best = remainders[chosen];
        if (same(candidate, best)) {
            if (compareNumbers(absoluteNumber(rounded[i]), QStringLiteral(">"), absoluteNumber(rounded[chosen])))
                chosen = i;
        } else if (compareNumbers(candidate, missing ? QStringLiteral(">") : QStringLiteral("<"), best)) {
            chosen = i;
        }
    }
    return chosen;
}

} // namespace

QStringList SmetaTotals::partsForVolume(const Line &line)
{
    const QString figures[3] = {line.direct.isEmpty() ? zero : line.direct,
                                line.overhead.isEmpty() ? zero : line.overhead,
                                line.profit.isEmpty() ? zero : line.profit};
    QString rounded[3];
    for (int i = 0; i < 3; ++i)
        rounded[i] = SmetaAmounts::product(figures[i], line.volume);
    if (addsUp(line)) {
        QString remainders[3];
        for (int i = 0; i < 3; ++i)
            remainders[i] = subtractNumbers(exactProduct(figures[i], line.volume), rounded[i]);
        QString difference =
            subtractNumbers(line.full, addNumbers(addNumbers(rounded[0], rounded[1]), rounded[2]));
        // Each rounding is off by at most half a kopeck (and a little for the four places
        // first), so at most two kopecks are missing or over.
        for (int step = 0; step < 3; ++step) {
            const bool missing = compareNumbers(difference, QStringLiteral(">"), zero);
            if (!missing && !compareNumbers(difference, QStringLiteral("<"), zero))
                break;
            const int i = figureToMove(remainders, rounded, missing);
            if (missing) {
                rounded[i] = addNumbers(rounded[i], kopeck);
                remainders[i] = subtractNumbers(remainders[i], kopeck);
                difference = subtractNumbers(difference, kopeck);
            } else {
                rounded[i] = subtractNumbers(rounded[i], kopeck);
                remainders[i] = addNumbers(remainders[i], kopeck);
                difference = addNumbers(difference, kopeck);
            }
        }
    }
    return {rounded[0], rounded[1], rounded[2]};
}

void SmetaTotals::add(const Line &line)
{
    const QStringList parts = partsForVolume(line);
    for (int i = 0; i < 3; ++i)
        sums[i] = sums[i].isEmpty() ? parts.at(i) : addNumbers(sums[i], parts.at(i));
}
