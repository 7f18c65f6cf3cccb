#pragma once
// The rows of house_additions that the structural passport reads and writes: the newest
// row of a house (its total area), the row of a given year, and the three ways of writing
// an area (update a row, copy a row into a new year, add a row of a key, year and area).
// Amounts are decimal texts with "."; the writes are checked (CheckedWrite).
#include "loadedrow.h"

#include <QString>

class QWidget;

namespace HouseAreaRows {

struct Row
{
    QString additionCode; // key of the row; empty when the house has none
    QString area;         // display text of the area; empty when none is stored
    QString year;         // the row's year as text; empty when none is stored
    LoadedRow loaded;     // the area as read, so that a later update finds it unchanged
};

// The newest row of the house: the largest year (a row without a year counts as older than
// every dated row, on both databases), then the largest key. Empty when the house has no
// row or the statement fails.
Row newestRow(const QString &houseCode);

// The key of the house's row of that year (the largest key when there are several), empty
// when there is none.
QString rowOfYear(const QString &houseCode, int year);

// Sets the area of the row `additionCode`; with `loaded` given, only while the row still
// holds that area (another user's change meanwhile is refused and told).
bool updateArea(QWidget *parent, const QString &additionCode, const QString &area,
                const LoadedRow &loaded = LoadedRow());

// A new row `newKey` of the house and the year with the area, carrying every other yearly
// column over from the row `sourceCode` in one statement.
bool copyRow(QWidget *parent, const QString &sourceCode, const QString &newKey, const QString &houseCode, int year,
             const QString &area);

// A new row of the house and the year that holds only the area.
bool insertRow(QWidget *parent, const QString &newKey, const QString &houseCode, int year, const QString &area);

// The next free key of the table ("" after a database error, which is reported).
QString nextKey();

} // namespace HouseAreaRows
