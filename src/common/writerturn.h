#pragma once
// Turns of the users of one SQLite file. SQLite's wait for a busy lock is a sleep and a
// retry, not a queue: a long writer that commits one step and begins the next at once
// nearly always holds the file again when a waiting user retries, and keeps that user
// out for its whole run. So the waiting users announce themselves by a shared advisory
// lock on a file beside the database ("<file>-writers"), and every writer, before it
// begins, waits until those announced before it have got the database (its exclusive
// lock on that file is granted only then). A long writer, which begins each step so,
// lets every waiting user in between two of its steps.
//
// A writer is announced from its turn until its BEGIN has got the write lock or given up.
// A reader, or a write outside a transaction, that finds the file locked (a writer's
// COMMIT keeps new readers out) is announced while it sleeps before each retry: the long
// writer waits until it wakes and tries again, and so it finds no COMMIT in its way.
//
// The file holds nothing; it is made with the permissions of the database file, as SQLite
// makes its journal, so that every user of the database takes turns. Where it cannot be
// opened a user waits as before, without a turn.
#include <QString>

class QSqlDatabase;
struct sqlite3;

class WriterTurn
{
public:
    // Waits until the users announced on the same file have got the database (at most
    // sqliteBusyTimeoutMs), then announces this writer. Does nothing for a connection to
    // anything but a SQLite file, or one whose transaction is open already (it holds the
    // lock that the announced users wait for).
    explicit WriterTurn(const QSqlDatabase &db);
    // Withdraws the announcement; the writer's BEGIN has got the lock or given up.
    ~WriterTurn();
    WriterTurn(const WriterTurn &) = delete;
    WriterTurn &operator=(const WriterTurn &) = delete;

    // Makes the connection wait for another connection's lock as SQLite's busy timeout
    // does (at most sqliteBusyTimeoutMs), announced while it sleeps.
    static void announceBusyWaits(sqlite3 *sqlite);

    // The turns file of a SQLite database file.
    static QString filePath(const QString &databaseFile);

private:
    int fd = -1;
};
