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

// Opens the turns file of the connection's database file for locking (a lock needs no
// more than reading), into `opened` its status; -1 for a database in memory and for a
// turns file that cannot be opened safely: a link (whoever planted it would have this
// user make or lock the file it points to) or anything but a plain file. A missing one is
// made with no write bits and the read bits of the database file, so that every user who
// may read the database takes turns.
int openTurnsFile(sqlite3 *sqlite, struct stat *opened)
{
    const char *databaseFile = sqlite3_db_filename(sqlite, "main");
    if (!databaseFile || !*databaseFile)
        return -1;
    const QByteArray path = QFile::encodeName(WriterTurn::filePath(QFile::decodeName(databaseFile)));
    // Not blocking: a FIFO put there would keep the open waiting for a writer.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.constData(), flags);
    if (fd < 0 && errno == ENOENT) {
        struct stat database;
        if (::stat(databaseFile, &database) != 0)
            return -1;
        const mode_t mode = database.st_mode & 0444;
        fd = ::open(path.constData(), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0)
            ::fchmod(fd, mode);  // the process's umask may have narrowed the read bits
        else if (errno == EEXIST)
            fd = ::open(path.constData(), flags);  // another user made it meanwhile
    }
    if (fd < 0)
        return -1;
    if (::fstat(fd, opened) != 0 || !S_ISREG(opened->st_mode)) {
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
