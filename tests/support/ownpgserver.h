#pragma once
// A PostgreSQL server of the test's own, for tests that stop and start the server under
// the program (a restart, a server left down): the shared test server must not go away
// under the tests running beside them. Started by scripts/pg-test-server in a folder of
// its own (its socket there, no TCP), it becomes the server of TestDb for the rest of the
// test program (VELMORA_PG_HOST, VELMORA_PG_PORT, also for the sessions it starts), and is
// stopped and removed with the object.
//
//   OwnPgServer server;                       // a member of the test object
//   void initTestCase() { START_OWN_PG_SERVER(server); }
//   void init() { OWN_PG_SERVER_UP(server); TESTDB_OPEN_DEMO(); }
//   ... QVERIFY2(server.restart(&error), qPrintable(error));
//
// A server halted by a test that then failed is started again by the next test's init.
#include "environmentskips.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

class OwnPgServer
{
public:
    OwnPgServer() = default;
    OwnPgServer(const OwnPgServer &) = delete;
    OwnPgServer &operator=(const OwnPgServer &) = delete;

    ~OwnPgServer()
    {
        if (!folder.isEmpty()) {
            QString ignored;
            run({QStringLiteral("stop"), folder}, &ignored);
        }
    }

    // Why this machine cannot run such a server; empty when it can.
    static QString missing()
    {
        if (QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            return QStringLiteral("the PostgreSQL server programs are not installed: Debian package postgresql-15");
        return QString();
    }

    bool start(QString *error)
    {
        folder = QStringLiteral("/tmp/velmora-own-pg-%1").arg(QCoreApplication::applicationPid());
        // The socket lies in the server's own folder: any port number names it.
        const int shared = qEnvironmentVariableIntValue("VELMORA_PG_PORT");
        const QString port = QString::number(shared > 0 ? shared + 1 : 5433);
        QString ignored;
        run({QStringLiteral("stop"), folder}, &ignored);
        if (!run({QStringLiteral("start"), folder, port}, error)) {
            folder.clear();
            return false;
        }
        qputenv("VELMORA_PG_HOST", folder.toLocal8Bit());
        qputenv("VELMORA_PG_PORT", port.toLocal8Bit());
        return true;
    }

    // The server ends every session and starts again.
    bool restart(QString *error) { return run({QStringLiteral("restart"), folder}, error); }
    // The server stops, keeping its data; resume starts it again.
    bool halt(QString *error)
    {
        halted = run({QStringLiteral("halt"), folder}, error);
        return halted;
    }
    bool resume(QString *error)
    {
        if (!run({QStringLiteral("resume"), folder}, error))
            return false;
        halted = false;
        return true;
    }
    // Started again when a test left it halted.
    bool up(QString *error) { return !halted || resume(error); }

private:
    static bool run(const QStringList &arguments, QString *error)
    {
        QProcess process;
        process.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/pg-test-server"), arguments);
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return true;
        *error = QStringLiteral("pg-test-server %1: %2")
                     .arg(arguments.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }

    QString folder;
    bool halted = false;
};

// The test program's own server started, on PostgreSQL only (where the program runs on
// SQLite, its tests skip in their init); skips where this machine cannot run one.
#define START_OWN_PG_SERVER(server)                                                        \
    do {                                                                                   \
        if (!TestDb::isPostgres())                                                         \
            break;                                                                         \
        SKIP_WITHOUT_TEST_SERVER();                                                        \
        const QString ownServerMissing_ = OwnPgServer::missing();                          \
        if (!ownServerMissing_.isEmpty())                                                  \
            SKIP_MISSING(qPrintable(ownServerMissing_));                                   \
        QString ownServerError_;                                                           \
        QVERIFY2((server).start(&ownServerError_), qPrintable(ownServerError_));           \
    } while (0)

// Skips on SQLite, which has no server connection to lose; else the server is up.
#define OWN_PG_SERVER_UP(server)                                                           \
    do {                                                                                   \
        if (!TestDb::isPostgres())                                                         \
            QSKIP("a SQLite file has no server connection to lose");                       \
        QString ownServerError_;                                                           \
        QVERIFY2((server).up(&ownServerError_), qPrintable(ownServerError_));              \
    } while (0)
