// A whole run of the program in-process: settings, login, rights, user settings, period,
// address database, backups before and after, the maximised main window and the exit code.
#include "hostilefiles.h"

#include "appglobals.h"
#include "database.h"
#include "fiasaddressrecord.h"
#include "logindialog.h"
#include "mainwindow.h"
#include "russianwords.h"
#include "shelltesting.h"
#include "startup.h"
#include "testdb.h"
#include "usersettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

// Calls runApplication inside the test process and then checks what it leaves behind: exit code,
// recorded messages, the main window's state, global variables, and files under one temporary
// directory. Each test writes a settings file with writeSettings and hands it to run together with
// a Seen, which a chain of zero-delay timers fills before closing the window so that the call can
// return. init reopens the demo database and resets the user's rows, report files and backup
// folder before each test. cleanup closes just the main database, so a test whose run gets past
// the login drops the FIAS_BASE connection itself.
class TestRun : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests, so files written by one are still there for the next unless init
    // removes or rewrites them.
    QTemporaryDir dir;
    // Saved by init while mainDatabase is still valid, because run clears that handle before the
    // program starts.
    QString databaseName;

    // UnloadPath must name the same "backup" folder that init removes and the tests list. The
    // folder is not created here, so its absence after a refused start shows that no backup was
    // made.
    QString writeSettings(const QString &fiasBase)
    {
        return writeAutoLoginSettings(dir.path(), databaseName, fiasBase,
                                      QStringLiteral("AutoUnload=1\nUnloadPath=%1/\n").arg(dir.filePath(QStringLiteral("backup"))));
    }

    struct Seen
    {
        // Set by run after the program has returned; it stops the timer chain from arming itself
        // again.
        bool ended = false;
        bool maximised = false;
        // Stays empty if no main window was ever seen, which the tests expecting exit code 1 rely
        // on.
        QString title;
    };

    // Looks at the main window once the program's event loop runs, then closes it as the
    // user would; stops looking when the run has ended.
    static void closeMainWindowWhenShown(Seen &seen)
    {
        // The lambda keeps a reference to seen, so the Seen must outlive the last pending shot;
        // run sees to that.
        QTimer::singleShot(0, [&seen]() {
            if (seen.ended)
                return;
            // Timers also fire from a bare processEvents call, when no loop is running and the
            // level is 0. Closing the window then would be too early, since a quit requested
            // before exec has no effect on the loop that starts later.
            if (QThread::currentThread()->loopLevel() > 0) {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *window = qobject_cast<MainWindow *>(w);
                    if (window && window->isVisible()) {
                        seen.maximised = window->isMaximized();
                        seen.title = window->windowTitle();
                        // State and title are read above while the window is still open. Returning
                        // right after the close also ends the polling, as no new shot is armed.
                        window->close();
                        return;
                    }
                }
            }
            closeMainWindowWhenShown(seen);
        });
    }

    // Runs the program; the exit code it gives.
    int run(const QString &settings, Seen &seen)
    {
        // Armed first because runApplication blocks until the program ends.
        closeMainWindowWhenShown(seen);
        // Gives the program an invalid global handle to start from instead of the connection init
        // opened.
        mainDatabase = QSqlDatabase();
        const int code = runApplication(*qApp, settings);
        // If no main window appeared, one shot is still pending. Setting ended and then processing
        // events lets it fire and return while seen is alive; otherwise it would run during a
        // later test with a dangling reference.
        seen.ended = true;
        QCoreApplication::processEvents();
        return code;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QDir::setCurrent(dir.path());
        // A relative path, so it lands in the temporary directory only because setCurrent comes
        // first.
        QDir().mkpath(QStringLiteral("Reports"));
    }

    void init()
    {
        // The tests expect exactly two backups or no folder at all, so leftovers of an earlier run
        // must go.
        QDir(dir.filePath(QStringLiteral("backup"))).removeRecursively();
        TESTDB_OPEN_DEMO();
        databaseName = mainDatabase.databaseName();
        const QString reports = dir.filePath(QStringLiteral("user reports"));
        QDir().mkpath(reports);
        writeTextFile(reports + QStringLiteral("/report7.xml"), QStringLiteral("old"));
        writeTextFile(reports + QStringLiteral("/keep.xml"), QStringLiteral("mine"));
        // The login name goes into both tables, and Ok_Code '7' is what userOkCode must hold after
        // a run. The two values are passed to one arg call, so a percent sign in the path is not
        // taken for a placeholder. The doubled backslash in the source stores a single one at the
        // end of Report_Dir.
        TESTDB_EXEC(QStringLiteral("DELETE FROM User_Settings;\nDELETE FROM Ones;\n"
                                   "INSERT INTO Ones (One_Key, First_Name, Second_Name, Ok_Code) VALUES (1, '%1', 'Смирнова', '7');\n"
                                   "INSERT INTO User_Settings (User_Settings_Key, User_Name, Report_Dir) VALUES (1, '%1', '%2\\');\n")
                        .arg(demoLoginUser(), reports));
    }

    void cleanup()
    {
        TestDb::closeMain();
    }

    void wholeRunWithBackupsBeforeAndAfter()
    {
        const QString fias = dir.filePath(QStringLiteral("fias.db"));
        // SQLite accepts a zero-byte file as an empty database, so this is enough for the address
        // database to open without a message.
        writeTextFile(fias, QString());
        MessageRecorder recorder;
        Seen seen;
        QCOMPARE(run(writeSettings(TestDb::isPostgres() ? databaseName : fias), seen), 0);
        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.texts().join('|')));
        QVERIFY(seen.maximised);
        QVERIFY(seen.title.endsWith(QStringLiteral(" - Велмора [Версия от 09.04.2019]")));
        QCOMPARE(currentYear, QStringLiteral("2026"));
        QCOMPARE(currentMonth, QStringLiteral("12"));
        QCOMPARE(defaultAddressGuid, QStringLiteral("5c8b06f1-518e-496e-b683-7bf917e0d70b"));
        // The list starts at index 0 with January; value gives an empty string for a missing
        // entry, so an unfilled list fails the comparison instead of crashing.
        QCOMPARE(monthNames.value(0), QStringLiteral("Январь"));
        QCOMPARE(userOkCode, QStringLiteral("7"));
        QVERIFY(tablePrefix.isEmpty());
        QVERIFY(fiasDatabase.isOpen());
        QCOMPARE(fiasDatabase.connectionName(), QStringLiteral("FIAS_BASE"));

        const QString reports = dir.filePath(QStringLiteral("user reports"));
        QVERIFY(!QFile::exists(reports + QStringLiteral("/report7.xml")));
        QVERIFY(QFile::exists(reports + QStringLiteral("/keep.xml")));

        // Sorted by name, not by time: with equal beginnings "_after" comes before "_before", so
        // index 0 is the backup made last.
        const QStringList backups = QDir(dir.filePath(QStringLiteral("backup"))).entryList(QDir::Files, QDir::Name);
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(backups.size(), 2);
        QVERIFY(backups.at(0).endsWith(day + QStringLiteral("_after.backup")));
        QVERIFY(backups.at(1).endsWith(day + QStringLiteral("_before.backup")));
        // The global handle is released before removeDatabase, since Qt warns about a connection
        // still in use while a copy of it exists.
        fiasDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("FIAS_BASE"));
    }

    void missingAddressDatabaseIsShownAndTheRunGoesOn()
    {
        MessageRecorder recorder;
        Seen seen;
        const QString missing = TestDb::isPostgres() ? QStringLiteral("velmora_no_such_fias")
                                                     : dir.filePath(QStringLiteral("no-fias.db"));
        QCOMPARE(run(writeSettings(missing), seen), 0);
        QVERIFY(seen.maximised);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().title, QStringLiteral("Ошибка"));
        // Named as the address database, with what is missing without it and what to do.
        const QString missingNow = QStringLiteral("адреса из реестра ФИАС (адрес организации) выбрать нельзя, "
                                                  "остальная работа идёт как обычно");
        QCOMPARE(recorder.messages.first().text,
                 TestDb::isPostgres()
                     ? QStringLiteral("Адресной базы данных «%1» на сервере нет: %2. Попросите администратора создать "
                                      "её или укажите в ключе FiasBase файла Velmora.ini имя существующей адресной "
                                      "базы.")
                           .arg(missing, missingNow)
                     : QStringLiteral("Файл адресной базы данных «%1» не найден: %2. Положите файл адресной базы в "
                                      "папку программы или укажите его в ключе FiasBase файла Velmora.ini.")
                           .arg(QDir::toNativeSeparators(missing), missingNow));
        QVERIFY(!fiasDatabase.isOpen());
        // SQLite creates a missing file when it opens one, so the run must have noticed the
        // absence without opening the path.
        if (!TestDb::isPostgres())
            QVERIFY(!QFile::exists(missing));
        fiasDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("FIAS_BASE"));
    }

    // An address database file of garbage (SQLite opens any file) is told at the start as
    // a missing one is, naming the file, and the run goes on without it; the windows that
    // need the register later name the file too.
    void garbageAddressDatabaseIsToldAtTheStart()
    {
        if (TestDb::isPostgres())
            QSKIP("an address database file of SQLite");
        const QString fias = dir.filePath(QStringLiteral("fias.db"));
        // The explicit length takes the first 36 bytes, and 5000 more make 5036. That is longer
        // than SQLite's 100-byte header but lacks its signature, so opening succeeds and the first
        // real read fails.
        QByteArray garbage("PK\x03\x04 это не база данных\n", 36);
        garbage += QByteArray(5000, '\x7F');
        QVERIFY(HostileFiles::writeBytes(fias, garbage));
        MessageRecorder recorder;
        Seen seen;
        QCOMPARE(run(writeSettings(fias), seen), 0);
        QVERIFY(seen.maximised);
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Файл адресной базы данных «%1» повреждён или не является базой данных: "
                                            "адреса из реестра ФИАС (адрес организации) выбрать нельзя, остальная "
                                            "работа идёт как обычно. Замените его исправной копией из поставки "
                                            "программы или укажите другой файл в ключе FiasBase файла Velmora.ini.")
                                 .arg(QDir::toNativeSeparators(fias))});
        QCOMPARE(recorder.messages.first().title, QStringLiteral("Ошибка"));
        QVERIFY(!fiasDatabase.isOpen());
        QVERIFY(!FiasAddressRecord::registerAvailable());
        const QString later = FiasAddressRecord::registerUnavailableText();
        QVERIFY2(later.startsWith(QStringLiteral("Адресный реестр (ФИАС) недоступен"))
                     && later.contains(QStringLiteral("«%1»").arg(QDir::toNativeSeparators(fias))),
                 qPrintable(later));
        // The run must leave the user's file byte for byte as it was, even though it cannot use
        // it.
        QCOMPARE(HostileFiles::readBytes(fias), garbage);
        fiasDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("FIAS_BASE"));
    }

    // A settings file that holds none of the program's settings (bytes of another kind,
    // a text of something else, comments alone) is told, naming it and what to do, and
    // the program ends with exit code 1 before any login window; a real settings file
    // with a key the program does not know and comments runs as ever.
    void settingsFileWithoutSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("told");
        // The length is needed because the literal holds zero bytes: without it the array would
        // end after the first 8 of its 16 bytes.
        QByteArray picture("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
        // 37 is odd, so the first 256 steps give every byte value once, zero and line ends
        // included; i = 7, for example, gives 259 % 256 = 3.
        for (int i = 0; i < 400; ++i)
            picture += char((i * 37) % 256);
        QTest::newRow("a picture") << picture << true;
        QTest::newRow("a page of a web site")
            << QByteArray("<!DOCTYPE html>\n<html><head><title>Велмора</title></head>\n<body>Base: velmora.db</body>"
                          "</html>\n")
            << true;
        QTest::newRow("comments alone") << QByteArray("; настройки будут позже\n# Base=velmora.db\n") << true;
        // The empty content is never written; for this row the test extends the valid settings
        // file instead.
        QTest::newRow("a real file with an unknown key and comments") << QByteArray() << false;
    }

    void settingsFileWithoutSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, told);
        const QString fias = dir.filePath(QStringLiteral("fias.db"));
        writeTextFile(fias, QString());
        const QString ini = writeSettings(TestDb::isPostgres() ? databaseName : fias);
        if (told)
            QVERIFY(HostileFiles::writeBytes(ini, content));
        else
            QVERIFY(HostileFiles::writeBytes(ini, "; рабочее место диспетчера\n" + HostileFiles::readBytes(ini)
                                                      + "Theme=dark\n"));
        // A login window the start-up would show is noted and closed.
        bool loginWindow = false;
        // A modal login window would block the run for good. This timer keeps firing inside the
        // dialog's own loop, so it can note the window and reject it.
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&loginWindow] {
            if (auto *dialog = qobject_cast<QLoginDialog *>(QApplication::activeModalWidget())) {
                loginWindow = true;
                dialog->reject();
            }
        });
        watch.start(50);
        MessageRecorder recorder;
        Seen seen;
        const int exitCode = run(ini, seen);
        QVERIFY(!loginWindow);
        if (!told) {
            QCOMPARE(exitCode, 0);
            QVERIFY(seen.maximised);
            QCOMPARE(recorder.texts(), QStringList());
            fiasDatabase = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("FIAS_BASE"));
            return;
        }
        QCOMPARE(exitCode, 1);
        QVERIFY(seen.title.isEmpty());
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Файл настроек «%1» не содержит ни одной настройки программы (ключей Base, "
                                            "User, Server и других): он испорчен или это файл другого вида. "
                                            "Восстановите его из копии или запишите в него настройки входа, "
                                            "например строки «Base=velmora.db» и «User=имя пользователя» (ключи "
                                            "описаны в README программы, раздел «Settings»), и запустите программу "
                                            "снова.")
                                 .arg(QDir::toNativeSeparators(ini))});
        QCOMPARE(recorder.messages.first().title, QStringLiteral("Ошибка"));
        QVERIFY(!QDir(dir.filePath(QStringLiteral("backup"))).exists());
    }

    void refusedUserEndsWithExitCodeOne()
    {
        // init leaves a single row in Ones, so after this update no row carries the login name.
        TESTDB_EXEC(QStringLiteral("UPDATE Ones SET First_Name = 'someone_else'"));
        MessageRecorder recorder;
        Seen seen;
        // No test creates an address database of this name; reaching that step would add a second
        // message to the one expected below.
        QCOMPARE(run(writeSettings(QStringLiteral("unused")), seen), 1);
        QCOMPARE(recorder.texts(), QStringList({"У пользователя нет прав на подключение к базе"}));
        QVERIFY(seen.title.isEmpty());
        QVERIFY(!QDir(dir.filePath(QStringLiteral("backup"))).exists());
    }
};

VELMORA_TEST_MAIN(TestRun)
#include "tst_db_run.moc"
