// The login road on a real database: settings file, main connection, the rights probe
// and the user's settings, on SQLite and on PostgreSQL.
#include "database.h"
#include "logindata.h"
#include "logindialog.h"
#include "qsellineedit.h"
#include "shelltesting.h"
#include "startup.h"
#include "testdb.h"
#include "usersettings.h"

#include <QApplication>
#include <QSqlQuery>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives loginAndCheckRights() through a settings file written for each case, then judges the exit
// code, the recorded message boxes and the globals the login fills (mainDatabase, userFound,
// userOkCode and the like). Those globals outlive a test, so init() opens and fills the database
// before each test or data row and cleanup() closes it. Tests damage tables or add rows through
// that first connection, and must do so before calling login(), which drops the handle. Cases tied
// to one database engine skip on the other.
class TestLogin : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir workDir;
    // Kept apart from mainDatabase because login() clears that handle before the settings name the
    // base to open.
    QString databaseName;

    // The database user the test logs in as, also the name looked up in Ones.
    static QString loginUser()
    {
        // On PostgreSQL the name also opens the server connection, so it must be an existing role;
        // SQLite has no logins and any name will do.
        return TestDb::isPostgres() ? qEnvironmentVariable("VELMORA_PG_USER", QStringLiteral("postgres"))
                                    : QStringLiteral("ivanov");
    }

    // Order matters: an INI key belongs to the last section header above it, so Password has to be
    // added before [Server] begins. Callers may append further sections to the end.
    QString settingsText(const QString &user, const QString &base, const QString &password = QString()) const
    {
        // The two-argument arg() fills both places in one pass, so a "%1" inside the base path
        // would not be replaced by the user name.
        QString text = QStringLiteral("[Login]\nAutoLogin=1\nBase=%1\nUser=%2\n").arg(base, user);
        if (!password.isEmpty())
            text += QStringLiteral("Password=%1\n").arg(password);
        if (TestDb::isPostgres()) {
            text += QStringLiteral("[Server]\nServer=%1\nPort=%2\n")
                        .arg(qEnvironmentVariable("VELMORA_PG_HOST", QStringLiteral("localhost")),
                             qEnvironmentVariable("VELMORA_PG_PORT"));
        }
        return text;
    }

    // Runs the login steps of the start-up with the settings; the exit code they give.
    int login(const QString &user, const QString &base = QString(), const QString &password = QString())
    {
        // An empty base stands for the test's own database, so this helper cannot write settings
        // with no base at all.
        const QString ini = workDir.filePath(QStringLiteral("Velmora.ini"));
        writeTextFile(ini, settingsText(user, base.isEmpty() ? databaseName : base, password));
        // A default-constructed handle is invalid, so a mainDatabase found open afterwards was
        // opened by the login itself and is not left from init().
        mainDatabase = QSqlDatabase();
        LoginData record;
        return loginAndCheckRights(*qApp, ini, record);
    }

    // The role that the test server asks for its password (scripts/pg-test-server), with
    // the password "Верный=пароль", a row in Ones and the right to read every table.
    static void createPasswordRole()
    {
        // Uses the connection init() opened, so this must run before the first login() of a test.
        QSqlQuery admin(mainDatabase);
        // The result is not checked: creation fails when the role already exists, and the ALTER
        // ROLE below sets its login right and password in either case.
        admin.exec(QStringLiteral("CREATE ROLE velmora_pw"));  // kept by the server between runs
        QVERIFY(admin.exec(QStringLiteral("ALTER ROLE velmora_pw LOGIN PASSWORD 'Верный=пароль'")));
        // The grant reaches only tables that exist at this moment, so it has to follow the
        // creation of the schema.
        QVERIFY(admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO velmora_pw")));
        // One_Key 3 is free, since init() takes 1 and 2. First_Name repeats the role's name
        // because users are looked up by login name.
        QVERIFY(admin.exec(QStringLiteral("INSERT INTO Ones (One_Key, First_Name, Second_Name, Ok_Code, Services, Firms) "
                                          "VALUES (3, 'velmora_pw', 'Сидоров', '1', '', '')")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(workDir.isValid());
        QDir::setCurrent(workDir.path());
    }

    // Qt Test calls this before each data row too, so a test may drop or empty tables without
    // harming the next row.
    void init()
    {
        TESTDB_OPEN();
        databaseName = mainDatabase.databaseName();
        // The tested user is the second row, so a lookup that took the first one would show
        // petrov's values. The doubled comma in '1,,3' and the closing separators of both paths
        // are there on purpose: the login has to tidy them.
        TESTDB_EXEC(QStringLiteral(
            "INSERT INTO Period (Current_Year, Current_Month) VALUES (2024, 3);\n"
            "INSERT INTO Ones (One_Key, First_Name, Second_Name, Ok_Code, Services, Firms) VALUES (1, 'petrov', 'Петров', '1', '1', '2');\n"
            "INSERT INTO Ones (One_Key, First_Name, Second_Name, Ok_Code, Services, Firms) VALUES (2, '%1', 'Иванова', '7', '1,,3', '5');\n"
            "INSERT INTO User_Settings (User_Settings_Key, User_Name, Report_Dir, GIS_JKH_Unload_Path, Style_File) VALUES (1, '%1', 'C:\\Reports\\', 'gis/', 'blue.qss');\n")
                        .arg(loginUser()));
    }

    void cleanup()
    {
        TestDb::closeMain();
    }

    void rightUserLogsInWithSettings()
    {
        MessageRecorder recorder;
        QCOMPARE(login(loginUser()), 0);
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(mainDatabase.isOpen());
        QCOMPARE(mainDatabase.connectionName(), QStringLiteral("ZV_BASE"));
        QVERIFY(userFound);
        QCOMPARE(userOkCode, QStringLiteral("7"));
        QCOMPARE(userSecondName, QStringLiteral("Иванова"));
        // '1,,3' gives two services, the empty piece between the commas being dropped.
        QCOMPARE(userServices, QStringList({"1", "3"}));
        QCOMPARE(userFirms, QStringList({"5"}));
        QCOMPARE(userReportDir, QStringLiteral("C:\\Reports"));
        QCOMPARE(userGisJkhUnloadPath, QStringLiteral("gis"));
        QCOMPARE(userStyleFile, QStringLiteral("blue.qss"));
    }

    void unknownUserIsRefused()
    {
        // Ones exists and holds rows, none of them this user's.
        TESTDB_EXEC(QStringLiteral("DELETE FROM Ones WHERE One_Key = 2"));
        MessageRecorder recorder;
        QCOMPARE(login(loginUser()), 1);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().title, QStringLiteral("ВНИМАНИЕ!!!"));
        QCOMPARE(recorder.messages.first().text, QStringLiteral("У пользователя нет прав на подключение к базе"));
        QVERIFY(!userFound);
    }

    void userNameReachesSqlEscaped_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("quote in the name is found") << QStringLiteral("o'brien") << 0;
        // Pasted into the SQL unescaped, this name would close the string and make the condition
        // true for every row, giving exit code 0. Exit code 1 shows it was compared as plain text.
        QTest::newRow("injection is an unknown user") << QStringLiteral("x' OR '1'='1") << 1;
    }

    void userNameReachesSqlEscaped()
    {
        if (TestDb::isPostgres())
            QSKIP("the user name is also the server login; covered on SQLite");
        QFETCH(QString, user);
        QFETCH(int, exitCode);
        TESTDB_EXEC(QStringLiteral("INSERT INTO Ones (One_Key, First_Name, Ok_Code) VALUES (3, 'o''brien', '2')"));
        MessageRecorder recorder;
        QCOMPARE(login(user), exitCode);
        // A refused login must leave the code empty. With both rows run in turn, this also shows
        // that the "2" of the first row does not survive into the second login.
        QCOMPARE(userOkCode, exitCode == 0 ? QStringLiteral("2") : QString());
    }

    void withoutUserRowsTheStartGoesOn_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("no table Ones") << QStringLiteral("DROP TABLE Ones");
        QTest::newRow("empty table Ones") << QStringLiteral("DELETE FROM Ones");
    }

    // Counterpart of unknownUserIsRefused(): a table of users that is absent or empty refuses
    // nobody, while one holding only other users does.
    void withoutUserRowsTheStartGoesOn()
    {
        QFETCH(QString, fixture);
        TESTDB_EXEC(fixture);
        MessageRecorder recorder;
        QCOMPARE(login(loginUser()), 0);
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(userOkCode, QString());
        // The user's row in User_Settings is still there with a report directory, so an empty
        // value shows the settings are not applied when no user was found.
        QCOMPARE(userReportDir, QString());
        QVERIFY(!userFound);
    }

    void failedUserSettingsQueryLetsTheStartGoOn()
    {
        TESTDB_EXEC(QStringLiteral("DROP TABLE User_Settings"));
        MessageRecorder recorder;
        QCOMPARE(login(loginUser()), 0);
        // The rights read from Ones stay in force; only what User_Settings would have given is
        // left empty.
        QCOMPARE(userOkCode, QStringLiteral("7"));
        QCOMPARE(userReportDir, QString());
    }

    void failedRightsProbeRefusesTheLogin()
    {
        TESTDB_EXEC(QStringLiteral("DROP TABLE Period"));
        MessageRecorder recorder;
        QCOMPARE(login(loginUser()), 1);
        // The exact text tells which step refused: this one ends in "базе данных!", while a
        // refusal by the lookup in Ones ends in "базе".
        QCOMPARE(recorder.texts(), QStringList({"У пользователя нет прав на подключение к базе данных!"}));
    }

    void failedUserRightsQueryRefusesTheLogin()
    {
        // The table of users exists with rows but cannot answer the user's query.
        TESTDB_EXEC(QStringLiteral("DROP TABLE Ones;\nCREATE TABLE Ones (First_Name VARCHAR(100));\n"
                                   "INSERT INTO Ones (First_Name) VALUES ('%1');\n").arg(loginUser()));
        MessageRecorder recorder;
        QCOMPARE(login(loginUser()), 1);
        QCOMPARE(recorder.texts(), QStringList({"У пользователя нет прав на подключение к базе"}));
        QVERIFY(!userFound);
    }

    // A database file cut short (a copy broken off, a full disk) or emptied is told as
    // damaged, with where its backups are, not as a missing right.
    void damagedFileIsToldWithItsBackups_data()
    {
        QTest::addColumn<qint64>("size");
        // A negative size is a divisor, not a length: -2 turns a file of 8192 bytes into one of
        // 4096. Zero and positive sizes are taken as bytes.
        QTest::newRow("cut to half") << qint64(-2);
        // Shorter than the 100-byte header that opens an SQLite file.
        QTest::newRow("cut within its first page") << qint64(50);
        // SQLite takes an empty file for a new database and opens it without error, so this damage
        // does not show from opening alone.
        QTest::newRow("emptied") << qint64(0);
    }

    void damagedFileIsToldWithItsBackups()
    {
        QFETCH(qint64, size);
        if (TestDb::isPostgres())
            QSKIP("a file of SQLite");
        const QString damaged = workDir.filePath(QStringLiteral("damaged.db"));
        // QFile::copy() does not overwrite, and the previous data row left its damaged copy here.
        QFile::remove(damaged);
        QVERIFY(QFile::copy(databaseName, damaged));
        QFile file(damaged);
        // Makes sure that both half the file and 50 bytes are real cuts.
        QVERIFY(file.size() > 4096);
        QVERIFY(file.resize(size < 0 ? file.size() / -size : size));
        const QString ini = workDir.filePath(QStringLiteral("Velmora.ini"));
        // The relative backup path, with its closing slash, must come out in the message as a full
        // path under the working directory without the slash.
        writeTextFile(ini, settingsText(loginUser(), damaged) + QStringLiteral("[Backup]\nUnloadPath=Копии/\n"));
        MessageRecorder recorder;
        mainDatabase = QSqlDatabase();
        LoginData record;
        QCOMPARE(loginAndCheckRights(*qApp, ini, record), 1);
        QCOMPARE(recorder.texts(),
                 QStringList{QStringLiteral("Файл базы данных «%1» повреждён (обрезан или испорчен): программа не "
                                            "может с ним работать. Восстановите базу из резервной копии: когда "
                                            "программа закрыта у всех пользователей, скопируйте на место этого "
                                            "файла последнюю копию «damaged_<дата>_….backup» из папки резервных "
                                            "копий «%2».")
                                 .arg(QDir::toNativeSeparators(damaged),
                                      QDir::toNativeSeparators(workDir.filePath(QStringLiteral("Копии"))))});
    }

    void failedConnectionShowsTheDriversError()
    {
        MessageRecorder recorder;
        if (TestDb::isPostgres()) {
            QCOMPARE(login(QStringLiteral("velmora_no_such_role")), 1);
        } else {
            const QString missing = workDir.filePath(QStringLiteral("missing.db"));
            QCOMPARE(login(loginUser(), missing), 1);
            // SQLite by default creates a file that is missing when it opens it, which would turn
            // a mistyped path into an empty base.
            QVERIFY2(!QFile::exists(missing), "a missing database file must not be created");
        }
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().icon, QMessageBox::Critical);
        QCOMPARE(recorder.messages.first().title, QStringLiteral("Ошибка"));
        // Only presence is checked, as the wording comes from the driver or server.
        QVERIFY(!recorder.messages.first().text.isEmpty());
    }

    void wrongPasswordIsRefused()
    {
        if (!TestDb::isPostgres())
            QSKIP("SQLite has no logins");
        createPasswordRole();
        const QString base = databaseName;

        MessageRecorder wrong;
        QCOMPARE(login(QStringLiteral("velmora_pw"), base, QStringLiteral("неверный")), 1);
        QCOMPARE(wrong.messages.size(), 1);
        QCOMPARE(wrong.messages.first().icon, QMessageBox::Critical);
        QCOMPARE(wrong.messages.first().title, QStringLiteral("Ошибка"));
        QVERIFY2(!wrong.messages.first().text.contains(QStringLiteral("неверный")), "the password must not be shown");

        MessageRecorder right;
        // The "=" inside the password has to survive the settings file: a reader that cut the
        // value at it would send only "Верный" and be refused.
        QCOMPARE(login(QStringLiteral("velmora_pw"), base, QStringLiteral("Верный=пароль")), 0);
        QVERIFY(right.messages.isEmpty());
        QCOMPARE(mainDatabase.userName(), QStringLiteral("velmora_pw"));
        QCOMPARE(userSecondName, QStringLiteral("Сидоров"));
    }

    void dialogLoginWithoutPasswordUsesThePasswordFile()
    {
        if (!TestDb::isPostgres())
            QSKIP("SQLite has no logins");
        createPasswordRole();
        const QString passwordFile = workDir.filePath(QStringLiteral("pgpass"));
        // The fields are host, port, database, user and password; the asterisks match any server
        // and base, so only the role name selects the line.
        QVERIFY(writeTextFile(passwordFile, QStringLiteral("*:*:*:velmora_pw:Верный=пароль\n")));
        // On Unix, libpq ignores a password file that the group or others can read.
        QVERIFY(QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // A null value means the variable was unset, which differs from set but empty; the
        // restoring line below relies on this.
        const QByteArray previous = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", QFile::encodeName(passwordFile));

        // The login dialog (no AutoLogin) confirmed with an empty password.
        const QString ini = workDir.filePath(QStringLiteral("Velmora.ini"));
        writeTextFile(ini, settingsText(QStringLiteral("velmora_pw"), databaseName)
                               .replace(QStringLiteral("AutoLogin=1"), QStringLiteral("AutoLogin=0")));
        QTimer confirm;
        // The dialog blocks inside loginAndCheckRights(), so the timer has to be running before
        // that call and polls until the dialog is the active modal window.
        connect(&confirm, &QTimer::timeout, [&confirm] {
            auto *dialog = qobject_cast<QLoginDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the click, so that events handled during the login cannot run this
            // handler again.
            confirm.stop();
            QCOMPARE(dialog->edPass->text(), QString());
            QTest::mouseClick(dialog->pbOk, Qt::LeftButton);
            if (dialog->isVisible())
                dialog->close();  // refused: the login fails below
        });
        confirm.start(10);
        MessageRecorder recorder;
        mainDatabase = QSqlDatabase();
        LoginData record;
        const int exitCode = loginAndCheckRights(*qApp, ini, record);
        // Restored ahead of the comparisons, because a failed one returns at once and would leave
        // the variable changed for later tests.
        previous.isNull() ? qunsetenv("PGPASSFILE") : qputenv("PGPASSFILE", previous);
        QCOMPARE(recorder.texts(), QStringList());
        QCOMPARE(exitCode, 0);
        QCOMPARE(mainDatabase.userName(), QStringLiteral("velmora_pw"));
        QCOMPARE(userSecondName, QStringLiteral("Сидоров"));
    }

    void emptyUserNameSkipsTheLookup()
    {
        if (TestDb::isPostgres())
            QSKIP("PostgreSQL needs a login name");
        MessageRecorder recorder;
        // Ones holds rows here and none has an empty name, yet the start goes on: an empty name is
        // not treated as an unknown user.
        QCOMPARE(login(QString()), 0);
        QCOMPARE(userOkCode, QString());
        QVERIFY(recorder.messages.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestLogin)
#include "tst_db_login.moc"
