/*
 * Runs statements with bound values along one of two roads. A plain read goes to runRead as a
 * callback that prepares, binds and runs, so a repeat starts again from the preparation. For other
 * statements each step notes its own failure here.
 */
#include "preparedstatement.h"

#include "connectionrecovery.h"
#include "database.h"

namespace {

void bind(QSqlQuery &query, const QVariantList &values)
{
    // Binding by position overwrites the values of the run before, so one prepared query serves
    // row after row.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
}

// Prepared and run, nothing noted: the road of a read notes its failure itself.
bool prepareAndRun(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (!query.prepare(statement))
        return false;
    bind(query, values);
    return query.exec();
}

} // namespace

bool prepareStatement(QSqlQuery &query, const QString &statement)
{
    if (query.prepare(statement))
        return true;
    noteStatementFailure(query);
    return false;
}

bool execPrepared(QSqlQuery &query, const QVariantList &values)
{
    bind(query, values);
    if (query.exec())
        return true;
    noteStatementFailure(query);
    return false;
}

bool execPrepared(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    if (isPlainRead(statement))
        return runRead(query, [&] { return prepareAndRun(query, statement, values); });
    return prepareStatement(query, statement) && execPrepared(query, values);
}
