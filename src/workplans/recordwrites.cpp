#include "recordwrites.h"

#include "database.h"
#include "qabstractbasepanel.h"
#include "sqlquerywithlog.h"

#include <QMessageBox>

namespace RecordWrites {

bool exec(QSqlQueryWithLog &query, const QString &statement, bool mustTouchRow)
{
    if (!query.exec(statement))
        return false;
    return !mustTouchRow || query.numRowsAffected() > 0;
}

void reportMissingRow(QWidget *parent)
{
    QMessageBox::critical(parent, QObject::tr("Ошибка"),
                          QObject::tr("Строка не найдена в базе данных: её удалил или изменил другой "
                                      "пользователь. Изменения не сохранены."),
                          QMessageBox::Ok);
}

bool writeRecord(QAbstractBasePanel *panel)
{
    QSqlQueryWithLog query(mainDatabase);
    bool result = false;
    if (panel->needUpdate()) {
        result = query.exec(panel->updateQuery());
        if (result && query.numRowsAffected() <= 0) {
            reportMissingRow(panel);
            return false;
        }
    } else {
        panel->beforeInsert();
        result = query.exec(panel->insertQuery());
    }
    panel->errorMessage(query, 1);
    return result;
}

bool deleteRecord(QAbstractBasePanel *panel, const std::function<bool(QSqlQueryWithLog &)> &before)
{
    QSqlQueryWithLog query(mainDatabase);
    if (before && !before(query)) {
        panel->errorMessage(query, 3);
        return false;
    }
    const bool result = query.exec(panel->deleteQuery());
    if (result && query.numRowsAffected() <= 0) {
        reportMissingRow(panel);
        return false;
    }
    panel->errorMessage(query, 3);
    return result;
}

} // namespace RecordWrites
