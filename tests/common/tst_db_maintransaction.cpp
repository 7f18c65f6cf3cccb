// Transactions of the writers on mainDatabase: a refused COMMIT leaves no transaction
// open (and so no lock on a SQLite file), a duplicate key is told apart from the other
// refusals, and a writer that commits and begins again at once lets another user's
// writer that waits in between its steps. The turns of the SQLite writers follow no
// planted file or second name of a file (the database's own among them: users saving at
// once lose nothing), take the database file's group, a copy stopped in its turn holds
// nobody long, a busy save waits the connection's time once, and a writer that still reads
// does not hold up a commit.
#include "database.h"
#include "dbconnection.h"
#include "errordialogs.h"
#include "maintransaction.h"
#include "otherwriter.h"
#include "sqliteconnection.h"
#include "stoppedwriter.h"
#include "testaccounts.h"
#include "testdb.h"
#include "writerturn.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another user's writer, in a thread with a connection of its own as the program opens
// it. Released, it reads how many steps the long writer has committed, begins as every
// writer begins, reads the count again inside its transaction and writes its row.
class WaitingWriter : public QThread
{
public:
    QSemaphore released;
    QString failure;
    int stepsBefore = -1;
    int stepsWhenIn = -1;

protected:
    void run() override
    {
        const QString name = QStringLiteral("waiting_writer");
        {
            openConnection(name, TestDb::currentSettings(), &failure);
            QSqlDatabase db = QSqlDatabase::database(name, false);
            released.acquire();
            QSqlQuery query(db);
            QSqlError error;
            if (failure.isEmpty()) {
                stepsBefore = steps(query);
                if (!MainTransaction::beginOn(db, &error))
                    failure = QStringLiteral("BEGIN: ") + error.text();
            }
            if (failure.isEmpty()) {
                stepsWhenIn = steps(query);
                if (!query.exec("INSERT INTO t_items (k, code, name) VALUES (2, 'b', 'другой')") || !db.commit())
                    failure = query.lastError().text() + db.lastError().text();
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    static int steps(QSqlQuery &query)
    {
        const int count = query.exec("SELECT count(*) FROM t_items WHERE name = 'шаг'") && query.next()
                              ? query.value(0).toInt()
                              : -1;
        query.finish();
        return count;
    }
};

// Watches a file while this user saves: whether anyone took a lock on it meanwhile.
class LockWatch : public QThread
{
public:
    explicit LockWatch(const QString &path)
        : path(path)
    {
        start();
    }

    // Stops watching; true when a lock was seen.
    bool seenLock()
    {
        stop.storeRelease(1);
        wait();
        return seen.loadAcquire();
    }

protected:
    void run() override
    {
        while (!stop.loadAcquire()) {
            if (TurnsFileTesting::flockHeld(path))
                seen.storeRelease(1);
            msleep(2);
        }
    }

private:
    const QString path;
    QAtomicInt stop;
    QAtomicInt seen;
};

// A third user who has written and commits when released: BEGIN as every writer, its row,
// then COMMIT as a save does. Its COMMIT waits at most 1 s for other users' reads, less
// than a writer's turn may last, so that a commit held up by a reader waiting for its turn
// is refused instead of going through once that turn has run out.
class CommittingUser : public QThread
{
public:
    QSemaphore written;
    QSemaphore released;
    QString failure;

protected:
    void run() override
    {
        const QString name = QStringLiteral("committing_user");
        {
            openConnection(name, TestDb::currentSettings(), &failure);
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery query(db);
            QSqlError error;
            if (failure.isEmpty() && !MainTransaction::beginOn(db, &error))
                failure = QStringLiteral("BEGIN: ") + error.text();
            if (failure.isEmpty() && !query.exec("INSERT INTO t_items (k, code, name) VALUES (3, 'c', 'третий')"))
                failure = query.lastError().text();
            written.release();
            if (failure.isEmpty()) {
                released.acquire();
                query.exec(QStringLiteral("PRAGMA busy_timeout = 1000"));
                if (!db.commit())
                    failure = QStringLiteral("COMMIT: ") + db.lastError().text();
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

const QString busyText =
    QStringLiteral("База данных занята работой другого пользователя: действие не выполнено. Повторите попытку позже.");

// One save of this user: a row in its transaction.
bool save(int key, const QString &name)
{
    if (!MainTransaction::begin(nullptr))
        return false;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("INSERT INTO t_items (k, name) VALUES (%1, %2)").arg(key).arg(sqlValue(name)))) {
        MainTransaction::rollback(nullptr);
        return false;
    }
    return MainTransaction::commit(nullptr);
}

// Users who save rows at the same moment, each in a copy of this program: every save its
// own transaction, one after the other, each reported as "stored <key>" or "refused <key>".
namespace SavingUsers {

const int count = 6;
const int saves = 30;

QString role()
{
    return QStringLiteral("saving user");
}

int runCopy()
{
    QString error;
    if (!ParallelSessions::openDatabase(&error)) {
        ParallelSessions::report(QStringLiteral("no database: ") + error);
        return 2;
    }
    ParallelSessions::waitForStart();
    const int first = (ParallelSessions::sessionIndex() + 1) * 1000;
    for (int key = first; key < first + saves; ++key) {
        const bool stored = save(key, QStringLiteral("сохранено"));
        ParallelSessions::report(QStringLiteral("%1 %2").arg(stored ? "stored" : "refused").arg(key));
    }
    return 0;
}

} // namespace SavingUsers

// The copies of this program that the cases start.
int runCopy()
{
    if (ParallelSessions::role() == SavingUsers::role())
        return SavingUsers::runCopy();
    return StoppedWriter::runCopy();
}

} // namespace

class TestMainTransaction : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        TESTDB_OPEN();
        if (!TestDb::isPostgres())
            TESTDB_EXEC("PRAGMA foreign_keys = ON");
        TESTDB_EXEC("CREATE TABLE t_parents (p INTEGER PRIMARY KEY);\n"
                    "CREATE TABLE t_items (k INTEGER PRIMARY KEY, code VARCHAR(10) UNIQUE, name VARCHAR(50) NOT NULL,\n"
                    "  p INTEGER REFERENCES t_parents (p) DEFERRABLE INITIALLY DEFERRED);\n"
                    "INSERT INTO t_items (k, code, name) VALUES (1, 'a', 'первый');\n");
    }

    void cleanup()
    {
        deleteErrorDialogs();
        TestDb::closeMain();
    }

    void duplicateKeyIsToldApart_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("primary key taken") << "INSERT INTO t_items (k, code, name) VALUES (1, 'b', 'x')" << true;
        QTest::newRow("unique code taken") << "INSERT INTO t_items (k, code, name) VALUES (2, 'a', 'x')" << true;
        QTest::newRow("no name") << "INSERT INTO t_items (k, code, name) VALUES (2, 'b', NULL)" << false;
        QTest::newRow("no such table") << "INSERT INTO t_nothing (k) VALUES (1)" << false;
    }

    void duplicateKeyIsToldApart()
    {
        QFETCH(QString, statement);
        QFETCH(bool, duplicate);
        QSqlQuery query(mainDatabase);
        QVERIFY(!query.exec(statement));
        QCOMPARE(isDuplicateKey(query.lastError()), duplicate);
    }

    void refusedCommitLeavesNoTransaction()
    {
        QVERIFY(MainTransaction::begin(nullptr));
        QSqlQuery query(mainDatabase);
        QVERIFY(query.exec("INSERT INTO t_items (k, code, name, p) VALUES (2, 'b', 'второй', 99)"));
        QVERIFY(!MainTransaction::commit(nullptr));
        QCOMPARE(errorDialogs().size(), 1);
        QVERIFY(errorDialogs().first()->detailText.startsWith(QStringLiteral("COMMIT\n\n")));

        // Nothing was kept, and another user can write at once.
        QCOMPARE(selectText("SELECT COUNT(*) FROM t_items"), QStringLiteral("1"));
        QSqlQuery other(TestDb::openPeer(QStringLiteral("other_user")));
        QVERIFY2(other.exec("INSERT INTO t_items (k, code, name) VALUES (3, 'c', 'третий')"),
                 qPrintable(other.lastError().text()));
        QVERIFY(MainTransaction::begin(nullptr));
        QVERIFY(MainTransaction::commit(nullptr));
        QCOMPARE(errorDialogs().size(), 1);
    }

    // A long writer commits each step and begins the next at once; another user's writer
    // that begins meanwhile gets the database after at most a few steps, not at the end
    // of the run. Counted in steps, not in time: each step holds the write lock 50 ms, so
    // that the few steps allowed leave room for a slow thread start.
    void waitingWriterGetsInBetweenSteps()
    {
        if (TestDb::isPostgres())
            QSKIP("PostgreSQL queues the waits for its locks itself");
        WaitingWriter other;
        other.start();
        bool released = false;
        const auto releaseAndWait = [&] {
            if (!released)
                other.released.release();
            released = true;
            other.wait();
        };
        auto onReturn = qScopeGuard(releaseAndWait);
        QElapsedTimer run;
        run.start();
        // At most 10 s: a writer kept out until the end fails the test instead of hanging it.
        for (int step = 1; !other.isFinished() && run.elapsed() < 10000; ++step) {
            QVERIFY(MainTransaction::begin(nullptr));
            QSqlQuery query(mainDatabase);
            QVERIFY2(query.exec(QStringLiteral("INSERT INTO t_items (k, name) VALUES (%1, 'шаг')").arg(step + 100)),
                     qPrintable(query.lastError().text()));
            if (step == 5) {
                other.released.release();
                released = true;
            }
            QThread::msleep(50);
            QVERIFY(MainTransaction::commit(nullptr));
        }
        releaseAndWait();
        QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
        QVERIFY2(other.stepsWhenIn - other.stepsBefore <= 5,
                 qPrintable(QStringLiteral("began waiting after step %1, got in after step %2")
                                .arg(other.stepsBefore)
                                .arg(other.stepsWhenIn)));
        QCOMPARE(selectText("SELECT name FROM t_items WHERE k = 2"), QStringLiteral("другой"));
    }
    // A file planted as "<database>-writers" (a link to a file of another user or to one
    // that is not there yet, a second name of another user's file, a folder) is neither
    // made, nor changed, nor locked: the save,
    // which waits a moment for another user's write with its turn taken, goes through
    // without a turn. A turns file the program makes has no write bits and the read bits
    // of the database file.
    void turnsFileIsNoPlantedOne_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("link to a missing file") << "missing";
        QTest::newRow("link to another user's file") << "file";
        QTest::newRow("second name of another user's file") << "hard link";
        QTest::newRow("folder") << "folder";
        QTest::newRow("nothing planted") << "";
    }

