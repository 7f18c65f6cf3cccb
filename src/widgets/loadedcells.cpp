/*
 * Keeps a snapshot of a row's cell texts as one string list on the item in column 0 and later
 * holds the row against it, column by column. remember() writes the snapshot, and isLoaded() and
 * rowChanged() read it back. Both sides take their texts from cellText(), so a figure is compared
 * in the same form it was stored in.
 */
#include "loadedcells.h"

#include "figurecolumns.h"

#include <QStringList>
#include <QTableWidget>

namespace {

// Kept in the row's first cell: the texts of all its cells as they were loaded.
constexpr int LoadedTextsRole = Qt::UserRole + 731;

// What the cell holds: the exact text of a figure a number column shows in its form.
QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    if (!item)
        return QString();
    const QVariant exact = item->data(ExactTextRole);
    return exact.isValid() ? exact.toString() : item->text();
}

} // namespace

namespace LoadedCells {

void remember(QTableWidget *table, int row)
{
    if (!table || row < 0 || row >= table->rowCount() || table->columnCount() == 0)
        return;
    QStringList texts;
    texts.reserve(table->columnCount());
    for (int column = 0; column < table->columnCount(); ++column)
        texts << cellText(table, row, column);
    // setItem() and setData() would otherwise emit the table's change signals, as if a cell had
    // been edited. The earlier state is put back, so a caller that had blocked the signals itself
    // keeps them blocked.
    const bool signalsWereBlocked = table->blockSignals(true);
    QTableWidgetItem *first = table->item(row, 0);
    if (!first) {
        first = new QTableWidgetItem;
        table->setItem(row, 0, first);
    }
    first->setData(LoadedTextsRole, texts);
    table->blockSignals(signalsWereBlocked);
}

void rememberAll(QTableWidget *table)
{
    if (!table)
        return;
    for (int row = 0; row < table->rowCount(); ++row)
        remember(table, row);
}

bool isLoaded(const QTableWidget *table, int row)
{
    if (!table || row < 0 || row >= table->rowCount() || table->columnCount() == 0)
        return false;
    const QTableWidgetItem *first = table->item(row, 0);
    return first && first->data(LoadedTextsRole).isValid();
}

bool rowChanged(const QTableWidget *table, int row)
{
    if (!table || row < 0 || row >= table->rowCount())
        return false;
    const bool loaded = isLoaded(table, row);
    const QStringList texts = loaded ? table->item(row, 0)->data(LoadedTextsRole).toStringList() : QStringList();
    for (int column = 0; column < table->columnCount(); ++column) {
        const QString text = cellText(table, row, column);
        // value() gives an empty string past the end of the list, so a column added after the load
        // counts as a change only once it holds a text.
        if (loaded ? text != texts.value(column) : !text.isEmpty())
            return true;
    }
    return false;
}

} // namespace LoadedCells
