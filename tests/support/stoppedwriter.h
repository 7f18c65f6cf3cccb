#pragma once
// Another copy of the program stopped while it waits for the SQLite database, as a
// suspended laptop, a stopped process or a program frozen in a debugger stops it: it keeps
// its announcement on the turns file of the database (writerturn.h) and holds no lock of
// the database itself.
//
// The copy is the test program started again (its main is PARALLEL_SESSIONS_TEST_MAIN with
// StoppedWriter::runCopy as the session): it begins a write as every writer of the program
// begins, behind a write lock that this user holds, and is stopped (SIGSTOP) once it is
// announced. The destructor continues and kills it (also when the test failed). It may
// run on another SQLite file and as another user (the arguments that run a program so, as
// TestAccounts::runAs gives them).
//
//   QSqlQuery holder(TestDb::openPeer("holder"));
//   QVERIFY(holder.exec("BEGIN IMMEDIATE"));
//   StoppedWriter stopped;
//   QVERIFY2(stopped.start(&error), qPrintable(error));
//   ... this user's save ...
#include "database.h"
#include "maintransaction.h"
#include "parallelsessions.h"
#include "testdb.h"
#include "writerturn.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace TurnsFileTesting {

// The turns file of the current test database.
inline QString turnsFile()
{
    return WriterTurn::filePath(TestDb::currentSettings().database);
}

// Whether someone holds a lock (flock) on the file at `path`: an exclusive lock of another
// open of it cannot be had at once. False when there is nothing at `path`.
inline bool flockHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Whether process `pid` holds a POSIX record lock, as SQLite locks a database file.
inline bool holdsRecordLock(qint64 pid)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        QList<QByteArray> fields = line.simplified().split(' ');
        fields.removeAll("->");
        if (fields.size() > 4 && fields.at(1) == "POSIX" && fields.at(4).toLongLong() == pid)
            return true;
    }
    return false;
}

// The state letter of process `pid` ("T" when stopped).
inline char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')');
    return end >= 0 && end + 2 < text.size() ? text.at(end + 2) : '?';
}

} // namespace TurnsFileTesting

class StoppedWriter
{
public:
    static QString role() { return QStringLiteral("stopped writer"); }

    // The copy: says "waiting", begins a write and then stays until its input closes.
    static int runCopy()
    {
        QString error;
        if (!ParallelSessions::openDatabase(&error)) {
            ParallelSessions::report(QStringLiteral("no database: ") + error);
            return 2;
        }
        ParallelSessions::report(QStringLiteral("waiting"));
        QSqlError failure;
        ParallelSessions::report(MainTransaction::beginOn(mainDatabase, &failure) ? QStringLiteral("began")
                                                                                  : failure.text());
        QFile input;
        input.open(stdin, QIODevice::ReadOnly);
        input.readAll();
        return 0;
    }

    // A copy of this user on the current test database.
    StoppedWriter()
        : database(TestDb::currentSettings().database)
    {
    }

    // A copy on the SQLite file `database`, started through `runAs` (empty: as this user).
    StoppedWriter(const QString &database, const QStringList &runAs)
        : database(database)
        , runAs(runAs)
    {
    }

    StoppedWriter(const StoppedWriter &) = delete;
    StoppedWriter &operator=(const StoppedWriter &) = delete;

    ~StoppedWriter()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGCONT);
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // Starts the copy and stops it once it waits announced, holding no lock of the
    // database; false with what went wrong otherwise.
    bool start(QString *error)
    {
        const ConnectionSettings settings = TestDb::currentSettings();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_SESSION_ROLE"), role());
        env.insert(QStringLiteral("VELMORA_SESSION_INDEX"), QStringLiteral("0"));
        env.insert(QStringLiteral("VELMORA_SESSION_DRIVER"), settings.driver);
        env.insert(QStringLiteral("VELMORA_SESSION_DATABASE"), database);
        process.setProcessEnvironment(env);
        if (runAs.isEmpty())
            process.start(QCoreApplication::applicationFilePath(), QStringList());
        else
            process.start(runAs.first(), runAs.mid(1) << QCoreApplication::applicationFilePath());
        bool waiting = process.waitForStarted(60000);
        while (waiting && !process.canReadLine())
            waiting = process.waitForReadyRead(60000);
        const QByteArray said = waiting ? process.readLine().trimmed() : QByteArray();
        if (said != "waiting") {
            *error = QStringLiteral("the other copy did not start: ") + QString::fromUtf8(said)
                + QString::fromUtf8(process.readAllStandardError());
            return false;
        }
        const qint64 pid = process.processId();
        const QString turns = WriterTurn::filePath(database);
        const QDeadlineTimer deadline(60000);
        // Until the copy has got the database or given up (it then says so).
        while (!deadline.hasExpired() && process.state() == QProcess::Running && !process.canReadLine()) {
            if (TurnsFileTesting::flockHeld(turns)) {
                ::kill(pid_t(pid), SIGSTOP);
                const QDeadlineTimer stopping(10000);
                while (TurnsFileTesting::processState(pid) != 'T' && !stopping.hasExpired())
                    QThread::msleep(1);
                // Stopped in the moment of a try for the database, it would hold its lock.
                if (TurnsFileTesting::flockHeld(turns) && !TurnsFileTesting::holdsRecordLock(pid))
                    return true;
                ::kill(pid_t(pid), SIGCONT);
            }
            process.waitForReadyRead(5);
        }
        *error = QStringLiteral("the other copy never waited announced: ")
            + QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return false;
    }

private:
    const QString database;
    const QStringList runAs;
    QProcess process;
};
