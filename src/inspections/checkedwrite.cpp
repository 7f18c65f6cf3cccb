/*
 * Runs a single SQL statement on the main database and reports a refusal to the user at once. Both
 * writers share one helper, which hands back the number of touched rows only when a caller asks
 * for it.
 */
#include "checkedwrite.h"

#include "database.h"
#include "sqlquerywithlog.h"
#include "windowmessage.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace CheckedWrite {

namespace {

bool run(QWidget *parent, const QString &statement, int *touched)
{
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        errorMessage(parent, query);
        return false;
    }
    if (touched)
        *touched = query.numRowsAffected();
    return true;
}

} // namespace

bool exec(QWidget *parent, const QString &statement)
{
    return run(parent, statement, nullptr);
}

bool execOnRow(QWidget *parent, const QString &statement, bool *missing)
{
    int touched = 0;
    const bool done = run(parent, statement, &touched);
    // Tells the two failures apart: a refused statement leaves `missing` false, one that ran but
    // matched 0 rows sets it true.
    if (missing)
        *missing = done && touched == 0;
    return done && touched > 0;
}

void tellMissing(QWidget *parent, const QString &text)
{
    WindowMessage::warning(parent, QCoreApplication::translate("CheckedWrite", "Внимание!"), text, QMessageBox::Ok);
}

} // namespace CheckedWrite
