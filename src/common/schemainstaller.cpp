#include "schemainstaller.h"

#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"
#include "schemalevel.h"
#include "schemaupgradetexts.h"
#include "upgradeprogress.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

SchemaInstaller::SchemaInstaller(const QString &schemaDir, SchemaUpgradeSteps steps)
    : m_dir(schemaDir)
    , m_steps(std::move(steps))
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

int SchemaInstaller::level() const
{
    int highest = 0;
    const QDir upgrade(QDir(m_dir).filePath(QStringLiteral("upgrade")));
    QStringList names = upgrade.entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const char *dialect : {"sqlite", "postgres"})
        names << QDir(upgrade.filePath(QLatin1String(dialect))).entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const QString &name : qAsConst(names))
        highest = qMax(highest, SchemaLevel::ofFileName(name));
    for (const SchemaUpgradeStep &step : m_steps)
        highest = qMax(highest, step.number);
    return highest;
}

namespace {

// A statement of an upgrade file that names rows: twins that stop the upgrade, or notes.
bool isSelect(const QString &statement)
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

// The columns of the query's current row from `first` on, written one after the other.
QString rowText(const QSqlQuery &query, int first)
{
    QString row;
    for (int column = first; column < query.record().count(); ++column)
        row += shownValue(query.value(column));
    return row;
}

// Why a statement of the upgrade failed, in words (schemaupgradetexts.h); a server that
// went away is told as such also where its driver gives no reason.
QString reasonOf(const QSqlDatabase &db, const QSqlError &error, const QString &where)
{
    return connectionLost(db) ? SchemaUpgradeTexts::lostConnection() : SchemaUpgradeTexts::failure(error, where);
}

// The rows that stop an upgrade, under their headings in the order they came.
class Twins
{
public:
    void add(const QString &heading, const QString &row)
    {
        if (!m_rows.contains(heading))
            m_headings << heading;
        m_rows[heading] << QLatin1String("  ") + row;
    }
    bool isEmpty() const { return m_headings.isEmpty(); }
    QStringList groups() const
    {
        QStringList groups;
        for (const QString &heading : m_headings)
            groups << (QStringList{heading} + m_rows.value(heading)).join(QLatin1Char('\n'));
        return groups;
    }

private:
    QStringList m_headings;
    QHash<QString, QStringList> m_rows;
};

// The session of a PostgreSQL upgrade: its NOTICE lines ("index ... does not exist,
// skipping") stay unprinted; a table that another user's work holds is waited for a
// minute at most, and so is another program's upgrade (said to the user while it lasts).
bool prepareUpgradeSession(QSqlDatabase &db, QString *error)
{
    if (DbDialect::isSqlite(db))
        return true;
    QSqlQuery query(db);
    const auto run = [&](const QString &statement) {
        if (query.exec(statement))
            return true;
        *error = SchemaUpgradeTexts::notUpgraded(reasonOf(db, query.lastError(), statement));
        return false;
    };
    if (!run(QStringLiteral("SET LOCAL client_min_messages TO warning"))
        || !run(QStringLiteral("SET LOCAL lock_timeout = '60s'"))
        || !run(QStringLiteral("SELECT pg_try_advisory_xact_lock(%1)").arg(SchemaInstaller::upgradeLockKey())))
        return false;
    if (query.next() && query.value(0).toBool())
        return true;
    // Another program upgrades the database: the user is told what the upgrade waits for
    // before it does.
    query.finish();
    UpgradeProgress::waits(SchemaUpgradeTexts::waitingForAnotherUpgrade());
    return run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(SchemaInstaller::upgradeLockKey()));
}

} // namespace

QString SchemaInstaller::upgradeLockKey()
{
    return QStringLiteral("7320591846");
}

