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

// The sign of a decimal text: -1, 0 or 1 (a negative zero is zero).
int signOf(const QString &number)
{
    if (!isNonZero(absoluteNumber(number)))
        return 0;
    return number.startsWith(QLatin1Char('-')) ? -1 : 1;
}

// a compared with b: -1, 0 or 1.
int order(const QString &a, const QString &b)
{
    return signOf(subtractNumbers(a, b));
}

// The cost per unit is the sum of the three figures and the full cost the volume times
// the cost per unit, as the lines table computes them.
bool addsUp(const SmetaTotals::Line &line)
{
    if (line.volume.isEmpty() || line.unitSum.isEmpty() || line.full.isEmpty())
        return false;
    const QString parts = addNumbers(addNumbers(line.direct, line.overhead), line.profit);
    return order(parts.isEmpty() ? zero : parts, line.unitSum) == 0
           && order(SmetaAmounts::product(line.volume, line.unitSum), line.full) == 0;
}

} // namespace

int SmetaTotals::figureToMove(const QString (&remainders)[3], bool missing)
{
    // A kopeck missing goes to the figure rounded down furthest (the largest remainder),
    // one over comes back from the figure rounded up furthest (the smallest).
    const int wanted = missing ? 1 : -1;
    int chosen = -1;
    bool tie = false;
    for (int step = 0; step < 3; ++step) {
        const int i = (tieTurn + step) % 3;
        if (chosen < 0) {
            chosen = i;
            continue;
        }
        const int compared = order(remainders[i], remainders[chosen]);
        if (compared == wanted) {
            chosen = i;
            tie = false;
        } else if (compared == 0) {
            tie = true;
        }
    }
    if (tie)
        tieTurn = (chosen + 1) % 3;
    return chosen;
}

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
    QString remainders[3];
    for (int i = 0; i < 3; ++i)
        remainders[i] = subtractNumbers(exactProduct(figures[i], line.volume), rounded[i]);
    QString difference = subtractNumbers(line.full, addNumbers(addNumbers(rounded[0], rounded[1]), rounded[2]));
    // Each rounding is off by at most half a kopeck (and a little for the four places
    // first), so at most two kopecks are missing or over.
    for (int step = 0; step < 3; ++step) {
        const int sign = signOf(difference);
        if (sign == 0)
            break;
        const int i = figureToMove(remainders, sign > 0);
        if (sign > 0) {
            rounded[i] = addNumbers(rounded[i], kopeck);
            remainders[i] = subtractNumbers(remainders[i], kopeck);
            difference = subtractNumbers(difference, kopeck);
        } else {
            rounded[i] = subtractNumbers(rounded[i], kopeck);
            remainders[i] = addNumbers(remainders[i], kopeck);
            difference = addNumbers(difference, kopeck);
        }
    }
    return {rounded[0], rounded[1], rounded[2]};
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
