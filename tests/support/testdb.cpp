#include "testdb.h"

#include "database.h"
#include "dbconnection.h"
#include "schemainstaller.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

const char *const mainName = "ZV_BASE";
const char *const adminName = "velmora_test_admin";
QString currentPgDatabase;
QString currentSqliteFile;
QStringList peerNames;
QTemporaryDir *sqliteDir = nullptr;
int databaseCounter = 0;

void dropPgDatabase()
{
    if (currentPgDatabase.isEmpty())
        return;
    QSqlDatabase admin = QSqlDatabase::database(QLatin1String(adminName), false);
    if (admin.isOpen()) {
        QSqlQuery query(admin);
        query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(currentPgDatabase));
    }
    currentPgDatabase.clear();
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
    ConnectionSettings settings;
    settings.driver = QStringLiteral("QPSQL");
    settings.host = qEnvironmentVariable("VELMORA_PG_HOST", QStringLiteral("localhost"));
    settings.port = qEnvironmentVariableIntValue("VELMORA_PG_PORT");
    settings.user = qEnvironmentVariable("VELMORA_PG_USER", QStringLiteral("postgres"));
    settings.password = qEnvironmentVariable("VELMORA_PG_PASSWORD");
    settings.database = database;
    return settings;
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
    mainDatabase = QSqlDatabase();
    if (QSqlDatabase::contains(QLatin1String(mainName))) {
        QSqlDatabase::database(QLatin1String(mainName), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(mainName));
    }
    dropPgDatabase();
}

bool TestDb::openMain(QString *error, bool withDemo)
{
    if (!cleanupRegistered) {
        qAddPostRoutine(cleanupAll);
        cleanupRegistered = true;
    }
    closeMain();
    ConnectionSettings settings;
    if (isPostgres()) {
        if (!QSqlDatabase::contains(QLatin1String(adminName))
            || !QSqlDatabase::database(QLatin1String(adminName), false).isOpen()) {
            if (!openConnection(QLatin1String(adminName), postgresSettings(QStringLiteral("postgres")), error))
                return false;
        }
        QSqlQuery admin(QSqlDatabase::database(QLatin1String(adminName), false));
        const QString name = QStringLiteral("velmora_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++databaseCounter);
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        if (!admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name))) {
            if (error)
                *error = admin.lastError().text();
            return false;
        }
        currentPgDatabase = name;
        settings = postgresSettings(name);
    } else {
        if (!sqliteDir)
            sqliteDir = new QTemporaryDir();
        settings.driver = QStringLiteral("QSQLITE");
        settings.database = sqliteDir->filePath(QStringLiteral("test_%1.db").arg(++databaseCounter));
        currentSqliteFile = settings.database;
    }
    if (!openConnection(QLatin1String(mainName), settings, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(mainName), false);
    const SchemaInstaller installer(schemaDir());
    if (!installer.installSchema(db, error))
        return false;
    if (withDemo && !installer.installDemo(db, error))
        return false;
    setDefaultConnection(QLatin1String(mainName));
    return mainDatabase.isOpen();
}

bool TestDb::exec(const QString &sql, QString *error)
{
    QSqlQuery query(mainDatabase);
    for (const QString &statement : SchemaInstaller::splitStatements(sql)) {
        if (!query.exec(statement)) {
            if (error)
                *error = statement + QLatin1String(": ") + query.lastError().text();
            return false;
        }
    }
    return true;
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
