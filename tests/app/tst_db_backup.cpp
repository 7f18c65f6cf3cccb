// Backups of the main database for real: pg_dump archives checked with pg_restore --list
// (PostgreSQL), copies opened again (SQLite), the day's "before" file kept, failures shown
// once (a full disk in words, at both moments of a run of the program), and what the dump
// program receives.
#include "database.h"
#include "databasebackup.h"
#include "hostilefiles.h"
#include "shelltesting.h"
#include "testdb.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

// Makes real backups of the demo database and judges them by the files left on the disk, the
// messages told and the names returned. Qt Test calls init and cleanup around each test and data
// row, so each starts with the demo database opened anew. The tests that expect messages or
// silence create a MessageRecorder before the first backup, which collects the message boxes
// instead of showing them. What concerns the dump or restore program alone is skipped on SQLite;
// the other tests run on both backends and choose their checks, or their way of failing, by
// backend.
class TestBackup : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the run and removed with the object, so each test works in a
    // subfolder or file name of its own; a file left by another test would change what is due.
    QTemporaryDir dir;

    // A file that cannot be opened reads as empty, so a comparison with expected bytes fails for a
    // missing file too.
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A failed QVERIFY returns from this helper only, and the calling test runs on, already marked
    // as failed. The file is closed on return, so its bytes are on the disk before the next step
    // reads or runs it.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // True when the file is a backup of the test database with the users table in it.
    static void verifyBackup(const QString &path)
    {
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
        if (TestDb::isPostgres()) {
            QProcess restore;
            restore.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
            QVERIFY(restore.waitForFinished(60000));
            QCOMPARE(restore.exitCode(), 0);
            const QString listing = QString::fromUtf8(restore.readAllStandardOutput());
            // The archive lists a table's definition and its rows as separate entries; a dump of
            // the schema alone would have the first and lack the second. PostgreSQL folds the
            // unquoted name Ones to lower case, hence "ones".
            QVERIFY2(listing.contains(QStringLiteral("TABLE public ones")), qPrintable(listing.left(2000)));
            QVERIFY(listing.contains(QStringLiteral("TABLE DATA public ones")));
        } else {
            {
                // The inner block destroys the query and the connection handle before
                // removeDatabase, since Qt warns of a connection still in use while either lives.
                QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup_copy"));
                copy.setDatabaseName(path);
                QVERIFY(copy.open());
                QSqlQuery query(copy);
                QVERIFY(query.exec(QStringLiteral("SELECT First_Name FROM Ones")));
                QVERIFY(query.next());
                QCOMPARE(query.value(0).toString(), QStringLiteral("admin"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("backup_copy"));
        }
    }

    // A stand-in dump program that writes its arguments and password into files.
    QString fakeDumpFolder(int exitCode)
    {
        // One folder for each exit code keeps the scripts apart, and the blank in its name also
        // tries out how the program's path is passed on.
        const QString folder = dir.filePath(QStringLiteral("fake bin %1").arg(exitCode));
        QDir().mkpath(folder);
        const QString script = folder + QStringLiteral("/pg_dump");
        // The arguments are written one a line, the password without a line end so that it can be
        // compared byte for byte. Both places of %1 take the folder and %2 the exit code, while
        // the shell's %s is no place marker for arg(). The error line goes to stderr whatever the
        // exit code.
        writeFile(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1/args\"\n"
                                         "printf '%s' \"$PGPASSWORD\" > \"%1/password\"\n"
                                         "echo 'pg_dump: error: connection refused' >&2\nexit %2\n")
                              .arg(folder)
                              .arg(exitCode)
                              .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }

private slots:
    void init()
    {
        TESTDB_OPEN_DEMO();
    }

    void cleanup()
    {
        TestDb::closeMain();
    }

    // Real backups are made first, then overwritten with short marker texts, so that the second
    // round shows by the content which file was left alone and which was written again.
    void beforeAndAfterBackupsAreReal()
    {
        MessageRecorder recorder;
        const QString folder = dir.filePath(QStringLiteral("backups %1/").arg(TestDb::backend()));
        const DumpLogin login = DumpLogin::ofConnection(mainDatabase);
        const QString before = unloadDatabase(folder, QString(), login, QStringLiteral("before"), QStringLiteral("1"), false, false);
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(before, folder + backupDatabaseName(mainDatabase) + QStringLiteral("_")
                             + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("_before.backup"));
        verifyBackup(before);

        // The day's "before" file stays; "after" replaces its own.
        writeFile(before, "kept");
        // Only the moment differs between the two names: x_2024-03-15_before.backup gives
        // x_2024-03-15_after.backup.
        const QString after = folder + QFileInfo(before).fileName().replace(QStringLiteral("_before"), QStringLiteral("_after"));
        writeFile(after, "old");
        // The name comes back although nothing is written this time, so it is no sign that a
        // backup was made; the marker text below is.
        QCOMPARE(unloadDatabase(folder, QString(), login, QStringLiteral("before"), QStringLiteral("1"), false, false), before);
        QCOMPARE(readAll(before), QByteArray("kept"));
        QCOMPARE(unloadDatabase(folder, QString(), login, QStringLiteral("after"), QStringLiteral("1"), false, false), after);
        verifyBackup(after);
        QVERIFY(recorder.messages.isEmpty());
    }

    void noAutomaticBackupUnlessAsked_data()
    {
        QTest::addColumn<QString>("autoUnload");
        QTest::newRow("0") << QStringLiteral("0");
        QTest::newRow("empty") << QString();
        QTest::newRow("yes") << QStringLiteral("yes");
    }

    // Only "1" turns the automatic backups on, so "yes" counts as off. The file's name is returned
    // all the same, and the folder is made even though no backup goes into it.
    void noAutomaticBackupUnlessAsked()
    {
        QFETCH(QString, autoUnload);
        const QString folder = dir.filePath(QStringLiteral("none/"));
        for (const char *moment : {"before", "after"}) {
            const QString name = unloadDatabase(folder, QString(), DumpLogin::ofConnection(mainDatabase),
                                                QLatin1String(moment), autoUnload, false, false);
            QVERIFY(!QFile::exists(name));
        }
        QVERIFY(QFileInfo(folder).isDir());
    }

    // The script stands in for pg_dump, so no server is asked and the login can hold awkward
    // values: blanks, "=" and ";" would come out split or changed if the command line were put
    // together as one text.
    void dumpProgramGetsArgumentsAndPasswordApart()
    {
        if (!TestDb::isPostgres())
            QSKIP("the dump program backs up PostgreSQL databases");
        const QString folder = fakeDumpFolder(0);
        DumpLogin login;
        login.host = QStringLiteral("db host");
        login.port = 5433;
        login.user = QStringLiteral("ivanov");
        login.password = QStringLiteral("s3cret=; x");
        const QString file = dir.filePath(QStringLiteral("with space/work.backup"));
        QVERIFY(backupDatabase(folder, login, file, QStringLiteral("my base"), true));
        // Skipping empty parts drops the piece after the last line end; an empty argument would
        // vanish from the list as well.
        const QStringList arguments = QString::fromUtf8(readAll(folder + QStringLiteral("/args"))).split('\n', Qt::SkipEmptyParts);
        // "-w" keeps pg_dump from asking for a password, which nobody could answer here, and "--"
        // ends the options, so that a database name beginning with a dash is still taken as a
        // name.
        QCOMPARE(arguments, QStringList({"-h", "db host", "-p", "5433", "-U", "ivanov", "-w", "-F", "c", "-b", "-v",
                                         "-f", file, "--", "my base"}));
        QCOMPARE(readAll(folder + QStringLiteral("/password")), QByteArray("s3cret=; x"));
        // The password belongs in the environment of the started program only; the test's own
        // process must not have it set afterwards.
        QVERIFY(qEnvironmentVariable("PGPASSWORD") != QLatin1String("s3cret=; x"));
    }

    // The message has to name the file and carry what the dump program wrote to stderr. The second
    // part calls backupDatabase directly with a folder that holds no program: a program that
    // cannot be started must give false and an error text too.
    void failedBackupIsShownOnce()
    {
        if (!TestDb::isPostgres())
            QSKIP("the dump program backs up PostgreSQL databases");
        MessageRecorder recorder;
        const QString folder = dir.filePath(QStringLiteral("failing/"));
        const QString name = unloadDatabase(folder, fakeDumpFolder(3), DumpLogin::ofConnection(mainDatabase),
                                            QStringLiteral("after"), QStringLiteral("1"), false, false);
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.messages.first().text.contains(name));
        QVERIFY(recorder.messages.first().text.contains(QStringLiteral("connection refused")));

        QString error;
        QVERIFY(!backupDatabase(dir.filePath(QStringLiteral("no such folder")), DumpLogin(), name,
                                QStringLiteral("x"), true, &error));
        QVERIFY(!error.isEmpty());
    }

    // An existing "before" file means the day's backup is done, so an empty file left by a failed
    // dump would stop every later start of that day from backing up. The refused login makes the
    // failure, the real one then plays the next start.
    void failedBeforeBackupLeavesNoFileThatSkipsTheNextStart()
    {
        if (!TestDb::isPostgres())
            QSKIP("the dump program backs up PostgreSQL databases");
        MessageRecorder recorder;
        const QString folder = dir.filePath(QStringLiteral("refused/"));
        DumpLogin refused = DumpLogin::ofConnection(mainDatabase);
        refused.user = QStringLiteral("velmora_no_such_role");
        const QString name = unloadDatabase(folder, QString(), refused, QStringLiteral("before"), QStringLiteral("1"),
                                            false, false);
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY2(!QFile::exists(name), "the dump program's empty file would pass for the day's backup");

        // The next start of the day backs up.
        QCOMPARE(unloadDatabase(folder, QString(), DumpLogin::ofConnection(mainDatabase), QStringLiteral("before"),
                                QStringLiteral("1"), false, false),
                 name);
        verifyBackup(name);
        // Still the one message of the refused attempt: the good backup added none.
        QCOMPARE(recorder.messages.size(), 1);
    }

    void failedAfterBackupKeepsTheDaysGoodOne()
    {
        MessageRecorder recorder;
        const QString folder = dir.filePath(QStringLiteral("kept %1/").arg(TestDb::backend()));
        const DumpLogin login = DumpLogin::ofConnection(mainDatabase);
        const QString after = unloadDatabase(folder, QString(), login, QStringLiteral("after"), QStringLiteral("1"),
                                             false, false);
        verifyBackup(after);
        // The bytes are kept because verifyBackup alone would also accept a newer valid file in
        // place of the first one.
        const QByteArray good = readAll(after);

        // The next "after" of the day fails: the dump program is refused the login (and
        // empties its output before it tries); an SQLite copy cannot be made inside an
        // open transaction.
        DumpLogin refused = login;
        refused.user = QStringLiteral("velmora_no_such_role");
        const bool sqlite = !TestDb::isPostgres();
        if (sqlite)
            QVERIFY(mainDatabase.transaction());
        // On PostgreSQL the unknown role makes this call fail, on SQLite the transaction opened
        // above does; the name returned is the same as after a success.
        QCOMPARE(unloadDatabase(folder, QString(), refused, QStringLiteral("after"), QStringLiteral("1"), false, false),
                 after);
        if (sqlite)
            QVERIFY(mainDatabase.rollback());
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.messages.first().text.contains(after));
        QVERIFY2(readAll(after) == good, "the day's good backup was replaced by a failed one");
        verifyBackup(after);
        // Hidden files are listed too, so a temporary file left beside the backup would be
        // noticed.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(after).fileName()});
    }

    void backupsAreReadableByTheirOwnerOnly()
    {
        MessageRecorder recorder;
        const QString folder = dir.filePath(QStringLiteral("private %1/").arg(TestDb::backend()));
        const DumpLogin login = DumpLogin::ofConnection(mainDatabase);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                | QFileDevice::ExeOther;
        // The second "after" replaces an existing file, a different path from creating one, and
        // the replacement has to be as private as the first.
        for (const char *moment : {"before", "after", "after"}) {
            const QString name = unloadDatabase(folder, QString(), login, QLatin1String(moment), QStringLiteral("1"),
                                                false, false);
            verifyBackup(name);
            const QFileDevice::Permissions permissions = QFileInfo(name).permissions();
            // The flags are printed in hexadecimal, a digit each for owner, current user, group
            // and others: 6644 would mean that group and others can read the file.
            QVERIFY2(!(permissions & others), qPrintable(QString::number(int(permissions), 16)));
            QVERIFY(permissions & QFileDevice::ReadOwner);
        }
        QVERIFY(recorder.messages.isEmpty());
    }

    // The disk of the backups full at the start and at the end of a run of the program:
    // each backup told once, in words (which file, why, what to do) without the database's
    // or the dump program's English, no half-written file left, and the day's earlier
    // "after" backup kept.
    void fullDiskIsToldOnceAtBothMoments()
    {
        enterProgramFolder(dir.path());
        QString fiasError;
        QVERIFY2(TestDb::openFias(&fiasError, true), qPrintable(fiasError));
        TESTDB_EXEC(demoLoginSql());
        const QString folder = dir.filePath(QStringLiteral("full disk %1").arg(TestDb::backend()));
        QVERIFY(QDir().mkpath(folder));
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The names are built here by the same pattern the program uses, and while mainDatabase is
        // still open, as it is emptied before the run.
        const QString stem = QStringLiteral("%1/%2_%3").arg(folder, backupDatabaseName(mainDatabase), day);
        const QString before = stem + QStringLiteral("_before.backup");
        const QString after = stem + QStringLiteral("_after.backup");
        // Written before the limit begins. The failing "after" backup at the end of the run must
        // leave exactly this text.
        writeFile(after, "the day's good backup");
        const QString settings = writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                        fiasDatabase.databaseName(),
                                                        QStringLiteral("AutoUnload=1\nUnloadPath=%1/\n").arg(folder));
        MessageRecorder recorder;
        int exitCode = -1;
        {
            // No file grows beyond the first pages of a backup.
            HostileFiles::FileSizeLimit limit(10000);
            QVERIFY(limit.active);
            // The user closes the main window once it is shown.
            QTimer closer;
            // Looks every 10 ms for the main window. Loop level 0 means that no event loop has
            // been entered yet and the timer fired from events processed during start-up; closing
            // then would come before the program runs. The timer is stopped before close(), so
            // that events handled while closing do not close the window again.
            QObject::connect(&closer, &QTimer::timeout, [&closer]() {
                if (QThread::currentThread()->loopLevel() == 0)
                    return;
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (qobject_cast<MainWindow *>(widget) && widget->isVisible()) {
                        closer.stop();
                        widget->close();
                    }
                }
            });
            closer.start(10);
            // The run opens the database itself from the settings file, so the test lets go of its
            // own handle first.
            mainDatabase = QSqlDatabase();
            exitCode = runApplication(*qApp, settings);
        }
        QCOMPARE(exitCode, 0);
        QCOMPARE(recorder.messages.size(), 2);
        const QStringList files{before, after};
        // Messages come in the order of the run, "before" at the start and "after" at the end,
        // which is the order of the files list.
        for (int moment = 0; moment < 2; ++moment) {
            const QString text = recorder.messages.at(moment).text;
            QVERIFY2(text.startsWith(QStringLiteral("Копия базы данных не сохранена в файл «%1»: на диске не хватает "
                                                    "места. Освободите место на диске")
                                         .arg(files.at(moment))),
                     qPrintable(text));
            // The file name in «» and the two setting names may hold Latin letters, so they are
            // cut out first. Any Latin letter left then comes from an untranslated error of the
            // database or the dump program.
            const QString words = QString(text).remove(
                QRegularExpression(QStringLiteral("«[^»]*»|Velmora\\.ini|UnloadPath")));
            QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
        }
        // The "after" file alone may be left: no "before" file, whole or partial, and no temporary
        // one.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(after).fileName()});
        QCOMPARE(readAll(after), QByteArray("the day's good backup"));
        // The handle is emptied before the connection is removed, as Qt warns of a connection
        // still in use while a copy of it exists.
        fiasDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("FIAS_BASE"));
    }

    void restoreReadsABackupBack()
    {
        if (!TestDb::isPostgres())
            QSKIP("the restore program restores PostgreSQL databases");
        const DumpLogin login = DumpLogin::ofConnection(mainDatabase);
        const QString file = dir.filePath(QStringLiteral("restore.backup"));
        QString error;
        QVERIFY2(backupDatabase(QString(), login, file, mainDatabase.databaseName(), true, &error), qPrintable(error));
        // Emptying the table after the dump makes the restore visible: the count is 0 from here
        // on, and only rows read back from the archive can bring it to the demo's 1.
        QVERIFY(execSql(QStringLiteral("DELETE FROM Ones")));
        // Into the same database: existing tables make pg_restore report errors, but the
        // rows of the emptied table come back.
        restoreDatabase(QString(), login, file, mainDatabase.databaseName(), true, &error);
        QCOMPARE(selectText(QStringLiteral("SELECT COUNT(*) FROM Ones")), QStringLiteral("1"));
    }
};

VELMORA_TEST_MAIN(TestBackup)
#include "tst_db_backup.moc"
