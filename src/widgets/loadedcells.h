#pragma once
// Which rows of a table of lines the user changed since they were loaded. A table that
// saves its own rows writes only the rows the user changed, added or emptied, never an
// untouched one (another user may have changed it meanwhile). Each cell keeps the text it
// was loaded with under its own data role, so the mark survives sorting, inserted and
// removed rows.
class QTableWidget;

namespace LoadedCells {

// Remembers the current texts of the row's cells as loaded (a cell without an item counts
// as an empty text).
void remember(QTableWidget *table, int row);
// remember() for every row (after a fill).
void rememberAll(QTableWidget *table);
// True when the row was remembered.
bool isLoaded(const QTableWidget *table, int row);
// True when a cell of the row differs from its loaded text; a row never remembered is
// changed when any of its cells holds a text.
bool rowChanged(const QTableWidget *table, int row);

} // namespace LoadedCells
