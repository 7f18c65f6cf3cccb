/*
 * Keeps a database's schema level in a one-column table and takes the level of an upgrade file
 * from its name. Reading asks the catalog for the table first, so a database without it counts as
 * level 0 instead of failing. Nothing here begins or commits a transaction: that is left to the
 * caller.
 */
#include "schemalevel.h"

#include "dbconnection.h"
#include "schemaupgradetexts.h"

#include <QObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace SchemaLevel {

namespace {

const char *const levelTable = "zv_schema_level";

bool exec(QSqlQuery &query, const QString &statement, QString *error)
{
    if (query.exec(statement))
        return true;
    if (error)
        *error = SchemaUpgradeTexts::failure(query.lastError(), statement);
    return false;
}

} // namespace

int ofFileName(const QString &fileName)
{
    // Only leading digits count: "012_names.sql" gives 12, while a name without them gives 0 and
    // so never raises the folder's level.
    static const QRegularExpression number(QStringLiteral("^(\\d+)"));
    const QRegularExpressionMatch match = number.match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A missing table is a successful answer with `*has` false; the result is false only when the
// query itself failed, and `*has` is then left untouched.
bool hasTable(const QSqlDatabase &db, bool *has, QString *error)
{
    // From the catalog: on PostgreSQL a failed SELECT of a missing table would end the
    // transaction it runs in.
    const QString statement = DbDialect::isSqlite(db)
        ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = '%1'")
        : QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND tablename = '%1'");
    QSqlQuery query(db);
    if (!exec(query, statement.arg(QLatin1String(levelTable)), error))
        return false;
    *has = query.next() && query.value(0).toInt() > 0;
    return true;
}

bool read(const QSqlDatabase &db, int *level, QString *error)
{
    *level = 0;
    bool has = false;
    if (!hasTable(db, &has, error))
        return false;
    if (!has)
        return true;
    QSqlQuery query(db);
    // On an empty table max() still returns one row, holding NULL, which toInt turns into level 0.
    if (!query.exec(QStringLiteral("SELECT max(schema_level) FROM %1").arg(QLatin1String(levelTable)))) {
        // 42501 is PostgreSQL's code for insufficient privilege.
        if (error)
            *error = query.lastError().nativeErrorCode() == QLatin1String("42501")
                ? QObject::tr("у пользователя нет права читать уровень схемы базы данных (таблицу %1): его даёт "
                              "владелец таблиц базы")
                      .arg(QLatin1String(levelTable))
                : SchemaUpgradeTexts::failure(query.lastError(), query.lastQuery());
        return false;
    }
    if (query.next())
        *level = query.value(0).toInt();
    return true;
}

// Deleting before inserting leaves exactly one row, whatever was there. Call it inside a
// transaction: if the insert failed without one, the old level would already be gone.
bool record(QSqlDatabase &db, int level, QString *error)
{
    QSqlQuery query(db);
    return exec(query, QStringLiteral("DELETE FROM %1").arg(QLatin1String(levelTable)), error)
        && exec(query, QStringLiteral("INSERT INTO %1 (schema_level) VALUES (%2)")
                           .arg(QLatin1String(levelTable), QString::number(level)),
                error);
}

} // namespace SchemaLevel
