#pragma once
// Amounts that a print form shows in kopecks, with a total row made of what the lines
// show: a stored amount may hold four decimals, and the printed table's lines have to add
// up to its totals to the kopeck, in the document and in its XLSX copy.
#include <QList>

class QStandardItemModel;

// Rounds the amounts of `columns` in the rows above `totalRow` to kopecks (half away from
// zero, as their cells show them). Each column's total becomes the sum of the rounded
// amounts plus, rounded to kopecks, what the total held beyond the lines' exact amounts
// (rows the form does not list): where the form lists every row the total is the sum of
// its printed lines. An empty cell stays empty and adds nothing; a column whose lines
// and total are empty keeps an empty total.
void kopeckLinesWithTheirTotals(QStandardItemModel *rows, int totalRow, const QList<int> &columns);
