#include "roundingshares.h"

#include "decimaltext.h"

namespace {

// A unit divided among up to sixteen tied figures without a remainder.
const qint64 DuePerUnit = 720720;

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

QString unitOf(int decimals)
{
    if (decimals <= 0)
        return QStringLiteral("1");
    return QStringLiteral("0.") + QString(decimals - 1, QLatin1Char('0')) + QLatin1Char('1');
}

} // namespace

int RoundingShares::chosen(const QList<Figure> &figures, bool missing)
{
    // A unit missing goes to the figure rounded down furthest (the largest remainder), one
    // over comes back from the figure rounded up furthest (the smallest).
    const int wanted = missing ? 1 : -1;
    QList<int> tied;
    for (int i = 0; i < figures.size(); ++i) {
        if (figures.at(i).rounded.isEmpty())
            continue;
        const int compared = tied.isEmpty() ? wanted : order(figures.at(i).remainder, figures.at(tied.first()).remainder);
        if (compared == wanted)
            tied = {i};
        else if (compared == 0)
            tied << i;
    }
    if (tied.size() < 2)
        return tied.isEmpty() ? -1 : tied.first();
    int best = -1;
    qint64 bestLead = 0;
    for (const int i : tied) {
        Turns &column = turns[figures.at(i).column];
        column.due += DuePerUnit / tied.size();
        const qint64 lead = column.due - column.moved;
        if (best < 0 || lead > bestLead) {
            best = i;
            bestLead = lead;
        }
    }
    turns[figures.at(best).column].moved += DuePerUnit;
    return best;
}

QStringList RoundingShares::settle(QList<Figure> figures, const QString &sum, int decimals)
{
    QString total;
    for (const Figure &figure : figures) {
        if (!figure.rounded.isEmpty())
            total = total.isEmpty() ? figure.rounded : addNumbers(total, figure.rounded);
    }
    const QString unit = unitOf(decimals);
    QString difference = subtractNumbers(sum.isEmpty() ? QStringLiteral("0") : sum,
                                         total.isEmpty() ? QStringLiteral("0") : total);
    // Each figure moves a few units at most where the figures make the sum; the bound
    // only keeps a sum they do not make from turning over for long.
    for (int step = 0; step < 8 * figures.size() && signOf(difference) != 0; ++step) {
        const bool missing = signOf(difference) > 0;
        const int i = chosen(figures, missing);
        if (i < 0)
            break;
        Figure &figure = figures[i];
        if (missing) {
            figure.rounded = addNumbers(figure.rounded, unit);
            figure.remainder = subtractNumbers(figure.remainder, unit);
            difference = subtractNumbers(difference, unit);
        } else {
            figure.rounded = subtractNumbers(figure.rounded, unit);
            figure.remainder = addNumbers(figure.remainder, unit);
            difference = addNumbers(difference, unit);
        }
        // A difference that is not a whole number of units leaves the rest unsettled.
        if (order(absoluteNumber(difference), unit) < 0)
            break;
    }
    QStringList rounded;
    for (const Figure &figure : figures)
        rounded << (figure.rounded.isEmpty() ? figure.rounded : roundNumber(figure.rounded, decimals));
    return rounded;
}

QStringList RoundingShares::share(const QStringList &exact, const QString &sum, int decimals,
                                  const QList<int> &columns)
{
    QList<Figure> figures;
    for (int i = 0; i < exact.size(); ++i) {
        Figure figure;
        figure.column = i < columns.size() ? columns.at(i) : i;
        if (!exact.at(i).isEmpty()) {
            figure.rounded = roundNumber(exact.at(i), decimals);
            figure.remainder = subtractNumbers(exact.at(i), figure.rounded);
        }
        figures << figure;
    }
    return settle(figures, sum, decimals);
}
