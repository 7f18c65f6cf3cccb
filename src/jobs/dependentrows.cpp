/*
 * Runs one statement on the main connection and tells whether it executed; opening and ending the
 * transaction is left to the caller.
 */
#include "dependentrows.h"

#include "database.h"
#include "sqlquerywithlog.h"

bool deleteDependentRows(QWidget *parent, const QString &statement)
{
    QSqlQueryWithLog query(mainDatabase);
    // True means that the statement ran, even if it matched no rows.
    const bool ok = query.exec(statement);
    errorMessage(parent, query);
    return ok;
}
