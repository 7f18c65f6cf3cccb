#pragma once
// Widths that show a text whole in a widget's own font and style: a list column or a
// field is never narrower than the text it is made for (a date, a date with time, a job
// number, an amount, the lines of its title), whatever font and style the system gives.
// A list's texts are measured as its delegate and header lay them out for drawing, not
// from a model of their margins. Layouts keep their own widths where those are wider.
#include "lineeditwidths.h"

#include <QList>
#include <QString>
#include <QStyleOptionViewItem>

class QAbstractItemView;
class QHeaderView;
class QLineEdit;
class QModelIndex;
class QTableView;

namespace FitText {
// "00.00.0000".
QString date();
// "00:00".
QString time();
// "0000".
QString year();
}

// A text of figures: digits with the signs that dates, times, numbers and amounts are
// written with, and no letter ("13.12.2026 08:15", "58-01-001-01", "-1 234,56").
bool isFigureText(const QString &text);

// The options the view draws its items with (font, elision, wrapping, icon size), as
// the view itself starts them before each cell.
QStyleOptionViewItem viewItemOption(const QAbstractItemView *view);
// The text the view shows in the cell: the text its delegate draws there.
QString shownCellText(const QAbstractItemView *view, const QModelIndex &index);
// The width of the cell of the view that shows the item whole in one line as the view
// draws it: the size its delegate asks in the view's style (text margins, check box,
// icon) and the grid line, whatever the size of the view.
int cellTextWidth(const QAbstractItemView *view, const QModelIndex &index);
// The narrowest width of the cell of the view in which its delegate lays the item's text
// out in at most `lines` lines with no word wider than the cell (wrapped at words as the
// view wraps; in one line where it does not wrap), with the grid line; `oneLine`, when
// given, gets the width of the cell that shows the text in one line.
int wrappedCellWidth(const QAbstractItemView *view, const QModelIndex &index, int lines, int *oneLine = nullptr);
// The width of the header section that shows every line of the title whole (a title
// breaks only at its line ends) as the header draws it, in the bold face it takes when
// its column is highlighted, and beside the arrow of the sorting when it sorts by it.
int headerLinesWidth(const QHeaderView *header, int section);
// The width of a line edit that shows the text whole (frame, text margins, cursor).
int lineEditTextWidth(const QLineEdit *edit, const QString &text);
// The narrowest width of the table's column that shows its title and each of its figure
// texts whole, measured once (a table fitted again and again keeps these widths in a
// ColumnTextWidths).
int columnTextWidth(QTableView *table, int column);

// Takes what widening the shown columns beyond their laid-out widths put past the
// viewport off the columns with the most room beyond the widths they need (a name
// column), never below those: the table is no wider than it was laid out unless its
// texts leave no other way.
void giveBackWidening(QTableView *table, const QList<int> &laidOut, const QList<int> &needed);
