#pragma once
// Query class of every INSERT, UPDATE and DELETE: rewrites row-value UPDATEs into
// plain assignments and, when switched on, records the statement in the audit trail.
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// Switch of the audit trail; off in the running program.
extern bool operationLogEnabled;

// One audited column of a statement.
struct OperationLogLines
{
    QString columnName;
    QString oldValue;  // display text before the statement; empty when not read
    QString newValue;  // value the statement assigns, unquoted; empty when not assigned
};

class QSqlQueryWithLog : public QSqlQuery
{
public:
    explicit QSqlQueryWithLog(QSqlDatabase db);
    QSqlQueryWithLog(const QString &query, QSqlDatabase db);

    // Hides QSqlQuery::exec(const QString &) on purpose: the rewrite and the audit
    // trail apply where the object is held as a QSqlQueryWithLog.
    bool exec(const QString &query);

    static QString normalizeUpdate(const QString &query);
    static void splitOutsideQuotes(const QString &text, QStringList *out);

    // White space simplified outside single-quoted values.
    static QString simplifyOutsideQuotes(const QString &query);
    // simplifyOutsideQuotes, then "VALUES (", "SET (", ") =", "= (" spaced out, all
    // outside single-quoted values.
    static QString normalizeStatement(const QString &query);
    // First case-insensitive occurrence of `needle` outside single-quoted values and not
    // inside a longer word, or -1.
    static int indexOutsideQuotes(const QString &text, const QString &needle, int from = 0);
    // A value piece without its quotes: a quote doubled inside a quoted value stays one quote.
    static QString unquoted(const QString &piece);

    // The pieces of a normalised UPDATE in row-value form ("SET (a, b) = (1, 2)").
    struct RowValueParts
    {
        QString head;         // everything up to and including "SET "
        QStringList columns;  // column pieces, blanks kept
        QStringList values;   // value pieces, split outside quotes
        QString tail;         // everything after the ")" that closes the values
    };
    static bool splitRowValueUpdate(const QString &normalized, RowValueParts *parts);

    // Audit trail (PostgreSQL only; see operationlog.cpp).
    bool logging(const QString &sql);
    QList<OperationLogLines> parseQuery(const QString &statement, int operationType, const QString &tableName);
    void getOldValues(QList<OperationLogLines> *lines, const QString &statement, const QString &fromText);
};
