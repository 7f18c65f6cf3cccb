#pragma once
// Figures rounded each by itself that must add up to a sum the document prints: the
// parts of a line and its full sum, the lines of a group and the figure that stands for
// them elsewhere in the document. Rounding each figure may miss the sum by a unit of the
// last place or a few; each such unit goes to the figure that the rounding moved
// furthest from its exact value the other way (the largest remainder), one unit at a
// time.
//
// Figures that were moved equally far (a tie) take or give the unit in turn over all the
// lines of the table: every tie gives each of the tied figures an equal part of the unit
// as its due, and the unit goes to the tied figure whose due is furthest ahead of the
// units it has taken or given in ties so far. So, over a table, a column is moved off its
// own rounding by the share of the ties it was part of and no more, whatever other kinds
// of ties lie between them.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class RoundingShares
{
public:
    // A figure rounded as the document prints it, and what its exact value exceeds that
    // by (negative where it was rounded up). `column` names the figure's column for the
    // turns of the ties; an empty `rounded` is a figure the line does not have: it keeps
    // no unit.
    struct Figure
    {
        QString rounded;
        QString remainder;
        int column = 0;
    };

    // The rounded figures, moved by units of `decimals` places until they add up to
    // `sum`; the figures as they were rounded when there is none to move.
    QStringList settle(QList<Figure> figures, const QString &sum, int decimals);

    // The exact amounts (decimal texts; empty for none) rounded half away from zero to
    // `decimals` places and settled on `sum`; the amount at i is of column columns[i]
    // (its position without `columns`).
    QStringList share(const QStringList &exact, const QString &sum, int decimals = 2,
                      const QList<int> &columns = QList<int>());

private:
    int chosen(const QList<Figure> &figures, bool missing);

    // Per column: the due of the ties in parts of DuePerUnit, and the units the column
    // took or gave in ties, in the same parts.
    struct Turns
    {
        qint64 due = 0;
        qint64 moved = 0;
    };
    QHash<int, Turns> turns;
};
