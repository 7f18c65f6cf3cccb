#include "writerturn.h"

#include "sqliteconnection.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a writer waits for the users announced before it. An announced user waits only
// for the transaction that holds the database, and the program's transactions hold it for
// milliseconds (a save beside a long import waits about one norm table, at most about a
// second on a busy machine); 3 seconds leave room for a slow disk or a loaded machine,
// while an announcement that outlives them (a copy of the program stopped in its wait: a
// suspended laptop, a stopped process, a debugger) costs a save 3 seconds, not the
// connection's 30.
const int turnWaitMs = 3000;
// After a turn on a turns file ran out, this process's next turns on it wait this long,
// until one is granted within it again: an announced user retries the database at least
// every 25 ms and so takes it between two steps of a long writer, and a long writer beside
// a stopped copy is not held 3 seconds at each of its steps.
const int staleTurnWaitMs = 100;

// The turns files (device and inode) on which this process's last turn ran out.
class StaleTurns
{
public:
    static bool contains(const struct stat &file)
    {
        QMutexLocker locker(&mutex());
        return files().contains(key(file));
    }

    static void set(const struct stat &file, bool stale)
    {
        QMutexLocker locker(&mutex());
        if (stale)
            files().insert(key(file));
        else
            files().remove(key(file));
    }

private:
    using Key = QPair<quint64, quint64>;
    static Key key(const struct stat &file) { return {quint64(file.st_dev), quint64(file.st_ino)}; }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QSet<Key> &files()
    {
        static QSet<Key> set;
        return set;
    }
};

// The wait of a statement of this thread for another connection's lock: its connection
// and when it gives up. A writer's turn sets it for its BEGIN, so that the turn and the
// BEGIN wait the connection's time together.
struct BusyWait
{
    sqlite3 *connection = nullptr;
    QDeadlineTimer deadline;
    bool ofTurn = false;
};
thread_local BusyWait currentWait;

