/*
 * Lays out the order list and its totals and prepares the cells for display and sorting.
 * orderListLayout() chooses titles, hidden columns and widths by desktop width and order type, and
 * applyOrderListColumns() puts them on the table. While the model is filled, the write functions
 * give cells their shown text and, where text does not sort by value, a key in OrderListSortRole
 * or in a separate sort column; sortOrderList() sorts by the role when it finds one. Titles,
 * widths, alignments and hidden columns go by the same column numbers, so a column moved in one
 * list must move in the others.
 */
#include "orderlistlayout.h"

#include "database.h"
#include "decimaltext.h"
#include "displaylayout.h"
#include "documentnumbers.h"
#include "orderlistquery.h"
#include "qpopstandarditemmodel.h"
#include "qpoptableview.h"
#include "shownnumbers.h"
#include "textfitwidths.h"

#include <QSqlQuery>

namespace {

// Leaves out the house (4) and the call reason (9), the only shown columns not held to a fixed
// width; the columns hidden in every layout are missing too.
const QList<int> fixedColumns = {2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16};

} // namespace

QStringList orderListTitles(bool narrow, const QString &startTitle, const QString &endTitle,
                            const QString &statusTitle)
{
    return QStringList{QStringLiteral("order_date ||order_number"),
                       QStringLiteral("order_key"),
                       QStringLiteral("Дата"),
                       QStringLiteral("Номер "),
                       QStringLiteral("Дом"),
                       narrow ? QStringLiteral("Кв.") : QStringLiteral("Квартира"),
                       narrow ? QStringLiteral("Подъ-\nезд") : QStringLiteral("Подъезд"),
                       QStringLiteral("Этаж"),
                       narrow ? QStringLiteral("Код,\nдомофон") : QStringLiteral("Код, домофон"),
                       narrow ? QStringLiteral("Причина\nвызова") : QStringLiteral("Причина вызова"),
                       narrow ? QStringLiteral("Прио-\nритет") : QStringLiteral("Приоритет"),
                       startTitle,
                       endTitle,
                       QStringLiteral("Сумма\nпо плану"),
                       QStringLiteral("Сумма\nпо факту"),
                       QStringLiteral("order_date (для сортировки)"),
                       statusTitle,
                       QStringLiteral("sum_plan(для сортировки)"),
                       QStringLiteral("sum_fact(для сортировки)"),
                       QStringLiteral("house (для сортировки)")};
}

OrderListLayout orderListLayout(int desktopWidth, const QString &orderType, int viewWidth)
{
    const bool narrow = desktopWidth < orderWideDesktop;
    const bool request = orderType == QLatin1String("2");
    QString statusTitle = QStringLiteral("Статус / План");
    if (request)
        statusTitle = QStringLiteral("Статус");
    else if (orderType == QLatin1String("1"))
        statusTitle = QStringLiteral("План");

    OrderListLayout layout;
    layout.titles = orderListTitles(narrow, QStringLiteral("Начать"), QStringLiteral("Закончить"), statusTitle);
    // Only a wide list of another type than "2" gets 200, as its title lets the status column hold
    // the plan.
    const int statusWidth = narrow || request ? 100 : 200;
    const QList<int> base = narrow
        ? QList<int>{1, 1, 65, 60, 80, 30, 55, 30, 75, 80, 60, 70, 70, 100, 100, 1, statusWidth, 5, 5, 5}
        : QList<int>{1, 1, 65, 70, 250, 60, 55, 30, 80, 200, 70, 95, 95, 85, 85, 1, statusWidth, 5, 5, 5};
    layout.hidden = orderListHiddenColumns(narrow);
    // A known view width is shared out as it is; with 0 or less the desktop width stands in for
    // it.
    layout.widths = viewWidth > 0 ? distributeColumnWidths(base, fixedColumns, layout.hidden, viewWidth, 0)
                                  : orderListWidths(base, layout.hidden, desktopWidth);
    return layout;
}

QList<int> orderListHiddenColumns(bool narrow)
{
    return narrow ? QList<int>{0, 1, 6, 7, 8, 10, 15, 17, 18, 19} : QList<int>{0, 1, 15, 17, 18, 19};
}

QList<int> orderListWidths(const QList<int> &base, const QList<int> &hidden, int desktopWidth)
{
    return distributeColumnWidths(base, fixedColumns, hidden, desktopWidth, 25);
}

void applyOrderListColumns(QPopTableView *table, const OrderListLayout &layout)
{
    table->columnTitles = layout.titles;
    table->columnWidths = layout.widths;
    table->hiddenColumns = layout.hidden;
    table->fillColumn = -1;
    table->widthMode = 0;
    table->clearColumnsDecimals();
    table->setColumnsDecimals({OrderListSumPlan, OrderListSumFact}, 2, 2, true);
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignCenter;
    table->setColumnAlignments({left, centre, left, right, left, left, left, left, left, left, left, left, left, right,
                                right, right, left, right, right, centre});
    // A table laid out for a narrow desktop has more columns hidden; all are shown again so that
    // none stays hidden after a change to the wide layout.
    for (int column = 0; column < OrderListColumnCount; ++column)
        table->setColumnHidden(column, false);
    table->setupColumns();
}

QList<int> orderTotalsWidths(int desktopWidth)
{
    const bool narrow = desktopWidth < orderWideDesktop;
    const QList<int> base = narrow ? QList<int>{1000, 80, 80, 110} : QList<int>{1000, 85, 85, 200};
    return distributeColumnWidths(base, {1, 2, 3}, {}, desktopWidth, 32);
}

