// Audit trail of writes: before an INSERT, UPDATE or DELETE runs, one row of
// Operation_Log describes it and one row of Operation_Log_Lines per column holds the
// column's value before and after. It relies on the PostgreSQL catalog; on SQLite the
// statement runs without a trail.
#include "sqlquerywithlog.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"

#include <QDate>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QTime>

namespace {

enum OperationType { NoOperation = 0, InsertOperation = 1, UpdateOperation = 2, DeleteOperation = 3 };

// An unquoted integer literal; NULL for an empty or non-numeric text.
QString integerLiteral(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    const QString trimmed = text.trimmed();
    return integer.match(trimmed).hasMatch() ? trimmed : QStringLiteral("NULL");
}

void debugFailure(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        debugSqlFailure(query.lastQuery(), query.lastError().text());
}

int operationTypeOf(const QString &statement)
{
    const QString keyword = statement.left(6).toUpper();
    if (keyword == QLatin1String("INSERT"))
        return InsertOperation;
    if (keyword == QLatin1String("UPDATE"))
        return UpdateOperation;
    if (keyword == QLatin1String("DELETE"))
        return DeleteOperation;
    return NoOperation;
}

// The table an INSERT, UPDATE or DELETE writes, and the text after FROM for reading its
// old values (it keeps an alias that the WHERE part may use).
void tableAndFromText(const QString &statement, int type, QString *tableName, QString *fromText)
{
    const QStringList words = statement.split(QLatin1Char(' '));
    if (words.size() <= 2)
        return;
    if (type == InsertOperation) {
        // "INSERT INTO name(a, b) ..." names the table before its column list.
        *tableName = words.at(2).section(QLatin1Char('('), 0, 0);
        *fromText = *tableName;
        return;
    }
    const int first = type == UpdateOperation ? 1 : 2;
    const QString stopWord = type == UpdateOperation ? QStringLiteral("SET") : QStringLiteral("WHERE");
    *tableName = words.at(first);
    QStringList from{words.at(first)};
    for (int i = first + 1; i < words.size() && words.at(i) != stopWord; ++i)
        from.append(words.at(i));
    *fromText = from.join(QLatin1Char(' '));
}

OperationLogLines assignedLine(const QString &column, const QString &value)
{
    return {column.simplified(), QString(), QSqlQueryWithLog::unquoted(value.simplified())};
}

bool tableExists(QSqlQuery &query, const QString &lowerName)
{
    return query.exec(QStringLiteral("SELECT * FROM PG_Class WHERE RelKind = 'r' AND RelName = %1").arg(sqlQuoted(lowerName)))
           && query.next();
}

} // namespace

bool QSqlQueryWithLog::logging(const QString &sql)
{
    if (sql.isEmpty())
        return true;
    // SQLite has no catalog to describe the columns: the statement runs without a trail.
    if (DbDialect::isSqlite(mainDatabase))
        return true;
    const QString stmt = simplifyOutsideQuotes(sql);

    QSqlQuery query(mainDatabase);
    if (!tableExists(query, QStringLiteral("operation_log"))) {
        debugFailure(query);
        return true;
    }
    const int type = operationTypeOf(stmt);
    if (type == NoOperation)
        return true;

    QString tableName;
    QString fromText;
    tableAndFromText(stmt, type, &tableName, &fromText);

    // The reads below may fail (an odd statement, a schema-qualified table). Inside the
    // caller's transaction a failed statement would void everything after it, so they
    // run behind a savepoint of their own; outside a transaction it is simply refused.
    QSqlQuery guard(mainDatabase);
    guard.exec(QStringLiteral("SAVEPOINT Log_Read"));
    QList<OperationLogLines> lines = parseQuery(stmt, type, tableName);
    if (type == UpdateOperation || type == DeleteOperation)
        getOldValues(&lines, stmt, fromText);
    // A failed read of the old values must not void the read of the period.
    guard.exec(QStringLiteral("ROLLBACK TO SAVEPOINT Log_Read"));
    QString realYear;
    QString realMonth;
    if (tableExists(query, QStringLiteral("period"))
        && query.exec(QStringLiteral("SELECT Current_Year, Current_Month FROM Period")) && query.next()) {
        realYear = query.value(0).toString();
        realMonth = query.value(1).toString();
    }
    guard.exec(QStringLiteral("ROLLBACK TO SAVEPOINT Log_Read"));
    guard.exec(QStringLiteral("RELEASE SAVEPOINT Log_Read"));

    query.exec(QStringLiteral("SAVEPOINT Log"));
    query.exec(QStringLiteral("LOCK TABLE Operation_Log IN ACCESS EXCLUSIVE MODE"));
    const QString code = nextKeyValue(QStringLiteral("SELECT MAX(Log_Code) FROM Operation_Log"));
    if (code.isEmpty()) {
        query.exec(QStringLiteral("ROLLBACK TO SAVEPOINT Log"));
        return false;
    }

    // The trail's own writes run on this object, so that a failure leaves its error
    // here for the caller's error report; the statement itself then does not run.
    const QString head = QStringLiteral(
        "INSERT INTO Operation_Log (Log_Code, Operation_Type, Operation_Date, Operation_Time, Host_Name, "
        "User_Name, Table_Name, Current_Year, Current_Month, Real_Current_Year, Real_Current_Month) "
        "VALUES (%1, %2, '%3', '%4', %5, %6, %7, %8, %9, %10, %11)")
        .arg(code, QString::number(type), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
             QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), sqlValue(QHostInfo::localHostName()),
             sqlValue(mainDatabase.userName()), sqlQuoted(tableName), integerLiteral(currentYear),
             integerLiteral(currentMonth), integerLiteral(realYear), integerLiteral(realMonth));
    if (!QSqlQuery::exec(head)) {
        debugSqlFailure(lastQuery(), lastError().text());
        query.exec(QStringLiteral("ROLLBACK TO SAVEPOINT Log"));
        return false;
    }
    query.exec(QStringLiteral("RELEASE SAVEPOINT Log"));

    for (const OperationLogLines &line : qAsConst(lines)) {
        const QString insert = QStringLiteral("INSERT INTO Operation_Log_Lines (Log_Code, Column_Name, "
                                              "Column_Old_Value, Column_New_Value) VALUES (%1, %2, %3, %4)")
                                   .arg(code, sqlQuoted(line.columnName), sqlValue(line.oldValue),
                                        sqlValue(line.newValue));
        if (!QSqlQuery::exec(insert)) {
            debugSqlFailure(lastQuery(), lastError().text());
            return false;
        }
    }
    return true;
}

