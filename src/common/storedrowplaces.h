#pragma once
// Where the user finds a row of a table that names other records (storedlinks.h): the
// window and the record in it, as the notes of an upgrade say it.
#include <QString>

struct StoredRowPlace
{
    // The rows as R, with the records that place them joined (LEFT JOIN: a row whose
    // owner is gone is there all the same).
    QString from;
    // Not null when the row's owners are there: the row can be found through them.
    QString found;
    // SQL text of the place, as "«Операции» → «Наряд-заказы», № 7 от 08.12.2026, вкладка
    // «Состав»", for a row whose owners are there.
    QString place;
    // The row as a note names it when its owner is gone ("строка работы наряд-заказа"),
    // followed by its key when the table has one (`key`, SQL over R; empty: none).
    QString ownerless;
    QString key;
    // Whether a window shows the row, so that the user can choose another value in it or
    // delete it there; else only the database's administrator can mend it.
    bool shown = true;
};

namespace StoredRowPlaces {

// The place of the rows of `table` (a table of storedlinks.h); an empty `from` for
// another table.
StoredRowPlace of(const QString &table);

} // namespace StoredRowPlaces