QList<int> fittedOrderTotalsWidths(QTableView *totals, int desktopWidth)
{
    QList<int> widths = orderTotalsWidths(desktopWidth);
    const int columns = totals->model() ? qMin(totals->model()->columnCount(), widths.size()) : 0;
    for (int column = 1; column < columns; ++column) {
        const int needed = columnTextWidth(totals, column);
        if (needed > widths.at(column)) {
            // The first column pays for what a figure column gains: 85 widened to 120 takes 35
            // from it. It stops at a width of 1, after which the total grows.
            widths[0] = qMax(1, widths.at(0) - (needed - widths.at(column)));
            widths[column] = needed;
        }
    }
    return widths;
}

QString orderTotalText(const QString &total)
{
    return shownMoney(total);
}

QString orderListAmountText(const QString &stored)
{
    return shownMoney(stored);
}

QString orderListAmountSortKey(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    // Without its point 1234.56 becomes 123456; 0.05 becomes 005 and the loop below leaves 5.
    QString kopecks = absoluteNumber(roundNumber(stored, 2)).remove(QLatin1Char('.'));
    while (kopecks.size() > 1 && kopecks.startsWith(QLatin1Char('0')))
        kopecks.remove(0, 1);
    // An amount that rounds to nothing, such as -0.001, gets no sign and shares the key of zero.
    if (stored.startsWith(QLatin1Char('-')) && kopecks != QLatin1String("0"))
        kopecks.prepend(QLatin1Char('-'));
    // Padding to one length lets texts compare by size: 95000 gets one more blank than 123456 and
    // sorts before it.
    return kopecks.rightJustified(20, QLatin1Char(' '));
}

void writeOrderListAmounts(QPopStandardItemModel *model, int row, const QSqlQuery &query,
                           const QList<QPair<int, int>> &sumAndSortColumns)
{
    for (const auto &columns : sumAndSortColumns) {
        const QString stored = variantText(query.value(columns.first));
        model->setData(model->index(row, columns.first), orderListAmountText(stored), Qt::EditRole);
        // Kept beside the shown text, so that the sum can be read back as stored instead of from
        // its formatted text.
        model->setData(model->index(row, columns.first), stored, OrderListStoredAmountRole);
        model->setData(model->index(row, columns.second), orderListAmountSortKey(stored), Qt::EditRole);
    }
}

// The pattern is shared by all fills, so each fill has to start at row 0, and the cell must hold
// its number before this call.
void writeOrderListNumberKey(QPopStandardItemModel *model, int row, int numberColumn)
{
    // The pattern of the numbers, read with the first row of each fill.
    static QString pattern;
    if (row == 0)
        pattern = documentNumberPatternText();
    const QModelIndex cell = model->index(row, numberColumn);
    model->setData(cell, documentNumberSortKey(cell.data(Qt::EditRole).toString(), pattern), OrderListSortRole);
}

// Year, month and day come first, so text order is time order: "dd.MM.yyyy hh:mm" becomes
// "yyyyMMdd hh:mm". A text under 10 characters gives an empty key, which is still a valid value,
// so sortOrderList() recognises the column as keyed even when row 0 has no date.
void writeOrderListDateTimeKeys(QPopStandardItemModel *model, int row, const QList<int> &columns)
{
    for (const int column : columns) {
        const QModelIndex cell = model->index(row, column);
        const QString shown = cell.data(Qt::EditRole).toString();
        // "dd.MM.yyyy" and what follows it (" hh:mm").
        const QString key = shown.size() < 10 ? QString() : shown.mid(6, 4) + shown.mid(3, 2) + shown.left(2) + shown.mid(10);
        model->setData(cell, key, OrderListSortRole);
    }
}

// A NULL or unknown code has no name and ranks as -1, ahead of code 0 in ascending order.
void writeOrderListPriority(QPopStandardItemModel *model, int row, int column, const QVariant &stored)
{
    const QModelIndex cell = model->index(row, column);
    const QString name = orderPriorityName(stored);
    model->setData(cell, name, Qt::EditRole);
    // The codes rank the priorities from the highest on.
    model->setData(cell, name.isEmpty() ? -1 : stored.toString().toInt(), OrderListSortRole);
}

void sortOrderList(QAbstractItemModel *model, int sortColumn, Qt::SortOrder order)
{
    auto *items = qobject_cast<QStandardItemModel *>(model);
    // Only the first row is probed, so a keyed column needs its key in every row.
    const bool keyed = items && items->rowCount() > 0 && items->index(0, sortColumn).data(OrderListSortRole).isValid();
    if (!keyed) {
        if (model)
            model->sort(sortColumn, order);
        return;
    }
    const int shownRole = items->sortRole();
    // The role is switched for this one sort and put back, since columns without keys sort by the
    // model's usual role.
    items->setSortRole(OrderListSortRole);
    items->sort(sortColumn, order);
    items->setSortRole(shownRole);
}

QStringList orderPriorityNames()
{
    return {QStringLiteral("высокий"), QStringLiteral("0"), QStringLiteral("средний"), QStringLiteral("1"),
            QStringLiteral("низкий"), QStringLiteral("2")};
}

QString orderPriorityName(const QVariant &priority)
{
    if (priority.isNull())
        return QString();
    bool ok = false;
    const int code = priority.toString().toInt(&ok);
    if (!ok || code < 0 || code > 2)
        return QString();
    static const QStringList names = orderPriorityNames();
    // Names and codes alternate, so code 1 finds its name at place 2; the list must keep its pairs
    // in code order from 0.
    return names.at(2 * code);
}
