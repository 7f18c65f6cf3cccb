#pragma once
// Amounts that a print form shows rounded (sums in kopecks), with totals made of what the
// lines show: a stored amount may hold four decimals, and the printed table has to add up
// as it stands on the page, in the document and in its XLSX copy:
// - each column of the lines adds up to its total;
// - where a line's amounts add up to its full sum (the sum for the volume and the cost of
//   materials of a job to its sum), the printed parts add up to the printed full sum,
//   which stays the stored full sum rounded; the kopeck that rounding each part by itself
//   puts over or leaves missing goes to the part rounded furthest from its exact value,
//   ties in turn over the table's lines (RoundingShares);
// - lines that stand for a figure printed elsewhere in the document (the materials of a
//   job, the job's cost of materials) add up to that figure as printed.
// A line whose own amounts do not add up keeps them rounded each by itself.
#include "roundingshares.h"

#include <QList>
#include <QStringList>

class QStandardItemModel;

class PrintedLines
{
public:
    // `decimals` holds the places that each amount of a line is printed with.
    explicit PrintedLines(const QList<int> &decimals);

    // The amounts at `parts` of a line add up to the amount at `full` (positions in the
    // line, printed with the same places).
    void addUpTo(const QList<int> &parts, int full);

    // The line's amounts (decimal texts, empty for none) as the table prints them; they
    // count in the totals.
    QStringList add(const QStringList &exact);

    // The printed amounts of one column of several lines that stand for a figure the
    // document prints elsewhere as `printed`, where their exact amounts make that
    // figure's exact amount `exactSum`: they add up to it. Otherwise they are rounded each
    // by itself. They count in the column's total.
    QStringList addGroup(int column, const QStringList &exact, const QString &exactSum, const QString &printed);

    // What the stored totals (decimal texts, empty for none) hold beyond the exact
    // amounts of the lines so far (rows that the form does not list), printed and counted
    // as one more line; no amount where a total holds nothing more (an empty list where
    // none does). A column without lines prints its whole total so.
    QStringList addRest(const QStringList &storedTotals);

    // The sums of the printed amounts of each column, with the column's places; empty
    // where no line had one.
    QStringList totals() const;

    // The sums of the exact amounts of each column; empty where no line had one.
    QStringList exactTotals() const { return exactSums; }

private:
    QList<int> places;
    QList<int> parts;
    int full = -1;
    QStringList sums;
    QStringList exactSums;
    RoundingShares lineShares;
    RoundingShares groupShares;
};

// Rounds the amounts of `columns` in the rows above `totalRow` to kopecks as PrintedLines
// does (half away from zero, as their cells show them; where the model columns `parts`
// add up to the model column `full`, the printed parts make the printed full sum). Each
// column's total becomes the sum of the printed amounts plus, as a line of its own, what
// the total held beyond the lines' exact amounts (rows the form does not list): where the
// form lists every row the total is the sum of its printed lines. An empty cell stays
// empty and adds nothing; a column whose lines and total are empty keeps an empty total.
void kopeckLinesWithTheirTotals(QStandardItemModel *rows, int totalRow, const QList<int> &columns,
                                const QList<int> &parts = QList<int>(), int full = -1);
