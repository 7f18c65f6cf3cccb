#pragma once
// Query class of every INSERT, UPDATE and DELETE: rewrites row-value UPDATEs into
// plain assignments and, when switched on, records the statement in the audit trail.
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Switch of the audit trail; off in the running program.
extern bool operationLogEnabled;

struct OperationLogLines
{
    QString columnName;
    QString oldValue;
    QString newValue;
};

class QSqlQueryWithLog : public QSqlQuery
{
public:
    explicit QSqlQueryWithLog(QSqlDatabase db);
    QSqlQueryWithLog(const QString &query, QSqlDatabase db);

    // Hides QSqlQuery::exec(const QString &) on purpose.
    bool exec(const QString &query);

    static QString normalizeUpdate(const QString &query);
    static void splitOutsideQuotes(const QString &text, QStringList *out);
    // White space simplified and the "VALUES (", "SET (", ") =", "= (" spacing fixed,
    // both outside single-quoted values.
    static QString normalizeStatement(const QString &query);
    static QString simplifyOutsideQuotes(const QString &query);

    bool logging(const QString &sql);
    QList<OperationLogLines> parseQuery(const QString &statement, int operationType, const QString &tableName);
    void getOldValues(QList<OperationLogLines> *lines, const QString &statement, const QString &fromText);
};
