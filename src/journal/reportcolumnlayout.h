#pragma once
// The columns of a report panel's table laid out over the room the table has, not over
// the desktop: the dock's margins, the table's frame and its vertical scroll bar (kept
// free whether it shows or not, as the rows of a load bring it) take their part, so that
// the last column stands whole in view instead of under the scroll bar. The table lays
// its columns out again whenever it changes its width.
//
// The columns of figures (numbers, dates, times) take the width their titles and figures
// need, as the table fits them (a column of other texts kept in one line, a duration,
// likewise); the columns of texts that wrap at their blanks (names, statuses) share what
// remains by their widths, each at least as wide as its longest word and its title, so
// that no word is cut. Where the room is too narrow for that the table scrolls sideways,
// every column reachable and whole.
#include <QList>
#include <QObject>

class ColumnTextWidths;
class QSumTableWidget;

class ReportColumnLayout : public QObject
{
    Q_OBJECT
public:
    explicit ReportColumnLayout(QSumTableWidget *table);

    // The width of every column: the shares of the columns of wrapped texts and the width
    // of those kept out of the room (hidden ones); the columns of wrapped texts, and those
    // of texts shown whole in one line.
    void setColumns(const QList<int> &widths, const QList<int> &keptColumns, const QList<int> &wordColumns,
                    const QList<int> &lineColumns = QList<int>());
    // The widths to lay the columns out with before the table fits them (fitColumns).
    QList<int> columnWidths() const;
    // The width the columns may take together.
    int room() const;

    // Fits the columns to their texts (read as the cells change) and the room: to be
    // called after the table applied its column widths and after each load.
    void fitColumns();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSumTableWidget *table;
    // What the columns of texts need, read as their cells change.
    ColumnTextWidths *texts;
    QList<int> widths;
    QList<int> keptColumns;
    QList<int> wordColumns;
    QList<int> lineColumns;
    int laidOutWidth = 0;
};
