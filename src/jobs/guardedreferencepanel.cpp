/*
 * Runs statements on mainDatabase and turns an UPDATE or DELETE that reached no row into a
 * failure. Both overrides go through execTouching, whose false result tells their caller that
 * nothing was stored.
 */
#include "guardedreferencepanel.h"

#include "database.h"
#include "sqlquerywithlog.h"

#include <QMessageBox>

GuardedReferencePanel::GuardedReferencePanel(QWidget *parent, int flags, const QString &initialCode)
    : QReferencePanel(parent, flags, initialCode)
{
}

bool GuardedReferencePanel::execStatement(const QString &statement)
{
    QSqlQueryWithLog query(mainDatabase);
    const bool ok = query.exec(statement);
    errorMessage(query, 1);
    return ok;
}

bool GuardedReferencePanel::execTouching(const QString &statement)
{
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        errorMessage(query, 1);
        return false;
    }
    // A driver that cannot count rows gives -1, which is taken as an untouched row too.
    if (query.numRowsAffected() > 0)
        return true;
    QMessageBox::critical(this, tr("Ошибка"),
                          tr("Запись не найдена: её удалил другой пользователь. Ничего не изменено."));
    return false;
}

bool GuardedReferencePanel::writeRecord()
{
    // Only an update in mode 1 must touch a row.
    if (mode != 1 || !needUpdate())
        return QReferencePanel::writeRecord();
    return execTouching(updateQuery());
}

bool GuardedReferencePanel::deleteRecord()
{
    return execTouching(deleteQuery());
}
