#pragma once
// Backups of the main database: "%1%2_%3%4.backup" written by the PostgreSQL dump program
// (an SQLite database is copied with VACUUM INTO), before and after a run as the
// settings ask, and the restore program run the same way.
#include <QDateTime>
#include <QString>

class QSqlDatabase;

// Where the dump program connects and as whom.
struct DumpLogin
{
    QString host;
    int port = -1;
    QString user;
    QString password;

    // Host, port, user and password of an open connection (the session that logged in).
    static DumpLogin ofConnection(const QSqlDatabase &db);
};

// "%1%2_%3%4.backup": unload path, database name, date "yyyy-MM-dd" (with the time stamp
// "yyyy-MM-dd-hh.mm.ss.zzz"), "_" and the moment when there is one.
QString backupFileName(const QString &unloadPath, const QString &databaseName, const QString &moment,
                       bool timeStamp, const QDateTime &now);

// Whether a backup of the moment runs: with AutoUnload "1", "before" (any case) only
// when the day's file does not exist yet, "after" always; an empty moment always.
bool backupDue(const QString &autoUnload, const QString &moment, bool fileExists);

// The name the database gets in backup file names: the database name, or the base name
// of an SQLite file.
QString backupDatabaseName(const QSqlDatabase &db);

// Names the backup of the main database and writes it when it is due; returns the name.
// The backup is written to a temporary file beside it, readable by its owner only, and
// renamed over the name only when it is complete: a failed backup is shown to the user
// once, in Russian (the file, why and what to do), and leaves what stood under that name
// (an earlier backup, or nothing) as it was.
QString unloadDatabase(const QString &unloadPath, const QString &dumpPath, const DumpLogin &login,
                       const QString &moment, const QString &autoUnload, bool timeStamp, bool skipIfExists);

// Writes the backup of the main database into the file (the dump program, or a copy of an
// SQLite database) as unloadDatabase does, whether due or not; false with the reason in
// `error` (in Russian, ending with what to do: a full disk, a folder that cannot be
// written, a dump program that does not start or fails), the file (or an earlier one of
// its name) left as it was. `quiet`: no splash screen of its own (the caller shows the
// user what runs).
bool writeDatabaseBackup(const QString &fileName, const QString &dumpPath, const DumpLogin &login, QString *error,
                         bool quiet = false);

// Runs the dump program (custom archive, large objects, verbose) into the file and waits
// for it; true when it ended with exit code 0. Otherwise the error text says why in
// Russian (a full disk told as such; another failure of the program with its last
// message). Files the program creates are readable by their owner only.
bool backupDatabase(const QString &dumpPath, const DumpLogin &login, const QString &fileName,
                    const QString &databaseName, bool quiet, QString *error = nullptr);

// Runs the restore program from the file into the database the same way.
bool restoreDatabase(const QString &restorePath, const DumpLogin &login, const QString &fileName,
                     const QString &databaseName, bool quiet, QString *error = nullptr);

// Copies an open SQLite database into the file: an empty file is written into (and
// keeps its permissions), any other is replaced. False with the reason in Russian.
bool copySqliteDatabase(const QSqlDatabase &db, const QString &fileName, QString *error = nullptr);
