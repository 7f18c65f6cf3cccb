// The program started on its own start-up road on a database of the previous release
// (whose schema is of an older level): no main window opens on it before it is brought up
// to date. The user agrees: a backup first, then the upgrade, told with the backup's
// name, and the main window on the upgraded database. The user declines, twins stop the
// upgrade, no backup can be written, the database is newer than the program: the program
// ends with the database as it was, and says why.
#include "database.h"
#include "dialoganswerer.h"
#include "schemainstaller.h"
#include "schemalevel.h"
#include "shelltesting.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int storedLevel(const QSqlDatabase &db)
{
    int level = -1;
    SchemaLevel::read(db, &level, nullptr);
    return level;
}

int programLevel()
{
    return SchemaInstaller(TestDb::schemaDir()).level();
}

QStringList levelAndPrices()
{
    return QStringList{QString::number(storedLevel(mainDatabase))}
        + TestDb::rows("SELECT * FROM zv_element_prices ORDER BY 1");
}

} // namespace

class TestUpgradeAtLogin : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString backupFolder() const { return dir.filePath(QStringLiteral("backup")); }

    QStringList backups() const
    {
        return QDir(backupFolder()).entryList({QStringLiteral("*_upgrade.backup")}, QDir::Files);
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        enterProgramFolder(dir.path());
        QDir(backupFolder()).removeRecursively();
        TESTDB_OPEN_PREVIOUS_RELEASE(true);
        QString fiasError;
        QVERIFY2(TestDb::openFias(&fiasError, true), qPrintable(fiasError));
        TESTDB_EXEC(demoLoginSql());
    }

    void cleanup() { TestDb::closeMain(); }

    void startOnAnOlderDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("told");
        QTest::newRow("the user declines") << "declined" << false << QString();
        QTest::newRow("the user agrees") << "upgraded" << true << QString();
        QTest::newRow("a material's twin prices")
            << "twins" << true
            << "«Рубероид кровельный РКП-350» (номенклатурный номер 12.1.02.06-0001) на 01.01.2000 — цен: 2";
        QTest::newRow("no backup can be written")
            << "no backup" << true << "Копию базы данных не удалось сохранить в файл";
        QTest::newRow("a database newer than the program")
            << "newer" << true << "её обновила более новая версия программы";
    }

    void startOnAnOlderDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(bool, agree);
        QFETCH(QString, told);
        QString unloadPath = backupFolder() + QLatin1Char('/');
        if (kind == QLatin1String("twins"))
            TESTDB_EXEC("INSERT INTO zv_element_prices (price_key, element_key, price_date, price) VALUES "
                        "(901, 1, '2000-01-01', 9.5);\n");
        if (kind == QLatin1String("no backup")) {
            // The folder of the backups is a file.
            QVERIFY(writeTextFile(backupFolder(), QStringLiteral("x")));
            unloadPath = backupFolder() + QStringLiteral("/copies/");
        }
        if (kind == QLatin1String("newer"))
            TESTDB_EXEC(QStringLiteral("CREATE TABLE zv_schema_level (schema_level INTEGER NOT NULL);\n"
                                       "INSERT INTO zv_schema_level (schema_level) VALUES (%1);\n")
                            .arg(programLevel() + 1));
        const QStringList before = levelAndPrices();
        const QString settings = writeAutoLoginSettings(dir.path(), mainDatabase.databaseName(),
                                                        fiasDatabase.databaseName(),
                                                        QStringLiteral("AutoUnload=0\nUnloadPath=%1\n").arg(unloadPath));

        MessageRecorder recorder;
        DialogAnswerer answerer({agree ? QMessageBox::Yes : QMessageBox::No});
        mainDatabase = QSqlDatabase();
        int exitCode = -1;
        std::unique_ptr<MainWindow> window = startMainWindow(*qApp, settings, &exitCode);

        const bool upgraded = kind == QLatin1String("upgraded");
        QCOMPARE(bool(window), upgraded);
        QCOMPARE(exitCode, upgraded ? 0 : 1);
        const QStringList asked = answerer.texts;
        if (kind == QLatin1String("newer")) {
            QCOMPARE(asked, QStringList());
        } else {
            QCOMPARE(asked.size(), 1);
            QVERIFY2(asked.first().contains(QStringLiteral("(уровень её схемы 0, а этой версии нужен уровень %1)")
                                                .arg(programLevel())),
                     qPrintable(asked.first()));
        }
        QCOMPARE(recorder.messages.size(), kind == QLatin1String("declined") ? 0 : 1);
        if (upgraded) {
            QCOMPARE(recorder.messages.first().icon, QMessageBox::Information);
            QCOMPARE(backups().size(), 1);
            const QString backup = QDir(backupFolder()).filePath(backups().first());
            QCOMPARE(recorder.messages.first().text,
                     QStringLiteral("База данных «%1» обновлена до уровня %2. Копия базы до обновления сохранена в "
                                    "файле «%3».")
                         .arg(mainDatabase.databaseName())
                         .arg(programLevel())
                         .arg(backup));
            QCOMPARE(storedLevel(mainDatabase), programLevel());
            // The backup holds the database as it was.
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (TestDb::isPostgres()) {
                QVERIFY(file.read(5) == "PGDMP");
            } else {
                QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
                copy.setDatabaseName(backup);
                QVERIFY(copy.open());
                QCOMPARE(storedLevel(copy), 0);
                copy.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("backup"));
        } else {
            if (!told.isEmpty()) {
                QCOMPARE(recorder.messages.first().icon, QMessageBox::Critical);
                QVERIFY2(recorder.messages.first().text.contains(told), qPrintable(recorder.messages.first().text));
            }
            QCOMPARE(backups().size(), kind == QLatin1String("twins") ? 1 : 0);
            QCOMPARE(levelAndPrices(), before);
        }
        window.reset();
    }
};

START_UP_ROAD_TEST_MAIN(TestUpgradeAtLogin)
#include "tst_db_upgradeatlogin.moc"
