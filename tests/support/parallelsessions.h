#pragma once
// Several users at the same moment: copies of the running test program, each a process
// with its own connection to the current test database (the SQLite file or the server
// database that TestDb::openMain made), started together.
//
// The test program's main() asks isSession() first: a copy started by run() opens the
// database (openDatabase), prepares what its user sees (a panel offscreen), calls
// waitForStart() and, released, does its work, writing one line per result (report).
// The parent releases all copies only once every one is ready, so that their saves
// really meet, and gets back each copy's lines.
#include "database.h"
#include "environmentskips.h"
#include "dbconnection.h"
#include "postgresenvironment.h"
#include "testdb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace ParallelSessions {

// What the parent passes to a copy.
inline QString role()
{
    return qEnvironmentVariable("VELMORA_SESSION_ROLE");
}

inline bool isSession()
{
    return !role().isEmpty();
}

// 0 to count - 1.
inline int sessionIndex()
{
    return qEnvironmentVariableIntValue("VELMORA_SESSION_INDEX");
}

// ---- in the copy ---------------------------------------------------------------------

// Opens "ZV_BASE" on the parent's test database and makes it mainDatabase.
inline bool openDatabase(QString *error)
{
    const QString database = qEnvironmentVariable("VELMORA_SESSION_DATABASE");
    ConnectionSettings settings;
    if (qEnvironmentVariable("VELMORA_SESSION_DRIVER") == QLatin1String("QPSQL")) {
        settings = postgresSettingsFromEnvironment(database);
    } else {
        settings.driver = QStringLiteral("QSQLITE");
        settings.database = database;
    }
    if (!openConnection(QStringLiteral("ZV_BASE"), settings, error))
        return false;
    setDefaultConnection(QStringLiteral("ZV_BASE"));
    return mainDatabase.isOpen();
}

// One line to the parent.
inline void report(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Tells the parent that this copy is ready and waits until it releases all copies.
inline void waitForStart()
{
    report(QStringLiteral("ready"));
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    input.readLine();
}

// ---- in the parent -------------------------------------------------------------------

// Fixture statements that make the test server slow to write a row of `table` (a
// trigger: PostgreSQL sleeps 0.1 s, SQLite counts to 300,000): the moment between a
// save's reads and its commit grows, so that the saves of the sessions overlap.
inline QString slowInsertSql(const QString &table)
{
    if (TestDb::isPostgres())
        return QStringLiteral("CREATE FUNCTION slow_insert() RETURNS trigger AS $$\n"
                              "BEGIN\n"
                              "  PERFORM pg_sleep(0.1);\n"
                              "  RETURN NEW;\n"
                              "END;\n"
                              "$$ LANGUAGE plpgsql;\n"
                              "CREATE TRIGGER slow_insert BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION slow_insert();\n")
            .arg(table);
    return QStringLiteral("CREATE TRIGGER slow_insert BEFORE INSERT ON %1 BEGIN "
                          "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                          "WHERE x < 300000) SELECT x FROM c); END;\n")
        .arg(table);
}

struct Session
{
    int exitCode = -1;
    QStringList lines;   // the reported lines after "ready"
    QString errors;      // the copy's standard error
};

// Starts `count` copies of this program in the role, releases them together once all
// are ready and waits for them (at most `timeoutMs` each). A copy that fails to start or
// to get ready has exit code -1 and its standard error in `errors`.
inline QList<Session> run(const QString &role, int count, int timeoutMs = 300000)
{
    const ConnectionSettings settings = TestDb::currentSettings();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < count; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_SESSION_ROLE"), role);
        env.insert(QStringLiteral("VELMORA_SESSION_INDEX"), QString::number(i));
        env.insert(QStringLiteral("VELMORA_SESSION_DRIVER"), settings.driver);
        env.insert(QStringLiteral("VELMORA_SESSION_DATABASE"), settings.database);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(), QStringList());
        processes.push_back(std::move(process));
    }
    QList<Session> sessions;
    QList<bool> ready;
    for (auto &process : processes) {
        bool isReady = process->waitForStarted(timeoutMs);
        while (isReady && !process->canReadLine())
            isReady = process->waitForReadyRead(timeoutMs);
        isReady = isReady && process->readLine().trimmed() == "ready";
        ready << isReady;
    }
    // QProcess writes only while waiting: every "go" is pushed out at once.
    for (size_t i = 0; i < processes.size(); ++i) {
        if (ready.at(int(i))) {
            processes[i]->write("go\n");
            processes[i]->waitForBytesWritten(timeoutMs);
        }
        processes[i]->closeWriteChannel();
    }
    for (size_t i = 0; i < processes.size(); ++i) {
        QProcess &process = *processes[i];
        Session session;
        if (process.waitForFinished(timeoutMs) && ready.at(int(i)))
            session.exitCode = process.exitCode();
        else
            process.kill();
        process.waitForFinished(5000);
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty())
                session.lines << QString::fromUtf8(line.trimmed());
        }
        session.errors = QString::fromUtf8(process.readAllStandardError());
        sessions << session;
    }
    return sessions;
}

} // namespace ParallelSessions

// The main of a test program whose cases start copies of it as users: at 96 dpi and after
// `prepare` (a statement; empty for none), a copy started by run() gives the exit code of
// `session()`, and the program itself runs the cases of TestClass. A missing server or
// tool is reported as a skip.
#define PARALLEL_SESSIONS_TEST_MAIN(TestClass, session, prepare)                          \
    int main(int argc, char **argv)                                                        \
    {                                                                                      \
        return EnvironmentSkips::runReporting([&]() -> int {                               \
            QApplication app(argc, argv);                                                  \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                       \
            prepare;                                                                       \
            if (ParallelSessions::isSession())                                             \
                return session();                                                          \
            TestClass test;                                                                \
            QTEST_SET_MAIN_SOURCE_PATH                                                     \
            return QTest::qExec(&test, argc, argv);                                        \
        });                                                                                \
    }
