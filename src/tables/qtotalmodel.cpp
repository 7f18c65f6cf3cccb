/*
 * Keeps the running totals of a grouped fill as one flat grid, with a block of sub-rows for each
 * level and the texts and flags in two parallel arrays. The accessors and the model's items both
 * work on these arrays, so a value written by one route is seen by the other. For each level it
 * also holds a start row and two keys: the caller sets the current key, levelChanged compares it
 * with the previous one, and acceptLevelKey makes it the new reference. A closing level must be
 * carried before it is cleared, because carryLevel reads the texts that clearLevel empties.
 */
#include "qtotalmodel.h"

#include "database.h"
#include "decimaltext.h"

// The item of one cell: its display text and its flags are the model's entries for
// the cell, read and written through the item's data roles.
class TotalCell : public QStandardItem
{
public:
    TotalCell(QTotalModel *model, int index) : owner(model), position(index) {}

    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return owner->texts.at(position);
        if (role == QTotalModel::FlagsRole)
            return owner->flagValues.at(position);
        return QStandardItem::data(role);
    }

    void setData(const QVariant &value, int role) override
    {
        // A value straight from a query gets the text of the stored number (a REAL by
        // its 15 significant digits), which the decimal arithmetic of the totals reads.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            owner->texts[position] = variantText(value);
        else if (role == QTotalModel::FlagsRole)
            owner->flagValues[position] = value.toInt();
        else
            return QStandardItem::setData(value, role);
        emitDataChanged();
    }

    // A free-standing copy carries the text and the flags itself.
    QStandardItem *clone() const override
    {
        auto *copy = new QStandardItem;
        copy->setData(data(Qt::DisplayRole), Qt::DisplayRole);
        copy->setData(data(QTotalModel::FlagsRole), QTotalModel::FlagsRole);
        return copy;
    }

private:
    // Not owned: the item belongs to this same model, which deletes it.
    QTotalModel *owner;
    // Flat index into texts and flagValues, computed as in cellIndex; it holds only for the grid
    // shape the item was created with.
    int position;
};

// No view ever shows the model: its change notifications would reach no one, so
// they are not sent at all (a fill writes several cells per detail row).
QTotalModel::QTotalModel(QObject *parent) : QStandardItemModel(parent)
{
    blockSignals(true);
}

void QTotalModel::initLevels(int levels, int columns, int rows)
{
    // Deletes the old items, whose positions fit the old shape, before the arrays are replaced.
    clear();
    levelCount = qMax(0, levels);
    rowsPerLevel = qMax(0, rows);
    setColumnCount(qMax(0, columns));
    setRowCount(levelCount * rowsPerLevel);
    // The row stride of both arrays, which has to match the positions given to the items below.
    gridColumns = columnCount();
    texts = QVector<QString>(rowCount() * columnCount());
    flagValues = QVector<int>(rowCount() * columnCount(), 0);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, new TotalCell(this, r * gridColumns + c));
    startRows.clear();
    previousKeys.clear();
    currentKeys.clear();
    for (int i = 0; i < levelCount; ++i) {
        startRows << 0;
        previousKeys << QString();
        currentKeys << QString();
    }
}

// Returns -1 for a cell outside the grid; the getters then give an empty text or 0, and the
// setters do nothing. With 2 sub-rows and 5 columns, level 1, sub-row 1, column 3 gives (1 * 2 +
// 1) * 5 + 3 = 18.
int QTotalModel::cellIndex(int level, int column, int subRow) const
{
    if (!validLevel(level) || subRow < 0 || subRow >= rowsPerLevel || column < 0 || column >= gridColumns)
        return -1;
    return (level * rowsPerLevel + subRow) * gridColumns + column;
}

void QTotalModel::setColumnsFlags(const QList<int> &columns, int flags, bool merge, int subRow)
{
    for (int level = 0; level < levelCount; ++level)
        setLevelColumnsFlags(level, columns, flags, merge, subRow);
}

void QTotalModel::setLevelColumnsFlags(int level, const QList<int> &columns, int flags,
                                       bool merge, int subRow)
{
    if (!validLevel(level))
        return;
    for (int column : columns)
        setCellFlags(level, column, flags, merge, subRow);
}

void QTotalModel::setCellFlags(int level, int column, int flags, bool merge, int subRow)
{
    const int index = cellIndex(level, column, subRow);
    if (index < 0)
        return;
    // Merging only adds bits: 4 merged into 2 gives 6. Without it the old flags are replaced, so 0
    // clears them.
    if (merge)
        flags |= flagValues.at(index);
    flagValues[index] = flags;
}

