#pragma once
// How the order list and its totals row look at a desktop width: titles, widths and
// hidden columns (the house and call-reason columns share what the others leave), the
// totals in their display form and the names of the priorities.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Desktops narrower than this get the compact captions and columns.
const int orderWideDesktop = 1200;

struct OrderListLayout
{
    QStringList titles;
    QList<int> widths;
    QList<int> hidden;
};

class QAbstractItemModel;
class QPopStandardItemModel;
class QPopTableView;
class QSqlQuery;
class QTableView;

// The list's columns for the desktop width and the order type of the head ("1", "2" or
// none, which titles and sizes the status-or-plan column). With `viewWidth`, the width of
// the list's viewport once it is laid out, the house and call-reason columns share what
// the others leave of it, not of the desktop's width (a list in a dock has less).
OrderListLayout orderListLayout(int desktopWidth, const QString &orderType, int viewWidth = 0);
// The twenty column titles of a list of orders; the lists differ only in the titles of
// the start and end columns and of the status-or-plan column.
QStringList orderListTitles(bool narrow, const QString &startTitle, const QString &endTitle,
                            const QString &statusTitle);
// The hidden columns of a list of orders (the keys, the sort columns and, on a narrow
// desktop, the minor address columns) and the widths of its columns from the base widths:
// the house and call-reason columns share what the others leave.
QList<int> orderListHiddenColumns(bool narrow);
QList<int> orderListWidths(const QList<int> &base, const QList<int> &hidden, int desktopWidth);
// Sets a table of orders up with the layout: titles, widths, the two sums with two
// decimals, the alignments of the twenty columns, all columns shown but the hidden.
void applyOrderListColumns(QPopTableView *table, const OrderListLayout &layout);
// Widths of the four columns of the totals row; the first takes what the others leave.
QList<int> orderTotalsWidths(int desktopWidth);
// The same with each total of the row whole in the row's font: the first column gives up
// what a total needs beyond its width.
QList<int> fittedOrderTotalsWidths(QTableView *totals, int desktopWidth);

// A total as the totals row shows it: money in kopecks, thousands grouped ("1234567.5"
// gives "1 234 567,50", "300" gives "300,00").
QString orderTotalText(const QString &total);

// An amount of an order (its stored value's text) as the list shows it: rounded half away
// from zero to kopecks, thousands grouped: "1500" gives "1 500,00"; no amount stays empty.
QString orderListAmountText(const QString &stored);
// The role of a listed amount's cell that keeps the amount as stored, for the totals.
const int OrderListStoredAmountRole = Qt::UserRole + 1;
// The hidden sort key of an amount: its whole kopecks right-aligned in 20 characters, so
// that ordered as text the list orders by the amount; no amount gives an empty key.
QString orderListAmountSortKey(const QString &stored);
// Writes both for the sums of a listed row, as stored in the row's query: each pair is
// the column of the sum (shown, the stored amount kept in OrderListStoredAmountRole) and
// the column of its sort key.
void writeOrderListAmounts(QPopStandardItemModel *model, int row, const QSqlQuery &query,
                           const QList<QPair<int, int>> &sumAndSortColumns);

// The role of a listed cell that keeps the key a click on its header orders the list by,
// where its shown text would not: a document number by its figures (documentNumberSortKey:
// 3 before 10 and 12, as the list's own order), the start and end of the work by their
// dates and times, a priority by its rank (высокий, средний, низкий).
const int OrderListSortRole = Qt::UserRole + 2;
// Writes the sort key of the number in `numberColumn` of a listed row.
void writeOrderListNumberKey(QPopStandardItemModel *model, int row, int numberColumn);
// Writes the sort keys of the listed date-and-time cells ("dd.MM.yyyy hh:mm", or the date
// alone) in `columns` of a row: "yyyyMMdd hh:mm", none first.
void writeOrderListDateTimeKeys(QPopStandardItemModel *model, int row, const QList<int> &columns);
// Writes the name of a stored priority (orderPriorityName) in place of its code, and its
// rank as the sort key (none first).
void writeOrderListPriority(QPopStandardItemModel *model, int row, int column, const QVariant &stored);
// Orders a list of orders for a click on its header: by `sortColumn` (the hidden key of a
// date, an amount, a house, or the clicked column itself), by its cells' sort keys where
// they keep them (OrderListSortRole), in `order`.
void sortOrderList(QAbstractItemModel *model, int sortColumn, Qt::SortOrder order);

// "высокий", "0", "средний", "1", "низкий", "2": name and code of each priority.
QStringList orderPriorityNames();
// The name of a stored priority; "" for NULL or a value outside 0 to 2.
QString orderPriorityName(const QVariant &priority);
