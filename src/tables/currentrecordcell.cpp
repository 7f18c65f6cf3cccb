/*
 * Keeps a snapshot of the texts on the current row and uses it to find that row again in a
 * refilled table. The snapshot has to be taken before the refill, since the later search compares
 * the new cells with the stored texts. Key texts are tried first, the row's words only when every
 * key was empty, and the old row number last.
 */
#include "currentrecordcell.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTableWidget>

#include <cstdlib>

namespace {

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

bool isFigure(QString text)
{
    // Grouping spaces go first, so "-1 234,50" becomes "-1234,50" and counts as a figure, while
    // "12 pcs" does not.
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    static const QRegularExpression figure(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
    return figure.match(text).hasMatch();
}

// The words of a row: its texts, its figures (which a new fill may change, the row's
// number among them) left out.
QStringList rowWords(const QTableWidget *table, int row)
{
    QStringList words;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QString text = cellText(table, row, column);
        // A figure leaves an empty text in its place, so two rows still compare column by column.
        words << (isFigure(text) ? QString() : text);
    }
    return words;
}

} // namespace

void CurrentRecordCell::note(const QTableWidget *table, const QList<int> &keyColumns, const QString &name)
{
    row = table->currentRow();
    column = table->currentColumn();
    this->keyColumns = keyColumns;
    this->name = name;
    keys.clear();
    words.clear();
    if (row < 0)
        return;
    for (int keyColumn : keyColumns)
        keys << cellText(table, row, keyColumn);
    words = rowWords(table, row);
}

bool CurrentRecordCell::restore(QTableWidget *table) const
{
    if (row < 0)
        return true;
    if (table->rowCount() == 0) {
        table->setCurrentCell(-1, -1);
        return false;
    }
    int found = -1;
    bool keyed = false;
    bool gone = false;
    for (int i = 0; i < keyColumns.size() && found < 0; ++i) {
        if (keys.at(i).isEmpty())
            continue;
        // With keys "", "17" and "4", a missing "17" sets gone; finding "4" then places the cell,
        // but the result stays false.
        found = nearestRow(table, keyColumns.at(i), keys.at(i));
        // The record is its first key; another key only places the current cell.
        if (!keyed)
            gone = found < 0;
        keyed = true;
    }
    if (!keyed)
        found = nearestRowWithWords(table);
    if (found < 0)
        found = qMin(row, table->rowCount() - 1);
    table->setCurrentCell(found, qBound(0, column, table->columnCount() - 1));
    return !gone;
}

QString CurrentRecordCell::goneText() const
{
    return QCoreApplication::translate("CurrentRecordCell", "Строку «%1» удалил или изменил другой пользователь.")
        .arg(name);
}

int CurrentRecordCell::nearestRow(const QTableWidget *table, int keyColumn, const QString &key) const
{
    int found = -1;
    for (int r = 0; r < table->rowCount(); ++r) {
        // The strict comparison keeps the upper of two equally near rows: noted at 5, matches at 3
        // and 7 give 3.
        if (cellText(table, r, keyColumn) == key && (found < 0 || std::abs(r - row) < std::abs(found - row)))
            found = r;
    }
    return found;
}

int CurrentRecordCell::nearestRowWithWords(const QTableWidget *table) const
{
    int found = -1;
    for (int r = 0; r < table->rowCount(); ++r) {
        // Distance is tested first, so words are built only for a row that could still win.
        if ((found < 0 || std::abs(r - row) < std::abs(found - row)) && rowWords(table, r) == words)
            found = r;
    }
    return found;
}
