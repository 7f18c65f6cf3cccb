#include "checkedwrite.h"

#include "database.h"
#include "sqlquerywithlog.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace CheckedWrite {

namespace {

bool run(QWidget *parent, const QString &statement, int *touched)
{
    QSqlQueryWithLog query(mainDatabase);
    const bool done = query.exec(statement);
    if (!done) {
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

bool execOnRow(QWidget *parent, const QString &statement, const QString &missingMessage)
{
    int touched = 0;
    if (!run(parent, statement, &touched))
        return false;
    if (touched > 0)
        return true;
    QMessageBox::warning(parent, QCoreApplication::translate("CheckedWrite", "Запись не найдена"), missingMessage,
                         QMessageBox::Ok);
    return false;
}

} // namespace CheckedWrite
