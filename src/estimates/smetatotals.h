#pragma once
// The totals of an estimate's direct expenses, overhead and profit. A line shows these
// figures per unit of its volume beside its full cost, which is for the whole volume;
// the totals take each line's figures for its volume, rounded as the full cost is (the
// product to four places, then to two), so that with the total of the full costs they
// add up.
//
// Three products rounded each by itself may miss the line's full cost (the rounded
// product of the volume and their sum) by a kopeck or two. Those kopecks go to the
// figures that the rounding moved furthest the other way (on a tie, to the larger
// figure, then to the one shown first), so that the line's three parts add up to its
// full cost exactly. A line whose own figures do not add up (the cost per unit is not
// the sum of the three, or the full cost is not the volume times the cost per unit)
// keeps its three rounded products as they are.
#include <QString>
#include <QStringList>

class SmetaTotals
{
public:
    // The amounts of a stored line as decimal texts with a point; empty when NULL.
    struct Line
    {
        QString volume;
        QString unitSum;
        QString direct;
        QString overhead;
        QString profit;
        QString full;
    };

    // The direct expenses, overhead and profit of the line for its volume.
    static QStringList partsForVolume(const Line &line);

    // Adds the line's parts to the totals.
    void add(const Line &line);

    // The totals so far; empty before the first line.
    QString direct() const { return sums[0]; }
    QString overhead() const { return sums[1]; }
    QString profit() const { return sums[2]; }

private:
    QString sums[3];
};
