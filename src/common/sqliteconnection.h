#pragma once
// What the program's SQLite connections share beyond Qt's driver: the handle of the
// library itself and how long a connection waits for another user's lock.
#include <QSqlDatabase>

struct sqlite3;

// How long a SQLite connection waits for another user's lock before a statement gives
// up: saves are short, but a busy machine can hold one longer than the driver's 5 seconds.
const int sqliteBusyTimeoutMs = 30000;

// The SQLite handle of an open SQLite connection; null for any other.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
