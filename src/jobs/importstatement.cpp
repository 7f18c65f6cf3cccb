#include "importstatement.h"

#include "database.h"
#include "sqlquerywithlog.h"

#include <QMessageBox>
#include <QSqlError>

bool runImportWrite(const QString &statement, QString *errorText)
{
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        *errorText = query.lastError().text();
        return false;
    }
    if (statement.startsWith(QLatin1String("UPDATE")) && query.numRowsAffected() == 0) {
        *errorText = QStringLiteral("Строка не найдена: её удалил другой пользователь.");
        return false;
    }
    return true;
}

void showImportError(const QString &text)
{
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}
