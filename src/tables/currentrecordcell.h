#pragma once
// The current cell of a table kept across a new fill by the record its row shows, not by
// the row's position: rows another user added or deleted above it do not move the user
// to another record. A row is known by its key columns (hidden record keys): the first of
// them that holds a text on the current row is its key; the others, where they hold one,
// place the current cell when that key is gone (a sheet's line deleted: its passport row
// stays). A row without a key (a total, a row not stored yet) is known by its words: its
// texts without its figures, which the new fill may have changed.
// Where several rows share the key, the one nearest to the noted place is taken.
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

class CurrentRecordCell
{
public:
    // Notes the table's current cell: its column, its row's place and keys, and the name
    // of the row's record as the user knows it (for goneText).
    void note(const QTableWidget *table, const QList<int> &keyColumns, const QString &name);
    // Puts the current cell back after the table was filled anew: on the noted record's
    // row, in the noted column. False when the record is no longer listed; the current
    // cell then stands on the row of another of its keys, else on the row now at its
    // place (the last row of a shorter table), and none in an empty table.
    bool restore(QTableWidget *table) const;
    // Whether a current cell was noted.
    bool isNoted() const { return row >= 0; }
    // The words that tell the user the noted record is no longer listed.
    QString goneText() const;

private:
    int row = -1;
    int column = -1;
    QList<int> keyColumns;
    QStringList keys;   // the texts of keyColumns on the noted row
    QStringList words;  // the texts of the noted row, its figures left out
    QString name;

    int nearestRow(const QTableWidget *table, int keyColumn, const QString &key) const;
    int nearestRowWithWords(const QTableWidget *table) const;
};
