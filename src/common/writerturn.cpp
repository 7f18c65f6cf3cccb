#include "writerturn.h"

#include "sqliteconnection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the turns file of the connection's database file, made (when missing) with the
// database file's permissions; -1 for a database in memory.
int openTurnsFile(sqlite3 *sqlite)
{
    const char *databaseFile = sqlite3_db_filename(sqlite, "main");
    if (!databaseFile || !*databaseFile)
        return -1;
    const QByteArray path = QFile::encodeName(WriterTurn::filePath(QFile::decodeName(databaseFile)));
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    struct stat database;
    if (::stat(databaseFile, &database) != 0)
        return -1;
    const mode_t mode = database.st_mode & 0666;
    fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, mode);
    // The process's umask may have narrowed what the database file allows.
    struct stat made;
    if (fd >= 0 && ::fstat(fd, &made) == 0 && made.st_uid == ::geteuid() && (made.st_mode & 0666) != mode)
        ::fchmod(fd, mode);
    return fd;
}

int lockTurnsFile(int fd, int operation)
{
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// SQLite's busy timeout with its sleeps announced: the same growing pauses, but none
// longer than 25 ms, which is as long as a long writer waits for the sleeper.
int announcedBusyWait(void *connection, int count)
{
    static const int pauses[] = {1, 2, 5, 10, 15, 20, 25};
    const int known = int(sizeof pauses / sizeof *pauses);
    int slept = 0;
    for (int i = 0; i < qMin(count, known); ++i)
        slept += pauses[i];
    slept += qMax(0, count - known) * pauses[known - 1];
    if (slept >= sqliteBusyTimeoutMs)
        return 0;
    const int pause = qMin(count < known ? pauses[count] : pauses[known - 1], sqliteBusyTimeoutMs - slept);
    const int fd = openTurnsFile(static_cast<sqlite3 *>(connection));
    // Never waits here: a writer holds the exclusive lock only for a moment.
    if (fd >= 0)
        lockTurnsFile(fd, LOCK_SH | LOCK_NB);
    QThread::msleep(pause);
    if (fd >= 0)
        ::close(fd);
    return 1;
}

} // namespace

QString WriterTurn::filePath(const QString &databaseFile)
{
    return databaseFile + QStringLiteral("-writers");
}

void WriterTurn::announceBusyWaits(sqlite3 *sqlite)
{
    sqlite3_busy_handler(sqlite, announcedBusyWait, sqlite);
}

WriterTurn::WriterTurn(const QSqlDatabase &db)
{
    sqlite3 *sqlite = sqliteHandle(db);
    if (!sqlite || !sqlite3_get_autocommit(sqlite))
        return;
    fd = openTurnsFile(sqlite);
    if (fd < 0)
        return;
    // The exclusive lock is granted once no user announced before holds a shared one.
    QElapsedTimer waited;
    waited.start();
    unsigned long pause = 1;
    while (lockTurnsFile(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK
           && waited.elapsed() < sqliteBusyTimeoutMs) {
        QThread::msleep(pause);
        pause = qMin(pause * 2, 8UL);
    }
    lockTurnsFile(fd, LOCK_SH);
}

WriterTurn::~WriterTurn()
{
    if (fd >= 0)
        ::close(fd);
}
