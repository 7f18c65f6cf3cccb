#pragma once
// The accumulator behind the multi-level totals of a sum table. It is a grid of
// decimal texts with one band of rows per level: level 0 buffers the current detail
// row, higher levels hold the totals of ever larger groups, the last level the grand
// total. Every level also keeps the key of its open group, the key of the group
// before it and the table row at which the open group began.
//
// The cell of (level, column, sub-row) is the item at row level * rowsPerLevel +
// sub-row of that column. All arithmetic is done on decimal texts, never in
// floating point.
#include <QList>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QVector>

class QTotalModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum CellFlag {
        CellSum = 1,      // the cell receives the sums of the level below
        CellZeroTest = 2  // the cell takes part in the zero test of its level
    };
    // Item role of a cell's flags; its text is the display text.
    enum { FlagsRole = Qt::UserRole };

    explicit QTotalModel(QObject *parent = nullptr);

    int levelCount = 0;
    int rowsPerLevel = 0;

    // Discards everything and builds a grid of empty cells without flags.
    void initLevels(int levels, int columns, int rowsPerLevel);

    // Flags of the listed columns at one sub-row of every level; `merge` ORs them in.
    void setColumnsFlags(const QList<int> &columns, int flags, bool merge = false, int subRow = 0);
    void setLevelColumnsFlags(int level, const QList<int> &columns, int flags, bool merge = false,
                              int subRow = 0);
    void setCellFlags(int level, int column, int flags, bool merge = false, int subRow = 0);
    int cellFlags(int level, int column, int subRow = 0) const;
    // Flags 0 on every column at sub-row 0 of every level.
    void clearColumnsFlags();

    void setCell(int level, int column, const QString &text, int subRow = 0);
    QString cellText(int level, int column, int subRow = 0) const;
    QString cellUserText(int level, int column, int subRow = 0) const;

    void setLevelKey(int level, const QString &key);
    QString levelKey(int level) const;
    void setPreviousLevelKey(int level, const QString &key);
    QString previousLevelKey(int level) const;
    // The current key differs from the previous one (exact comparison).
    bool levelChanged(int level) const;
    // The previous key becomes the current one.
    void acceptLevelKey(int level);
    int levelStartRow(int level) const;
    void setLevelStartRow(int level, int row);

    // Empties every cell of the level; flags stay.
    void clearLevel(int level);
    // Adds the level's cells into the cells of the next level that carry CellSum.
    void carryLevel(int level);
    // False only when the level has zero-tested cells and all of them are zero or empty.
    bool levelHasNonZero(int level) const;
    // Every level cleared, start row 0, both keys empty.
    void resetLevels();

private:
    friend class TotalCell;
    int cellIndex(int level, int column, int subRow) const;
    bool validLevel(int level) const { return level >= 0 && level < levelCount; }

    // The texts and flags of the cells, in grid order. Each cell's item shows them as
    // its display text and its flags role and writes them back when it is given new
    // ones, so the items and these lists never disagree; the totals cycle reads and
    // writes several cells per detail row without going through the items.
    QVector<QString> texts;
    QVector<int> flagValues;
    int gridColumns = 0;

    QList<int> startRows;
    QStringList previousKeys;
    QStringList currentKeys;
};
