#pragma once
// The rows of the table Addresses (main database) as the address fields write and read
// them: each field names its own columns, the statements and their failures are the same.
#include <QString>
#include <QStringList>

class QSqlQuery;

namespace AddressRows {

// The key a new row of Addresses takes; empty (reported) when the key query failed.
QString nextKey();

// Writes `values` (SQL texts in the order of `columns`) into the row of `key`: an UPDATE
// when `update`, else an INSERT of a new row under `key`, inside the caller's
// transaction. An UPDATE that finds no row (another user removed it) is a failure.
// False after a reported failure.
bool write(const char *columns, const QStringList &values, bool update, const QString &key);

// Selects `columns` of the row of `key` into `query` and moves onto it; false when there
// is no such row or the statement failed (reported).
bool read(QSqlQuery &query, const char *columns, const QString &key);

} // namespace AddressRows
