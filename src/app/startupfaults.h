#pragma once
// The start-up's faults told in words: a settings file that holds no settings, a damaged
// SQLite file of the main database, and an address database that does not open or is no
// database.
#include <QString>

class QSqlDatabase;
class QSqlError;

namespace StartupFaults {

// The words for the settings file `path` that holds none of the program's keys (garbage,
// a file of another kind): which file, and what to do.
QString settingsWithoutKeysText(const QString &path);

// The words for a main database whose rights probe failed with `probeError` because its
// SQLite file is damaged (cut short, written over, emptied): which file, and where the
// backups are (the folder of the settings' UnloadPath) to restore it from; empty when
// the failure is none of these.
QString damagedDatabaseText(const QSqlDatabase &db, const QSqlError &probeError, const QString &unloadPath);

// The words for the address database `name` that did not open (`error` the driver's
// text): that it is the address database, what is missing without it and what to do.
// On a server the main connection `main` tells whether the database is there at all and
// whether the user may connect to it.
QString addressDatabaseText(const QString &name, const QString &error, const QSqlDatabase &main);

// The words for an address database file that opened but cannot be read as a database
// (garbage, a file of another kind, a damaged one): its file, what is missing without it
// and what to do; empty when `fias` is no SQLite file or reads as a database.
QString damagedAddressDatabaseText(const QSqlDatabase &fias);

} // namespace StartupFaults
