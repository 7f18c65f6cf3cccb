// A whole run of the program in-process: settings, login, rights, user settings, period,
// address database, backups before and after, the maximised main window and the exit code.
#include "appglobals.h"
#include "database.h"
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

class TestRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString databaseName;

    QString writeSettings(const QString &fiasBase)
    {
        return writeAutoLoginSettings(dir.path(), databaseName, fiasBase,
                                      QStringLiteral("AutoUnload=1\nUnloadPath=%1/\n").arg(dir.filePath(QStringLiteral("backup"))));
    }

    struct Seen
    {
        bool ended = false;
        bool maximised = false;
        QString title;
    };

    // Looks at the main window once the program's event loop runs, then closes it as the
    // user would; stops looking when the run has ended.
    static void closeMainWindowWhenShown(Seen &seen)
    {
        QTimer::singleShot(0, [&seen]() {
            if (seen.ended)
                return;
            if (QThread::currentThread()->loopLevel() > 0) {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *window = qobject_cast<MainWindow *>(w);
                    if (window && window->isVisible()) {
                        seen.maximised = window->isMaximized();
                        seen.title = window->windowTitle();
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
        closeMainWindowWhenShown(seen);
        mainDatabase = QSqlDatabase();
        const int code = runApplication(*qApp, settings);
        seen.ended = true;
        QCoreApplication::processEvents();
        return code;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QDir::setCurrent(dir.path());
        QDir().mkpath(QStringLiteral("Reports"));
    }

    void init()
    {
        QDir(dir.filePath(QStringLiteral("backup"))).removeRecursively();
        TESTDB_OPEN_DEMO();
        databaseName = mainDatabase.databaseName();
        const QString reports = dir.filePath(QStringLiteral("user reports"));
        QDir().mkpath(reports);
        writeTextFile(reports + QStringLiteral("/report7.xml"), QStringLiteral("old"));
        writeTextFile(reports + QStringLiteral("/keep.xml"), QStringLiteral("mine"));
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
        QCOMPARE(monthNames.value(0), QStringLiteral("Январь"));
        QCOMPARE(userOkCode, QStringLiteral("7"));
        QVERIFY(tablePrefix.isEmpty());
        QVERIFY(fiasDatabase.isOpen());
        QCOMPARE(fiasDatabase.connectionName(), QStringLiteral("FIAS_BASE"));

        const QString reports = dir.filePath(QStringLiteral("user reports"));
        QVERIFY(!QFile::exists(reports + QStringLiteral("/report7.xml")));
        QVERIFY(QFile::exists(reports + QStringLiteral("/keep.xml")));

        const QStringList backups = QDir(dir.filePath(QStringLiteral("backup"))).entryList(QDir::Files, QDir::Name);
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(backups.size(), 2);
        QVERIFY(backups.at(0).endsWith(day + QStringLiteral("_after.backup")));
        QVERIFY(backups.at(1).endsWith(day + QStringLiteral("_before.backup")));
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
        if (!TestDb::isPostgres())
            QVERIFY(!QFile::exists(missing));
        fiasDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("FIAS_BASE"));
    }

    void refusedUserEndsWithExitCodeOne()
    {
        TESTDB_EXEC(QStringLiteral("UPDATE Ones SET First_Name = 'someone_else'"));
        MessageRecorder recorder;
        Seen seen;
        QCOMPARE(run(writeSettings(QStringLiteral("unused")), seen), 1);
        QCOMPARE(recorder.texts(), QStringList({"У пользователя нет прав на подключение к базе"}));
        QVERIFY(seen.title.isEmpty());
        QVERIFY(!QDir(dir.filePath(QStringLiteral("backup"))).exists());
    }
};

VELMORA_TEST_MAIN(TestRun)
#include "tst_db_run.moc"