int QTotalModel::cellFlags(int level, int column, int subRow) const
{
    const int index = cellIndex(level, column, subRow);
    return index < 0 ? 0 : flagValues.at(index);
}

void QTotalModel::clearColumnsFlags()
{
    QList<int> all;
    for (int c = 0; c < columnCount(); ++c)
        all << c;
    setColumnsFlags(all, 0, false, 0);
}

// Writes the array directly, past the item's setData, so the text is stored exactly as given.
void QTotalModel::setCell(int level, int column, const QString &text, int subRow)
{
    const int index = cellIndex(level, column, subRow);
    if (index >= 0)
        texts[index] = text;
}

QString QTotalModel::cellText(int level, int column, int subRow) const
{
    const int index = cellIndex(level, column, subRow);
    return index < 0 ? QString() : texts.at(index);
}

// The user text is the text that setCell wrote; it is kept once, as the display text.
QString QTotalModel::cellUserText(int level, int column, int subRow) const
{
    return cellText(level, column, subRow);
}

void QTotalModel::setLevelKey(int level, const QString &key)
{
    if (validLevel(level))
        currentKeys[level] = key;
}

QString QTotalModel::levelKey(int level) const
{
    return validLevel(level) ? currentKeys.at(level) : QString();
}

void QTotalModel::setPreviousLevelKey(int level, const QString &key)
{
    if (validLevel(level))
        previousKeys[level] = key;
}

QString QTotalModel::previousLevelKey(int level) const
{
    return validLevel(level) ? previousKeys.at(level) : QString();
}

// After a reset both keys are empty, so a level counts as changed only once it gets a key that is
// not empty.
bool QTotalModel::levelChanged(int level) const
{
    return validLevel(level) && currentKeys.at(level) != previousKeys.at(level);
}

void QTotalModel::acceptLevelKey(int level)
{
    if (validLevel(level))
        previousKeys[level] = currentKeys.at(level);
}

int QTotalModel::levelStartRow(int level) const
{
    return validLevel(level) ? startRows.at(level) : 0;
}

void QTotalModel::setLevelStartRow(int level, int row)
{
    if (validLevel(level))
        startRows[level] = row;
}

// Empties the texts only; flags, keys and start row stay, ready for the next group.
void QTotalModel::clearLevel(int level)
{
    if (!validLevel(level))
        return;
    for (int s = 0; s < rowsPerLevel; ++s)
        for (int c = 0; c < columnCount(); ++c)
            setCell(level, c, QString(), s);
}

// Adds a level into the one above it and leaves its own texts in place, so a second call without
// clearLevel would count them twice. The last level has no next one and is not carried.
void QTotalModel::carryLevel(int level)
{
    const int next = level + 1;
    if (level < 0 || level >= levelCount || next >= levelCount)
        return;
    for (int s = 0; s < rowsPerLevel; ++s) {
        for (int c = 0; c < columnCount(); ++c) {
            // The receiving cell's flag decides; the flag of the source cell is not looked at.
            if (!(cellFlags(next, c, s) & CellSum))
                continue;
            const QString mine = cellText(level, c, s);
            const QString theirs = cellText(next, c, s);
            // An empty target counts as 0, so the first carry of 12.50 is the sum 0 + 12.50.
            setCell(next, c,
                    theirs.isEmpty() ? addNumbers(QStringLiteral("0"), mine)
                                     : addNumbers(mine, theirs),
                    s);
        }
    }
}

// True also when there is nothing to judge by: a level outside the model, or one without a cell
// flagged for the test. A caller that skips zero levels therefore keeps those.
bool QTotalModel::levelHasNonZero(int level) const
{
    if (level >= levelCount || rowsPerLevel <= 0)
        return true;
    if (level < 0)
        return true;
    bool tested = false;
    for (int s = 0; s < rowsPerLevel; ++s) {
        for (int c = 0; c < columnCount(); ++c) {
            if (!(cellFlags(level, c, s) & CellZeroTest))
                continue;
            QString text = cellText(level, c, s);
            // Digit grouping is stripped before the test, so "1 234" is tested as "1234" with
            // either kind of space.
            text.remove(QChar(0x00A0));
            text.remove(QLatin1Char(' '));
            tested = true;
            if (isNonZero(text))
                return true;
        }
    }
    return !tested;
}

// Returns the levels to their state before a fill but keeps the grid shape and the cell flags,
// which initLevels would discard.
void QTotalModel::resetLevels()
{
    for (int level = 0; level < levelCount; ++level) {
        clearLevel(level);
        startRows[level] = 0;
        previousKeys[level].clear();
        currentKeys[level].clear();
    }
}
