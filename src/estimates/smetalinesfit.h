#pragma once
// The lines table of an estimate laid out on its screen. Every shown column but the job's
// is as wide as its title and its figures need (the job number and the unit as their
// texts in one line); the job's name takes the rest of the viewport, never less than its
// title and than each name needs in three lines, and wraps at its words, each row as high
// as its name needs to stand whole. So the table fits its viewport without scrolling
// sideways unless its figures leave the names too little room (a narrow screen, where it
// scrolls rather than cut a figure or a name). The table
// is laid out again when its viewport changes width and after its cells changed
// (refit).
#include <QObject>

class ListPositionDelegate;
class QSumTableWidget;

class SmetaLinesFit : public QObject
{
    Q_OBJECT
public:
    // `oneLineColumns` show their texts whole in one line (texts that are no figures: a
    // job number with letters, a unit's name).
    SmetaLinesFit(QSumTableWidget *table, ListPositionDelegate *jobNames, int nameColumn,
                  const QList<int> &oneLineColumns);

    // Lays the columns out again for texts that changed (an edit, a recalculation, a
    // fill), and the rows from `first` to `last` (every row when the name column changed
    // width).
    void refit(int first, int last);
    // Each row from `first` to `last` as high as its job's name needs in the name column.
    void fitRowHeights(int first, int last);

private:
    void nameColumnResized(int column);

    QSumTableWidget *table;
    ListPositionDelegate *jobNames;
    int nameColumn;
};
