#include "schemainstaller.h"

#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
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

namespace {

// A statement of an upgrade file that names the rows stopping it.
bool isCheck(const QString &statement)
{
    return statement.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

// An upgrade file's "ALTER TABLE t ADD COLUMN c ..." of a column the table has already (the
// upgrade run again, or a database this schema made): the statement is passed over, so
// that an upgrade adding a column may run on a database of any level. The column is
// looked for by a query of it, behind a savepoint (a failed statement would void the
// transaction of the upgrade on PostgreSQL).
bool addsExistingColumn(const QSqlDatabase &db, const QString &statement)
{
    static const QRegularExpression addColumn(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+COLUMN\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = addColumn.match(statement);
    if (!match.hasMatch())
        return false;
    QSqlQuery probe(db);
    const bool savepoint = probe.exec(QStringLiteral("SAVEPOINT upgrade_column_probe"));
    const bool exists =
        probe.exec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(match.captured(2), match.captured(1)));
    if (savepoint)
        probe.exec(exists ? QStringLiteral("RELEASE SAVEPOINT upgrade_column_probe")
                          : QStringLiteral("ROLLBACK TO SAVEPOINT upgrade_column_probe"));
    return exists;
}

// A value of such a row as the program shows it: a date as "dd.MM.yyyy", also where
// SQLite hands it over as its stored "yyyy-MM-dd" text.
QString shownValue(const QVariant &value)
{
    if (value.userType() == QMetaType::QString) {
        const QDate date = QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            return date.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return variantText(value);
}

} // namespace

bool SchemaInstaller::upgradeSchema(QSqlDatabase &db, QString *error) const
{
    QSqlError beginError;
    if (!MainTransaction::beginOn(db, &beginError)) {
        if (error)
            *error = QStringLiteral("BEGIN: %1").arg(beginError.text());
        return false;
    }
    QStringList stopping;  // each file with rows that stop the upgrade, then its rows
    QSqlQuery query(db);
    for (const QString &file : upgradeFiles(db)) {
        QStringList statements;
        if (!readStatements(file, &statements, error)) {
            db.rollback();
            return false;
        }
        QStringList rows;
        for (const QString &statement : qAsConst(statements)) {
            const bool check = isCheck(statement);
            // Once the upgrade is stopped only the checks run, so that every row to be
            // mended is named at once.
            if (!check && (!(stopping.isEmpty() && rows.isEmpty()) || addsExistingColumn(db, statement)))
                continue;
            if (!query.exec(statement)) {
                if (error)
                    *error = QStringLiteral("%1: %2\n%3").arg(file, query.lastError().text(), statement);
                query.finish();
                db.rollback();
                return false;
            }
            while (check && query.next()) {
                QString row;
                for (int column = 0; column < query.record().count(); ++column)
                    row += shownValue(query.value(column));
                rows << QLatin1String("  ") + row;
            }
        }
        if (!rows.isEmpty())
            stopping << file + QLatin1Char(':') << rows;
    }
    query.finish();
    if (!stopping.isEmpty()) {
        db.rollback();
        if (error)
            *error = QObject::tr("база данных не обновлена, в ней ничего не изменено: эти записи повторяются, "
                                 "а должны быть единственными.\n%1\nОставьте по одной такой записи (документу "
                                 "дайте другой номер) и запустите обновление снова.")
                         .arg(stopping.join(QLatin1Char('\n')));
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = QStringLiteral("COMMIT: %1").arg(db.lastError().text());
        db.rollback();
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

bool SchemaInstaller::readStatements(const QString &path, QStringList *statements, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    *statements = splitStatements(stream.readAll());
    return true;
}

bool SchemaInstaller::applyFile(QSqlDatabase &db, const QString &path, QString *error)
{
    QStringList statements;
    if (!readStatements(path, &statements, error))
        return false;
    QSqlError beginError;
    if (!MainTransaction::beginOn(db, &beginError)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, beginError.text());
        return false;
    }
    QSqlQuery query(db);
    for (const QString &statement : qAsConst(statements)) {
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
