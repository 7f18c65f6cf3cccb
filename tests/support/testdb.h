#pragma once
// Fresh databases for tests: a temporary SQLite file or a new database on the
// PostgreSQL server named by the environment, with the whole schema of db/ applied.
#include "environmentskips.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtTest>

class TestDb
{
public:
    // "sqlite" (default) or "postgres", from VELMORA_TEST_BACKEND.
    static QString backend();
    static bool isPostgres() { return backend() == QLatin1String("postgres"); }
    // False for postgres when no server is configured.
    static bool available();

    // Opens connection "ZV_BASE" on a new database with the schema (and, when asked,
    // the demo rows) and makes it mainDatabase. Any earlier test database is dropped.
    static bool openMain(QString *error = nullptr, bool withDemo = false);
    static void closeMain();
    // The same, on a database as the previous release (commit 2b2639e) made it: its schema
    // (and demo rows) from tests/support/fixtures/release-2b2639e, no level recorded.
    static bool openPreviousRelease(QString *error = nullptr, bool withDemo = false);
    static QString previousReleaseSchemaDir();
    // The same, on a database as the last landed release (commit f6c4610) made it: its
    // schema, demo rows and level (13) from tests/support/fixtures/release-f6c4610.
    static bool openLastRelease(QString *error = nullptr, bool withDemo = false);
    static QString lastReleaseSchemaDir();

    // Runs fixture statements (several may be given, separated as in db/ files).
    static bool exec(const QString &sql, QString *error = nullptr);

    // Rows of a query on the main connection, each the texts of its columns joined by "|"
    // (NULL as ""); a failed query gives the one row "<error>" and a warning.
    static QStringList rows(const QString &sql);

    static QString schemaDir();

    // Opens connection "FIAS_BASE" on a second new database with the address register's
    // schema (db/fias) and, when asked, its demo rows, and makes it fiasDatabase. It is
    // dropped with the main database or by closeFias.
    static bool openFias(QString *error = nullptr, bool withDemo = true);
    static void closeFias();
    // Runs fixture statements on the address database.
    static bool execFias(const QString &sql, QString *error = nullptr);
    // Settings of a PostgreSQL connection to the given database of the test server.
    static struct ConnectionSettings postgresSettings(const QString &database);

    // Settings of a connection to the current test database (the file or the server
    // database that openMain made), for a second user of it.
    static struct ConnectionSettings currentSettings();
    // Opens connection `name` as a second user of the current test database; it is
    // closed with the main database. Made in another thread, a connection must be
    // opened and removed there, with openConnection and currentSettings.
    static QSqlDatabase openPeer(const QString &name, QString *error = nullptr);
};

// Skips the test when its backend is not configured (no PostgreSQL test server).
#define SKIP_WITHOUT_TEST_SERVER()                                                         \
    do {                                                                                   \
        if (!TestDb::available())                                                          \
            SKIP_MISSING("PostgreSQL test server not configured (VELMORA_PG_PORT)");       \
    } while (0)

// Opens a fresh main database or skips the test when its backend is not configured.
#define TESTDB_OPEN()                                                                      \
    do {                                                                                   \
        SKIP_WITHOUT_TEST_SERVER();                                                        \
        QString testDbError_;                                                              \
        QVERIFY2(TestDb::openMain(&testDbError_), qPrintable(testDbError_));               \
    } while (0)

#define TESTDB_OPEN_DEMO()                                                                 \
    do {                                                                                   \
        SKIP_WITHOUT_TEST_SERVER();                                                        \
        QString testDbError_;                                                              \
        QVERIFY2(TestDb::openMain(&testDbError_, true), qPrintable(testDbError_));         \
    } while (0)

// Opens a database of the previous release (TestDb::openPreviousRelease) or skips.
#define TESTDB_OPEN_PREVIOUS_RELEASE(withDemo)                                             \
    do {                                                                                   \
        SKIP_WITHOUT_TEST_SERVER();                                                        \
        QString testDbError_;                                                              \
        QVERIFY2(TestDb::openPreviousRelease(&testDbError_, withDemo), qPrintable(testDbError_)); \
    } while (0)

// Opens a database of the last landed release (TestDb::openLastRelease) or skips.
#define TESTDB_OPEN_LAST_RELEASE(withDemo)                                                 \
    do {                                                                                   \
        SKIP_WITHOUT_TEST_SERVER();                                                        \
        QString testDbError_;                                                              \
        QVERIFY2(TestDb::openLastRelease(&testDbError_, withDemo), qPrintable(testDbError_)); \
    } while (0)

#define TESTDB_EXEC(sql)                                                                   \
    do {                                                                                   \
        QString testDbError_;                                                              \
        QVERIFY2(TestDb::exec(sql, &testDbError_), qPrintable(testDbError_));              \
    } while (0)