bool SchemaInstaller::runUpgrades(QSqlDatabase &db, int fromLevel, QStringList *notes, QString *error) const
{
    // The files and steps above the level, by their numbers.
    QMap<int, QStringList> files;
    for (const QString &file : upgradeFiles(db)) {
        const int number = SchemaLevel::ofFileName(QFileInfo(file).fileName());
        if (number > fromLevel)
            files[number] << file;
    }
    QMap<int, SchemaUpgradeFunction> steps;
    for (const SchemaUpgradeStep &step : m_steps) {
        if (step.number > fromLevel) {
            steps.insert(step.number, step.run);
            files[step.number];
        }
    }
    Twins twins;
    QSqlQuery query(db);
    int step = 0;
    for (auto number = files.cbegin(); number != files.cend(); ++number) {
        UpgradeProgress::stepBegins(++step, files.size());
        for (const QString &file : number.value()) {
            QStringList statements;
            if (!readStatements(file, &statements, error)) {
                *error = SchemaUpgradeTexts::notUpgraded(*error);
                return false;
            }
            for (const QString &statement : qAsConst(statements)) {
                const bool select = isSelect(statement);
                // Once the upgrade is stopped only the SELECTs run, so that every row to
                // be mended is named at once.
                if (!select && (!twins.isEmpty() || addsExistingColumn(db, statement)))
                    continue;
                if (!query.exec(statement)) {
                    *error = SchemaUpgradeTexts::notUpgraded(reasonOf(db, query.lastError(), QFileInfo(file).fileName()));
                    query.finish();
                    return false;
                }
                const bool note = select && query.record().fieldName(0).compare(QLatin1String("note"), Qt::CaseInsensitive) == 0;
                while (select && query.next()) {
                    if (note)
                        *notes << rowText(query, 1);
                    else
                        twins.add(shownValue(query.value(0)), rowText(query, 1));
                }
            }
        }
        query.finish();
        const SchemaUpgradeFunction step = steps.value(number.key());
        if (step && twins.isEmpty()) {
            QString stepError;
            if (!step(db, notes, &stepError)) {
                // A step tells its own failure; a server gone meanwhile is told as the
                // upgrade tells it everywhere.
                *error = SchemaUpgradeTexts::notUpgraded(connectionLost(db) ? SchemaUpgradeTexts::lostConnection()
                                                                            : stepError);
                return false;
            }
        }
    }
    if (!twins.isEmpty()) {
        *error = SchemaUpgradeTexts::twins(twins.groups());
        return false;
    }
    return true;
}

bool SchemaInstaller::upgradeSchema(QSqlDatabase &db, QString *error, SchemaUpgradeReport *report) const
{
    QString failure;
    SchemaUpgradeReport done;
    done.toLevel = level();
    if (!SchemaLevel::read(db, &done.fromLevel, &failure)) {
        if (error)
            *error = SchemaUpgradeTexts::notUpgraded(failure);
        return false;
    }
    bool ok = done.fromLevel == done.toLevel;
    if (!ok && done.fromLevel < done.toLevel) {
        failure = SchemaUpgradeTexts::upgradeRefusal(db);
        if (!failure.isEmpty())
            failure = SchemaUpgradeTexts::notUpgraded(failure);
        else
            ok = upgradeInTransaction(db, &done, &failure);
    } else if (!ok) {
        failure = SchemaUpgradeTexts::newerDatabase(done.fromLevel, done.toLevel);
    }
    if (error)
        *error = failure;
    if (ok && report)
        *report = done;
    return ok;
}

bool SchemaInstaller::upgradeInTransaction(QSqlDatabase &db, SchemaUpgradeReport *done, QString *error) const
{
    QSqlError beginError;
    if (!MainTransaction::beginOn(db, &beginError)) {
        *error = SchemaUpgradeTexts::notUpgraded(reasonOf(db, beginError, QStringLiteral("BEGIN")));
        return false;
    }
    // Read again under the transaction: another user may have upgraded it meanwhile.
    QString failure;
    bool ok = prepareUpgradeSession(db, error) && SchemaLevel::read(db, &done->fromLevel, &failure);
    if (ok && done->fromLevel > done->toLevel) {
        *error = SchemaUpgradeTexts::newerDatabase(done->fromLevel, done->toLevel);
        ok = false;
    }
    if (ok && done->fromLevel == done->toLevel) {
        db.rollback();
        return true;
    }
    ok = ok && runUpgrades(db, done->fromLevel, &done->notes, error)
        && SchemaLevel::record(db, done->toLevel, &failure);
    if (ok && !db.commit())
        failure = reasonOf(db, db.lastError(), QStringLiteral("COMMIT"));
    else if (ok)
        return true;
    if (!failure.isEmpty())
        *error = SchemaUpgradeTexts::notUpgraded(failure);
    db.rollback();
    return false;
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
    // A new database holds what the upgrades would make: it is at the folder's level.
    bool hasLevel = false;
    if (!SchemaLevel::hasTable(db, &hasLevel, error))
        return false;
    if (!hasLevel)
        return true;
    QSqlError beginError;
    if (!MainTransaction::beginOn(db, &beginError)) {
        if (error)
            *error = beginError.text();
        return false;
    }
    if (SchemaLevel::record(db, level(), error) && db.commit())
        return true;
    if (error && error->isEmpty())
        *error = db.lastError().text();
    db.rollback();
    return false;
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
            *error = QObject::tr("файл «%1» не читается").arg(path);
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
