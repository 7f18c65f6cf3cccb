#pragma once
// The direct expenses, overhead and profit of the lines of a printed estimate, and the
// totals of its columns. The lines table keeps these figures per unit of volume beside
// the full cost, which is for the whole volume; the printed estimate shows each line's
// figures for its volume, rounded as the full cost is (the product to four places, then
// to two), so that a line's three figures add up to its full cost and each column's
// lines add up to its total.
//
// Three products rounded each by itself may miss the line's full cost (the rounded
// product of the volume and their sum) by a kopeck or two. Each such kopeck goes to the
// figure that the rounding moved furthest from its exact value the other way (the
// largest remainder). Where figures were moved equally far, the kopeck goes to them in
// turn over the estimate's lines (RoundingShares): each column takes and gives the share
// of the ties it was part of, whatever kinds of ties lie between them. A line whose own
// figures do not add up (the cost per unit is not the sum of the three, or the full cost
// is not the volume times the cost per unit) keeps its three rounded products as they are.
//
// The totals are the sums of the figures as the lines show them; the total full cost is
// the sum of the lines' full costs.
#include "roundingshares.h"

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

    // The line's direct expenses, overhead and profit for its volume, as the estimate
    // shows them (empty for a line without a volume); they and its full cost are added
    // to the totals. The lines are given in the order they are shown.
    QStringList add(const Line &line);

    // The totals so far; empty before the first line.
    QString direct() const { return sums[0]; }
    QString overhead() const { return sums[1]; }
    QString profit() const { return sums[2]; }
    QString full() const { return sums[3]; }

private:
    QStringList partsForVolume(const Line &line);

    QString sums[4];
    // The turns of the kopecks of ties over the estimate's lines.
    RoundingShares shares;
};
