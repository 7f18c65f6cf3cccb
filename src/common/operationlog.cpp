#include "sqlquerywithlog.h"

// Audit trail of writes (PostgreSQL only). Not written yet: statements run without a trail.
bool QSqlQueryWithLog::logging(const QString &)
{
    return true;
}

QList<OperationLogLines> QSqlQueryWithLog::parseQuery(const QString &, int, const QString &)
{
    return {};
}

void QSqlQueryWithLog::getOldValues(QList<OperationLogLines> *, const QString &, const QString &)
{
}
