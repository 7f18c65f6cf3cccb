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
// The file holds nothing. It is made with the read bits and the group of the database
// file, so that every user who may read the database takes turns (a user who is not in
// that group leaves it in the group the system gives), and with no write bits: a lock
// needs none. It is opened without following a link, and only a plain file with no second
// name is used: closing a descriptor of a file drops every record lock the process holds
// on it, and so a second name of the database file or of one of the files SQLite keeps
// beside it (its journal, its write-ahead log and that log's index) would drop SQLite's
// own locks. Where it cannot be opened so, a user waits as before, without a turn.
//
// A writer waits for its turn a few seconds at most: a copy of the program stopped while
// it is announced (a suspended laptop, a debugger) keeps its announcement, and the users
// after it then go on to the database's own wait instead. The turn and the BEGIN's wait
// for the database share the connection's sqliteBusyTimeoutMs.
#include <QString>

class QSqlDatabase;
struct sqlite3;

class WriterTurn
{
public:
    // Waits until the users announced on the same file have got the database (at most 3
    // seconds; 0.1 s while the last turn of this process on the file ran out), then
    // announces this writer; the connection's next wait for a lock, its BEGIN's, ends
    // sqliteBusyTimeoutMs after the turn began. Waits for no turn on a connection to
    // anything but a SQLite file, or one that holds a lock already: its transaction is
    // open, or a statement of it is not read to its end (the announced users, or a user
    // committing meanwhile, wait for that lock).
    explicit WriterTurn(const QSqlDatabase &db);
    // Withdraws the announcement; the writer's BEGIN has got the lock or given up.
    ~WriterTurn();
    WriterTurn(const WriterTurn &) = delete;
    WriterTurn &operator=(const WriterTurn &) = delete;

    // Makes the connection wait for another connection's lock as SQLite's busy timeout
    // does (at most sqliteBusyTimeoutMs, counted from the writer's turn for its BEGIN),
    // announced while it sleeps.
    static void announceBusyWaits(sqlite3 *sqlite);

    // The turns file of a SQLite database file.
    static QString filePath(const QString &databaseFile);

private:
    sqlite3 *connection = nullptr;
    int fd = -1;
};