QList<OperationLogLines> QSqlQueryWithLog::parseQuery(const QString &statement, int operationType,
                                                      const QString &tableName)
{
    QList<OperationLogLines> lines;
    const QString s = normalizeStatement(statement);
    QSqlQuery query(mainDatabase);

    if (operationType == InsertOperation) {
        const int open = s.indexOf(QLatin1Char('('));
        const int close = s.indexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            return lines;
        const QStringList columns = s.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        QStringList values;
        // The last "VALUES (" of the statement itself, not one inside a typed text.
        int valuesKeyword = -1;
        for (int at = indexOutsideQuotes(s, QStringLiteral("VALUES (")); at >= 0;
             at = indexOutsideQuotes(s, QStringLiteral("VALUES ("), at + 1))
            valuesKeyword = at;
        const int last = s.lastIndexOf(QLatin1Char(')'));
        if (valuesKeyword >= 0 && last >= valuesKeyword + 8)
            splitOutsideQuotes(s.mid(valuesKeyword + 8, last - valuesKeyword - 8), &values);
        for (int i = 0; i < columns.size(); ++i)
            lines.append(assignedLine(columns.at(i), values.value(i)));
        return lines;
    }

    if (operationType == UpdateOperation) {
        RowValueParts parts;
        if (splitRowValueUpdate(s, &parts)) {
            for (int i = 0; i < parts.columns.size(); ++i)
                lines.append(assignedLine(parts.columns.at(i), parts.values.value(i)));
        } else {
            const int set = indexOutsideQuotes(s, QStringLiteral("SET "));
            if (set >= 0) {
                const int where = indexOutsideQuotes(s, QStringLiteral("WHERE"), set);
                QStringList assignments;
                splitOutsideQuotes(s.mid(set + 4, where < 0 ? -1 : where - set - 4), &assignments);
                for (const QString &assignment : qAsConst(assignments)) {
                    const int eq = assignment.indexOf(QLatin1Char('='));
                    lines.append(assignedLine(assignment.left(eq), eq < 0 ? QString() : assignment.mid(eq + 1)));
                }
            }
        }
        QStringList assigned;
        for (const OperationLogLines &line : qAsConst(lines))
            assigned.append(line.columnName.toLower());
        const QString others = QStringLiteral(
            "SELECT A.AttName FROM PG_Attribute A JOIN PG_Class C ON C.OID = A.AttRelID WHERE C.RelName = %1 "
            "AND A.AttNum > 0 AND A.AttIsDropped = false AND A.AttName NOT IN (%2) ORDER BY A.AttNum");
        QStringList quotedNames;
        for (const QString &name : qAsConst(assigned))
            quotedNames.append(sqlQuoted(name));
        const QString notIn = quotedNames.isEmpty() ? QStringLiteral("''") : quotedNames.join(QLatin1String(", "));
        if (query.exec(others.arg(sqlQuoted(tableName.toLower()), notIn))) {
            while (query.next())
                lines.append({query.value(0).toString(), QString(), QString()});
        }
        return lines;
    }

    if (operationType == DeleteOperation) {
        if (!query.exec(QStringLiteral("SELECT A.AttName FROM PG_Attribute A JOIN PG_Class C ON C.OID = A.AttRelID "
                                       "WHERE C.RelName = %1 AND A.AttNum > 0 AND A.AttIsDropped = false "
                                       "ORDER BY A.AttNum")
                            .arg(sqlQuoted(tableName.toLower())))) {
            debugFailure(query);
            return lines;
        }
        while (query.next())
            lines.append({query.value(0).toString(), QString(), QString()});
    }
    return lines;
}

void QSqlQueryWithLog::getOldValues(QList<OperationLogLines> *lines, const QString &statement,
                                    const QString &fromText)
{
    if (!lines || lines->isEmpty())
        return;
    const int where = indexOutsideQuotes(statement, QStringLiteral("WHERE"));
    const QString condition = where < 0 ? QString() : statement.mid(where);
    QStringList columns;
    for (const OperationLogLines &line : qAsConst(*lines))
        columns.append(line.columnName);

    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 %3").arg(columns.join(QLatin1String(", ")), fromText, condition))) {
        debugFailure(query);
        return;
    }
    if (!query.next())
        return;
    for (int i = 0; i < lines->size(); ++i)
        (*lines)[i].oldValue = variantText(query.value(i));
}
