#include "schemainstaller.h"

#include "dbconnection.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

SchemaInstaller::SchemaInstaller(const QString &schemaDir)
    : m_dir(schemaDir)
{
}

QStringList SchemaInstaller::orderedFiles(const QString &portableDir, const QSqlDatabase &db) const
{
    const QString dialect = DbDialect::isSqlite(db) ? QStringLiteral("sqlite") : QStringLiteral("postgres");
    const QDir portable(portableDir);
    const QDir dialectDir(portable.filePath(dialect));
    // Sorting key: file name, then portable (0) before dialect (1).
    QMap<QString, QString> files;
    for (const QString &name : portable.entryList({QStringLiteral("*.sql")}, QDir::Files))
        files.insert(name + QLatin1String("/0"), portable.filePath(name));
    if (dialectDir.exists()) {
        for (const QString &name : dialectDir.entryList({QStringLiteral("*.sql")}, QDir::Files))
            files.insert(name + QLatin1String("/1"), dialectDir.filePath(name));
    }
    return files.values();
}

QStringList SchemaInstaller::schemaFiles(const QSqlDatabase &db) const
{
    return orderedFiles(m_dir, db);
}

QStringList SchemaInstaller::demoFiles(const QSqlDatabase &db) const
{
    return orderedFiles(QDir(m_dir).filePath(QStringLiteral("demo")), db);
}

QStringList SchemaInstaller::upgradeFiles(const QSqlDatabase &db) const
{
    return orderedFiles(QDir(m_dir).filePath(QStringLiteral("upgrade")), db);
}

bool SchemaInstaller::upgradeSchema(QSqlDatabase &db, QString *error) const
{
    for (const QString &file : upgradeFiles(db)) {
        if (!applyFile(db, file, error))
            return false;
    }
    return true;
}

bool SchemaInstaller::installSchema(QSqlDatabase &db, QString *error) const
{
    const QStringList files = schemaFiles(db);
    if (files.isEmpty()) {
        if (error)
            *error = QStringLiteral("no schema files in %1").arg(m_dir);
        return false;
    }
    for (const QString &file : files) {
        if (!applyFile(db, file, error))
            return false;
    }
    return true;
}

bool SchemaInstaller::installDemo(QSqlDatabase &db, QString *error) const
{
    for (const QString &file : demoFiles(db)) {
        if (!applyFile(db, file, error))
            return false;
    }
    return true;
}

QStringList SchemaInstaller::splitStatements(const QString &script)
{
    QStringList statements;
    QString current;
    bool inDollarBody = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (!inDollarBody && (line.isEmpty() || line.startsWith(QLatin1String("--"))))
            continue;
        current += rawLine + QLatin1Char('\n');
        if (line.count(QLatin1String("$$")) % 2 == 1)
            inDollarBody = !inDollarBody;
        if (!inDollarBody && line.endsWith(QLatin1Char(';'))) {
            QString statement = current.trimmed();
            statement.chop(1);
            statements.append(statement);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

bool SchemaInstaller::applyFile(QSqlDatabase &db, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    const QStringList statements = splitStatements(stream.readAll());
    if (!db.transaction()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, db.lastError().text());
        return false;
    }
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            if (error)
                *error = QStringLiteral("%1: %2\n%3").arg(path, query.lastError().text(), statement);
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, db.lastError().text());
        return false;
    }
    return true;
}
