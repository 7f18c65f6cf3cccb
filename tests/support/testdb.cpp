#include "testdb.h"

#include "database.h"
#include "dbconnection.h"
#include "postgresenvironment.h"
#include "schemainstaller.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

const char *const mainName = "ZV_BASE";
const char *const fiasName = "FIAS_BASE";
const char *const adminName = "velmora_test_admin";
QString currentPgDatabase;
QString currentSqliteFile;
QString currentFiasPgDatabase;
QStringList peerNames;
QTemporaryDir *sqliteDir = nullptr;
int databaseCounter = 0;

void dropPgDatabase(QString *name)
{
    if (name->isEmpty())
        return;
    QSqlDatabase admin = QSqlDatabase::database(QLatin1String(adminName), false);
    if (admin.isOpen()) {
        QSqlQuery query(admin);
        query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(*name));
    }
    name->clear();
}

void dropPgDatabase()
{
    dropPgDatabase(&currentPgDatabase);
}

// A new empty database on the test server, through the administrative connection.
bool createPgDatabase(QString *name, QString *error)
{
    if (!QSqlDatabase::contains(QLatin1String(adminName))
        || !QSqlDatabase::database(QLatin1String(adminName), false).isOpen()) {
        if (!openConnection(QLatin1String(adminName), TestDb::postgresSettings(QStringLiteral("postgres")), error))
            return false;
    }
    QSqlQuery admin(QSqlDatabase::database(QLatin1String(adminName), false));
    *name = QStringLiteral("velmora_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++databaseCounter);
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(*name));
    if (!admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(*name))) {
        if (error)
            *error = admin.lastError().text();
        name->clear();
        return false;
    }
    return true;
}

bool execOn(const QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    for (const QString &statement : SchemaInstaller::splitStatements(sql)) {
        if (!query.exec(statement)) {
            if (error)
                *error = statement + QLatin1String(": ") + query.lastError().text();
            return false;
        }
    }
    return true;
}

void cleanupAll()
{
    TestDb::closeMain();
    if (QSqlDatabase::contains(QLatin1String(adminName))) {
        QSqlDatabase::database(QLatin1String(adminName), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(adminName));
    }
    delete sqliteDir;
    sqliteDir = nullptr;
}

bool cleanupRegistered = false;

// Opens connection `name` on a new database with the schema of `dir` (and, when asked,
// its demo rows): a temporary SQLite file named after `filePrefix` (its path into
// *sqliteFile), or a new database on the test server (its name into *pgName).
bool openNewDatabase(const QString &name, const QString &dir, const QString &filePrefix, bool withDemo,
                     QString *pgName, QString *sqliteFile, QString *error)
{
    if (!cleanupRegistered) {
        qAddPostRoutine(cleanupAll);
        cleanupRegistered = true;
    }
    ConnectionSettings settings;
    if (TestDb::isPostgres()) {
        if (!createPgDatabase(pgName, error))
            return false;
        settings = TestDb::postgresSettings(*pgName);
    } else {
        if (!sqliteDir)
            sqliteDir = new QTemporaryDir();
        settings.driver = QStringLiteral("QSQLITE");
        settings.database = sqliteDir->filePath(QStringLiteral("%1_%2.db").arg(filePrefix).arg(++databaseCounter));
        *sqliteFile = settings.database;
    }
    if (!openConnection(name, settings, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    const SchemaInstaller installer(dir);
    return installer.installSchema(db, error) && (!withDemo || installer.installDemo(db, error));
}

} // namespace

QString TestDb::backend()
{
    const QString value = qEnvironmentVariable("VELMORA_TEST_BACKEND");
    return value == QLatin1String("postgres") ? value : QStringLiteral("sqlite");
}

bool TestDb::available()
{
    return !isPostgres() || !qEnvironmentVariable("VELMORA_PG_PORT").isEmpty();
}

QString TestDb::schemaDir()
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/db");
}

ConnectionSettings TestDb::postgresSettings(const QString &database)
{
    return postgresSettingsFromEnvironment(database);
}

ConnectionSettings TestDb::currentSettings()
{
    if (isPostgres())
        return postgresSettings(currentPgDatabase);
    ConnectionSettings settings;
    settings.driver = QStringLiteral("QSQLITE");
    settings.database = currentSqliteFile;
    return settings;
}

QSqlDatabase TestDb::openPeer(const QString &name, QString *error)
{
    if (!peerNames.contains(name))
        peerNames << name;
    openConnection(name, currentSettings(), error);
    return QSqlDatabase::database(name, false);
}

void TestDb::closeMain()
{
    for (const QString &name : qAsConst(peerNames)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    peerNames.clear();
    closeFias();
    mainDatabase = QSqlDatabase();
    if (QSqlDatabase::contains(QLatin1String(mainName))) {
        QSqlDatabase::database(QLatin1String(mainName), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(mainName));
    }
    dropPgDatabase();
}

namespace {

bool openMainFrom(const QString &dir, bool withDemo, QString *error)
{
    TestDb::closeMain();
    if (!openNewDatabase(QLatin1String(mainName), dir, QStringLiteral("test"), withDemo, &currentPgDatabase,
                         &currentSqliteFile, error))
        return false;
    setDefaultConnection(QLatin1String(mainName));
    return mainDatabase.isOpen();
}

} // namespace

bool TestDb::openMain(QString *error, bool withDemo)
{
    return openMainFrom(schemaDir(), withDemo, error);
}

QString TestDb::previousReleaseSchemaDir()
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/fixtures/release-2b2639e/db");
}

bool TestDb::openPreviousRelease(QString *error, bool withDemo)
{
    return openMainFrom(previousReleaseSchemaDir(), withDemo, error);
}

QString TestDb::lastReleaseSchemaDir()
{
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/support/fixtures/release-f6c4610/db");
}

bool TestDb::openLastRelease(QString *error, bool withDemo)
{
    return openMainFrom(lastReleaseSchemaDir(), withDemo, error);
}

bool TestDb::exec(const QString &sql, QString *error)
{
    return execOn(mainDatabase, sql, error);
}

bool TestDb::openFias(QString *error, bool withDemo)
{
    closeFias();
    QString file;
    if (!openNewDatabase(QLatin1String(fiasName), schemaDir() + QLatin1String("/fias"), QStringLiteral("fias"),
                         withDemo, &currentFiasPgDatabase, &file, error))
        return false;
    fiasDatabase = QSqlDatabase::database(QLatin1String(fiasName), false);
    return true;
}

void TestDb::closeFias()
{
    fiasDatabase = QSqlDatabase();
    if (QSqlDatabase::contains(QLatin1String(fiasName))) {
        QSqlDatabase::database(QLatin1String(fiasName), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(fiasName));
    }
    dropPgDatabase(&currentFiasPgDatabase);
}

bool TestDb::execFias(const QString &sql, QString *error)
{
    return execOn(fiasDatabase, sql, error);
}

QStringList TestDb::rows(const QString &sql)
{
    QStringList result;
    QSqlQuery query(mainDatabase);
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return {QStringLiteral("<error>")};
    }
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i)
            cells << (query.isNull(i) ? QString() : query.value(i).toString());
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}