// Whether `file` is the database file or one of the files SQLite keeps beside it, which
// it locks with record locks: closing any descriptor of such a file drops all of them.
bool isFileOfDatabase(const struct stat &file, const QByteArray &databaseFile)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
        struct stat own;
        if (::stat((databaseFile + suffix).constData(), &own) == 0 && own.st_dev == file.st_dev
            && own.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// Opens an existing turns file for locking, into `opened` its status; -1 for a file that
// cannot be opened safely, with errno ENOENT where there is none. The file is looked at
// first through a descriptor that only names it (O_PATH: it neither opens a FIFO nor, when
// closed, drops a lock): a link (whoever planted it would have this user lock the file it
// points to), anything but a plain file, and a file with a second name are refused, so
// that a descriptor that really opens a file and is closed afterwards never is one of the
// database's own files (another user may make the turns file a second name of one of
// them: "ln base.db base.db-writers"). The file looked at is then opened through that
// descriptor (/proc/self/fd), which reaches that very file whatever its folder holds by
// then; where /proc is not there, the user goes on without a turn.
int openExistingTurnsFile(const QByteArray &path, const QByteArray &databaseFile, struct stat *opened)
{
    const int named = ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (named < 0)
        return -1;
    int fd = -1;
    if (::fstat(named, opened) == 0 && S_ISREG(opened->st_mode) && opened->st_nlink == 1
        && !isFileOfDatabase(*opened, databaseFile)) {
        // Not blocking: a FIFO put there meanwhile would keep the open waiting for a writer.
        fd = ::open(QByteArrayLiteral("/proc/self/fd/").append(QByteArray::number(named)).constData(),
                    O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ::close(named);
    if (fd < 0)
        errno = EACCES;
    return fd;
}

// Opens the turns file of the connection's database file for locking (a lock needs no
// more than reading), into `opened` its status; -1 for a database in memory and for a
// turns file that cannot be opened safely (openExistingTurnsFile). A missing one is made
// with no write bits, the read bits and the group of the database file, so that every
// user who may read the database takes turns. A user who is not in that group leaves the
// file in the group the system gives it (their own, or the folder's where the folder has
// the setgid bit).
int openTurnsFile(sqlite3 *sqlite, struct stat *opened)
{
    const char *databaseFile = sqlite3_db_filename(sqlite, "main");
    if (!databaseFile || !*databaseFile)
        return -1;
    const QByteArray database(databaseFile);
    const QByteArray path = QFile::encodeName(WriterTurn::filePath(QFile::decodeName(databaseFile)));
    int fd = openExistingTurnsFile(path, database, opened);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    struct stat base;
    if (::stat(databaseFile, &base) != 0)
        return -1;
    const mode_t mode = base.st_mode & 0444;
    // A new file: no link, no second name, none of the database's files.
    fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_CREAT | O_EXCL, mode);
    if (fd < 0)
        return errno == EEXIST ? openExistingTurnsFile(path, database, opened)  // made meanwhile
                               : -1;
    if (::fchown(fd, uid_t(-1), base.st_gid) != 0) {
        // not a member of the database's group: the file keeps the group it was made with
    }
    ::fchmod(fd, mode);  // the process's umask may have narrowed the read bits
    if (::fstat(fd, opened) != 0) {
        ::close(fd);
        return -1;
    }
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

// Whether the connection holds a read lock: a statement stepped and not yet at its end or
// reset (a query not read to its end). Its writer must not wait for its turn: a user's
// commit would wait for that read lock meanwhile.
bool isReading(sqlite3 *sqlite)
{
    for (sqlite3_stmt *statement = sqlite3_next_stmt(sqlite, nullptr); statement;
         statement = sqlite3_next_stmt(sqlite, statement)) {
        if (sqlite3_stmt_busy(statement))
            return true;
    }
    return false;
}

// SQLite's busy timeout with its sleeps announced: the same growing pauses, but none
// longer than 25 ms, which is as long as a long writer waits for the sleeper. The wait
// ends sqliteBusyTimeoutMs after it began, or after the writer's turn began.
int announcedBusyWait(void *connection, int count)
{
    auto *sqlite = static_cast<sqlite3 *>(connection);
    if (currentWait.connection != sqlite || (count == 0 && !currentWait.ofTurn))
        currentWait = {sqlite, QDeadlineTimer(sqliteBusyTimeoutMs), false};
    static const int pauses[] = {1, 2, 5, 10, 15, 20, 25};
    const int known = int(sizeof pauses / sizeof *pauses);
    const qint64 left = currentWait.deadline.remainingTime();
    if (left <= 0)
        return 0;
    const int pause = int(qMin<qint64>(count < known ? pauses[count] : pauses[known - 1], left));
    struct stat opened;
    const int fd = openTurnsFile(sqlite, &opened);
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
    if (!sqlite)
        return;
    connection = sqlite;
    currentWait = {sqlite, QDeadlineTimer(sqliteBusyTimeoutMs), true};
    if (!sqlite3_get_autocommit(sqlite) || isReading(sqlite))
        return;
    struct stat file;
    fd = openTurnsFile(sqlite, &file);
    if (fd < 0)
        return;
    // The exclusive lock is granted once no user announced before holds a shared one.
    const QDeadlineTimer turn(qMin<qint64>(StaleTurns::contains(file) ? staleTurnWaitMs : turnWaitMs,
                                           currentWait.deadline.remainingTime()));
    unsigned long pause = 1;
    int refusal;
    while ((refusal = lockTurnsFile(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno) == EWOULDBLOCK && !turn.hasExpired()) {
        QThread::msleep(pause);
        pause = qMin(pause * 2, 8UL);
    }
    StaleTurns::set(file, refusal == EWOULDBLOCK);
    // Never waits: a lock that is not to be had at once leaves this writer unannounced.
    lockTurnsFile(fd, LOCK_SH | LOCK_NB);
}

WriterTurn::~WriterTurn()
{
    if (fd >= 0)
        ::close(fd);
    if (connection && currentWait.connection == connection)
        currentWait = BusyWait();
}
