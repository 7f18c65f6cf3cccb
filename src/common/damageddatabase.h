#pragma once
// A SQLite database file found damaged (cut short, emptied, pages written over), told in
// words: which file, and where the backups are to restore it from. The start-up tells it
// of a file its first read refuses; any later statement that finds a damaged page tells
// the same words (showFailureDialog, failureText).
#include <QString>

class QSqlDatabase;

namespace DamagedDatabase {

// The backups' place of the run: the settings' UnloadPath, the beginning of the backups'
// names (relative to the working folder). Set by the start-up.
void setUnloadPath(const QString &unloadPath);

// The words for the damaged database file `fileName`, its backups under `unloadPath`.
QString text(const QString &fileName, const QString &unloadPath);

// The words for `db`: the main database with the backups of the run, another database
// file (the address database) to be replaced by a sound copy; empty for a database that
// is no SQLite file.
QString textOf(const QSqlDatabase &db);
QString textOfMain();

} // namespace DamagedDatabase
