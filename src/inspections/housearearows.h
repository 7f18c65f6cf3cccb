#pragma once
// The rows of house_additions that the structural passport reads and writes: the newest
// row of a house (its total area), the row of a given year, and the three ways of writing
// an area (update a row, copy a row into a new year, add a row of a key, year and area).
// Amounts are decimal texts with "."; the writes are checked (CheckedWrite).
#include "loadedrow.h"

#include <QString>

class QSqlDatabase;
class QSqlError;
class QWidget;

namespace HouseAreaRows {

struct Row
{
    QString additionCode; // key of the row; empty when the house has none
    QString area;         // display text of the area; empty when none is stored
    QString year;         // the row's year as text; empty when none is stored
    LoadedRow loaded;     // the row's house, year and area as read, to find it unchanged later
};

// The newest row of the house: the largest year (a row without a year counts as older than
// every dated row, on both databases), then the largest key. Empty when the house has no
// row or the statement fails.
Row newestRow(const QString &houseCode);
// The same on `db`; a failed statement sets `error` (when given) and gives an empty row.
Row newestRow(const QString &houseCode, const QSqlDatabase &db, QSqlError *error);

// The house's row of that year (the largest key when there are several); empty when there
// is none. A failed look-up is shown over `parent` and sets `failed`.
Row rowOfYear(const QString &houseCode, int year, QWidget *parent = nullptr, bool *failed = nullptr);

// What the save of an area came to.
enum class Outcome {
    Written,
    Failed,  // the database refused a statement (shown in the database-error dialog)
    Changed, // another user changed or added the year's row meanwhile
    Deleted, // another user deleted the year's row, the copied row or the house meanwhile
    Refused  // what is figured at the area could not follow it (HouseAreaFollowers)
};

// Writes the area of the house for the year in one transaction, into the row that the
// passport chooses: the year's row when there is one; else a new row for the year,
// carrying `newest` (the row shown) over when it had an area, holding only the area when
// not. `yearRow` is the year's row as read when the house was shown (empty when it had
// none): the year's row is written only while it is still that row, as read; a row of the
// year that another user added meanwhile, or a change or deletion of it, refuses the save,
// which writes nothing and tells the user once the transaction is rolled back. The figures
// others keep at the house's area (HouseAreaFollowers) follow in the same transaction;
// when it cannot, nothing is stored either.
Outcome saveYearArea(QWidget *parent, const QString &houseCode, int year, const QString &area, const Row &newest,
                     const Row &yearRow);

} // namespace HouseAreaRows
