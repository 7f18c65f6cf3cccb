#pragma once
// The rows of the table Addresses (main database) as the address fields write and read
// them: each field names its own columns, the statements and their failures are the same.
// Several users share the rows: a field updates its row only while the columns it writes
// still hold the values it loaded or last saved.
#include "loadedrow.h"

#include <QString>
#include <QStringList>

class QSqlQuery;

namespace AddressRows {

// The key a new row of Addresses takes; empty (reported) when the key query failed.
QString nextKey();

// Writes `values` (SQL texts in the order of `columns`) into the row of `key`: an UPDATE
// when `update`, only while the row still holds `loaded`, else an INSERT of a new row
// under `key`, inside the caller's transaction; `loaded` then takes the values stored.
// A row that another user changed or removed meanwhile is not written: its text goes to
// `refusal` when given (the caller tells it after its rollback), else it is reported.
// False after such a refusal or a reported failure.
bool write(const char *columns, const QStringList &values, bool update, const QString &key, LoadedRow *loaded,
           QString *refusal = nullptr);

// Selects `columns` of the row of `key` into `query` and moves onto it, their values into
// `loaded` when given; false when there is no such row or the statement failed (reported).
bool read(QSqlQuery &query, const char *columns, const QString &key, LoadedRow *loaded = nullptr);

// The same for a field that shows the row: whether the row was read, is not there, or could
// not be read. A failure goes to the debug output only: the owner of the field tells it, once,
// with the other parts of its record.
enum class ReadResult { Read, NoRow, Failed };
ReadResult readShown(QSqlQuery &query, const char *columns, const QString &key, LoadedRow *loaded);

} // namespace AddressRows