    void turnsFileIsNoPlantedOne()
    {
        QFETCH(QString, planted);
        if (TestDb::isPostgres())
            QSKIP("the turns are those of SQLite writers");
        const QString database = TestDb::currentSettings().database;
        const QString turns = WriterTurn::filePath(database);
        QTemporaryDir elsewhere;
        const QString target = planted == QLatin1String("folder") || planted.isEmpty()
                                   ? turns
                                   : elsewhere.filePath(QStringLiteral("someone.txt"));
        const QByteArray content = "чужие данные";
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        const bool plantedFile = planted == QLatin1String("file") || planted == QLatin1String("hard link");
        if (plantedFile) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
            file.close();
            QVERIFY(file.setPermissions(ownerOnly));
        }
        QFile::remove(turns);  // made by the saves that filled the database
        if (planted == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(turns));
        else if (planted == QLatin1String("hard link"))
            QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(turns).constData()) == 0);
        else if (!planted.isEmpty())
            QVERIFY(QFile::link(target, turns));

        OtherWriter other(QStringLiteral("INSERT INTO t_items (k, code, name) VALUES (3, 'c', 'чужой')"), 1000);
        QString error;
        QVERIFY2(other.startHolding(&error), qPrintable(error));
        LockWatch watch(target);
        const bool saved = save(2, QStringLiteral("второй"));
        const bool locked = watch.seenLock();
        QVERIFY2(other.finish(&error), qPrintable(error));
        QVERIFY(saved);
        QCOMPARE(errorDialogs().size(), 0);
        QCOMPARE(TestDb::rows("SELECT k, name FROM t_items ORDER BY k"),
                 QStringList({"1|первый", "2|второй", "3|чужой"}));

        QCOMPARE(locked, planted.isEmpty());
        if (planted == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(target));
        if (plantedFile) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
            QCOMPARE(file.permissions(), ownerOnly);
        }
        if (planted == QLatin1String("missing") || planted == QLatin1String("file"))
            QVERIFY(QFileInfo(turns).isSymLink());
        if (planted == QLatin1String("hard link")) {
            struct stat second, first;
            QVERIFY(::lstat(QFile::encodeName(turns).constData(), &second) == 0);
            QVERIFY(::stat(QFile::encodeName(target).constData(), &first) == 0);
            QCOMPARE(second.st_ino, first.st_ino);
        }
        if (planted.isEmpty()) {
            struct stat made, base;
            QVERIFY(::lstat(QFile::encodeName(turns).constData(), &made) == 0);
            QVERIFY(::stat(QFile::encodeName(database).constData(), &base) == 0);
            QVERIFY(S_ISREG(made.st_mode));
            QCOMPARE(made.st_mode & 0777, base.st_mode & 0444);
        }
    }

    // Another user made "<database>-writers" a second name of a file of the database, which
    // SQLite locks (with record locks that closing any descriptor of the file drops), while
    // several users save at once: it is no turns file, and every save a user was told was
    // stored is stored, and no other.
    void secondNameOfTheDatabaseIsNoTurnsFile_data()
    {
        QTest::addColumn<QString>("journalMode");
        QTest::addColumn<QString>("named");  // what follows the database's name
        QTest::newRow("database file") << "DELETE" << "";
        QTest::newRow("index of the write-ahead log") << "WAL" << "-shm";
    }

    void secondNameOfTheDatabaseIsNoTurnsFile()
    {
        QFETCH(QString, journalMode);
        QFETCH(QString, named);
        if (TestDb::isPostgres())
            QSKIP("the turns are those of SQLite writers");
        QCOMPARE(TestDb::rows(QStringLiteral("PRAGMA journal_mode = %1").arg(journalMode)),
                 QStringList{journalMode.toLower()});
        QCOMPARE(TestDb::rows("SELECT count(*) FROM t_items"), QStringList{"1"});  // opens the log's index
        const QString database = TestDb::currentSettings().database;
        const QString turns = WriterTurn::filePath(database);
        QFile::remove(turns);
        QVERIFY(::link(QFile::encodeName(database + named).constData(), QFile::encodeName(turns).constData()) == 0);

        const QList<ParallelSessions::Session> sessions =
            ParallelSessions::run(SavingUsers::role(), SavingUsers::count);
        QList<int> stored;
        QStringList refused;
        for (const ParallelSessions::Session &session : sessions) {
            QVERIFY2(session.exitCode == 0 && session.lines.size() == SavingUsers::saves,
                     qPrintable(session.lines.join('\n') + session.errors));
            for (const QString &line : session.lines) {
                if (line.startsWith(QLatin1String("stored ")))
                    stored << line.mid(7).toInt();
                else
                    refused << line;
            }
        }
        std::sort(stored.begin(), stored.end());
        QStringList storedRows;
        for (int key : qAsConst(stored))
            storedRows << QString::number(key);
        QCOMPARE(TestDb::rows("SELECT k FROM t_items WHERE k >= 1000 ORDER BY k"), storedRows);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1String(", "))));
        QCOMPARE(TestDb::rows("PRAGMA integrity_check"), QStringList{"ok"});
    }

    // The database file belongs to a group of users and lies in a folder of that group
    // without the setgid bit, each user with a group of their own: the turns file that the
    // first writer makes takes the database file's group and read bits, and another user of
    // the group takes turns on it too.
    void turnsFileTakesTheDatabasesGroup()
    {
        if (TestDb::isPostgres())
            QSKIP("the turns are those of SQLite writers");
        const QString missing = TestAccounts::missing();
        if (!missing.isEmpty())
            SKIP_MISSING(qPrintable(missing));
        TestAccounts accounts;
        QString error;
        QVERIFY2(accounts.addGroup("share", &error) && accounts.addUser("first", {"share"}, &error)
                     && accounts.addUser("second", {"share"}, &error),
                 qPrintable(error));
        if (!TestAccounts::mayRunThisProgram("second", &error))
            SKIP_MISSING(qPrintable("another user may not run this test program here: " + error));
        const gid_t share = TestAccounts::groupId("share");

        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0711) == 0);
        const QString folder = dir.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 0, share) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0775) == 0);
        ConnectionSettings settings;
        settings.driver = QStringLiteral("QSQLITE");
        settings.database = folder + QStringLiteral("/base.db");
        const QString holderName = QStringLiteral("shared_base_holder");
        auto closeHolder = qScopeGuard([&] {
            QSqlDatabase::database(holderName, false).close();
            QSqlDatabase::removeDatabase(holderName);
        });
        QVERIFY2(openConnection(holderName, settings, &error), qPrintable(error));
        QSqlQuery holder(QSqlDatabase::database(holderName, false));
        QVERIFY(holder.exec("CREATE TABLE t_items (k INTEGER PRIMARY KEY, name VARCHAR(50) NOT NULL)"));
        const QByteArray database = QFile::encodeName(settings.database);
        QVERIFY(::chown(database.constData(), TestAccounts::userId("first"), share) == 0);
        QVERIFY(::chmod(database.constData(), 0660) == 0);
        const QString turns = WriterTurn::filePath(settings.database);
        QVERIFY(!QFileInfo::exists(turns));

        QVERIFY(holder.exec("BEGIN IMMEDIATE"));
        {
            StoppedWriter first(settings.database, TestAccounts::runAs("first"));
            QVERIFY2(first.start(&error), qPrintable(error));
        }
        struct stat made;
        QVERIFY(::lstat(QFile::encodeName(turns).constData(), &made) == 0);
        QVERIFY(S_ISREG(made.st_mode));
        QCOMPARE(made.st_uid, TestAccounts::userId("first"));
        QCOMPARE(made.st_gid, share);
        QCOMPARE(made.st_mode & 07777, mode_t(0440));
        StoppedWriter second(settings.database, TestAccounts::runAs("second"));
        QVERIFY2(second.start(&error), qPrintable(error));
        QVERIFY(holder.exec("ROLLBACK"));
    }

    // A copy of the program stopped while it waits for its turn keeps its announcement:
    // this user's save still goes through within a few seconds, and so do the steps of a
    // long writer after it, not a few seconds each.
    void stoppedCopyHoldsNobodyLong()
    {
        if (TestDb::isPostgres())
            QSKIP("the turns are those of SQLite writers");
        QSqlQuery holder(TestDb::openPeer(QStringLiteral("holder")));
        QVERIFY(holder.exec("BEGIN IMMEDIATE"));
        StoppedWriter stopped;
        QString error;
        QVERIFY2(stopped.start(&error), qPrintable(error));
        QVERIFY(holder.exec("ROLLBACK"));

        QElapsedTimer waited;
        waited.start();
        QVERIFY(save(2, QStringLiteral("второй")));
        QVERIFY2(waited.elapsed() < 10000, qPrintable(QStringLiteral("the save took %1 ms").arg(waited.elapsed())));
        waited.restart();
        for (int step = 1; step <= 10; ++step)
            QVERIFY(save(step + 100, QStringLiteral("шаг")));
        QVERIFY2(waited.elapsed() < 10000,
                 qPrintable(QStringLiteral("ten steps took %1 ms").arg(waited.elapsed())));
        QCOMPARE(errorDialogs().size(), 0);
        QCOMPARE(TestDb::rows("SELECT count(*) FROM t_items WHERE name IN ('второй', 'шаг')"), QStringList{"11"});
    }

    // Another user holds the database the whole time, and a stopped copy keeps its
    // announcement: the save waits the connection's time once (its turn and its BEGIN
    // together), not twice, and the busy database is told in words.
    void busySaveWaitsTheConnectionsTimeOnce()
    {
        if (TestDb::isPostgres())
            QSKIP("the turns are those of SQLite writers");
        QSqlQuery holder(TestDb::openPeer(QStringLiteral("holder")));
        QVERIFY(holder.exec("BEGIN IMMEDIATE"));
        StoppedWriter stopped;
        QString error;
        QVERIFY2(stopped.start(&error), qPrintable(error));

        QElapsedTimer waited;
        waited.start();
        QVERIFY(!MainTransaction::begin(nullptr));
        const qint64 elapsed = waited.elapsed();
        QVERIFY(holder.exec("ROLLBACK"));
        QVERIFY2(elapsed <= sqliteBusyTimeoutMs + 1500, qPrintable(QStringLiteral("the save waited %1 ms").arg(elapsed)));
        QCOMPARE(errorDialogs().size(), 1);
        QCOMPARE(errorDialogs().first()->lblMessage->text(), busyText);
        QCOMPARE(TestDb::rows("SELECT count(*) FROM t_items"), QStringList{"1"});
    }

    // This user's connection still reads (a query not read to its end) when it begins a
    // write, while another user waits for the database and a third commits. The third
    // user's commit goes through; this user, who cannot get the database while the third
    // one's write waits for its read, is told at once that the database is busy; the
    // waiting user gets in afterwards.
    void writerStillReadingLetsACommitThrough()
    {
        if (TestDb::isPostgres())
            QSKIP("the turns are those of SQLite writers");
        TESTDB_EXEC("INSERT INTO t_items (k, code, name) VALUES (10, 'j', 'десятый')");
        CommittingUser third;
        WaitingWriter waiting;
        auto onReturn = qScopeGuard([&] {
            third.released.release();
            waiting.released.release();
            third.wait();
            waiting.wait();
        });
        third.start();
        third.written.acquire();
        QVERIFY2(third.failure.isEmpty(), qPrintable(third.failure));
        waiting.start();
        waiting.released.release();
        QElapsedTimer announced;
        announced.start();
        while (!TurnsFileTesting::flockHeld(TurnsFileTesting::turnsFile()) && announced.elapsed() < 20000)
            QThread::msleep(2);
        QVERIFY2(TurnsFileTesting::flockHeld(TurnsFileTesting::turnsFile()), "the waiting user never announced itself");

        QSqlQuery reading(mainDatabase);
        QVERIFY(reading.exec("SELECT k FROM t_items ORDER BY k"));
        QVERIFY(reading.next());
        third.released.release();
        QSqlError error;
        const bool began = MainTransaction::beginOn(mainDatabase, &error);
        reading.finish();
        if (began)
            mainDatabase.rollback();
        QVERIFY(!began);
        QVERIFY2(isDatabaseBusy(error), qPrintable(error.text()));

        third.wait();
        waiting.wait();
        QVERIFY2(third.failure.isEmpty(), qPrintable(third.failure));
        QVERIFY2(waiting.failure.isEmpty(), qPrintable(waiting.failure));
        QCOMPARE(TestDb::rows("SELECT k FROM t_items ORDER BY k"), QStringList({"1", "2", "3", "10"}));
    }
};

PARALLEL_SESSIONS_TEST_MAIN(TestMainTransaction, runCopy, )
#include "tst_db_maintransaction.moc"
