/*
 * Separates a statement that failed or matched nothing from a successful write, so that the caller
 * can roll back before the user is warned.
 */
#include "recordwrites.h"

#include "sqlquerywithlog.h"

#include <QMessageBox>

namespace RecordWrites {

bool exec(QSqlQueryWithLog &query, const QString &statement, bool mustTouchRow)
{
    if (!query.exec(statement))
        return false;
    // A count of -1 (unknown to the driver) also fails here.
    return !mustTouchRow || query.numRowsAffected() > 0;
}

void reportMissingRow(QWidget *parent)
{
    QMessageBox::warning(parent, QObject::tr("Внимание!"),
                         QObject::tr("Запись не сохранена: её удалил другой пользователь. Обновите список."),
                         QMessageBox::Ok);
}

} // namespace RecordWrites
