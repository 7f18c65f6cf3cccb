/*
 * Looks up the declared length of a text column in the catalogue of the connected database. SQLite
 * gives the type as text, from which declaredLength() takes the number, while the other branch
 * reads the number directly from information_schema. Failures and columns without a limit both
 * give 0.
 */
#include "textcolumnlength.h"

#include "database.h"
#include "dbconnection.h"
#include "preparedstatement.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// The length a declared type names: "VARCHAR(500)", "character varying(40)", "CHAR(5)";
// 0 for a type without one.
int declaredLength(const QString &type)
{
    // The match is anchored at the start: "VARCHAR(500)" gives 500, while "TEXT" and a bare
    // "varchar" give 0.
    static const QRegularExpression length(QStringLiteral("^\\s*(?:national\\s+)?(?:n?var)?char(?:acter)?"
                                                          "(?:\\s+varying)?\\s*\\(\\s*(\\d+)\\s*\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = length.match(type);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

int textColumnLength(const QString &table, const QString &column, const QSqlDatabase &db)
{
    // An invalid connection, the default argument, stands for the main one.
    const QSqlDatabase connection = db.isValid() ? db : mainDatabase;
    if (!connection.isOpen() || table.isEmpty() || column.isEmpty())
        return 0;
    QSqlQuery query(connection);
    if (DbDialect::isSqlite(connection)) {
        // The type as the table was declared with it; SQLite itself keeps any length.
        if (!execPrepared(query, QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                          {table, column})
            || !query.next())
            return 0;
        return declaredLength(query.value(0).toString());
    }
    // A table name may exist in several schemas, so the first one on the search path wins, as for
    // an unqualified name in a statement. A NULL length means no limit.
    if (!execPrepared(query,
                      QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                     "WHERE lower(table_name) = lower(?) AND lower(column_name) = lower(?) "
                                     "AND table_schema = ANY (current_schemas(false)) "
                                     "ORDER BY array_position(current_schemas(false), table_schema::name) LIMIT 1"),
                      {table, column})
        || !query.next() || query.value(0).isNull())
        return 0;
    return query.value(0).toInt();
}
