#include "importstatement.h"

#include "database.h"
#include "maintransaction.h"
#include "sqlquerywithlog.h"

#include <QMessageBox>
#include <QSqlError>

QString importErrorText(const QSqlError &error)
{
    const QString unwritable = unwritableDatabaseText(error);
    if (!unwritable.isEmpty())
        return unwritable;
    // Another user wrote a row of the same number or key between the import's lookup and
    // its write (the jobs directory beside the import): the document can simply be
    // imported again, and then finds that row.
    if (isDuplicateKey(error) || isWriteConflict(error))
        return QObject::tr("Строка не записана: другой пользователь в это же время записал строку с тем же номером "
                           "или ключом. Загрузите документ ещё раз.");
    return error.text();
}

bool runImportWrite(const QString &statement, QString *errorText)
{
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        *errorText = importErrorText(query.lastError());
        return false;
    }
    if (statement.startsWith(QLatin1String("UPDATE")) && query.numRowsAffected() == 0) {
        *errorText = QStringLiteral("Строка не найдена: её удалил другой пользователь.");
        return false;
    }
    return true;
}

bool runCommittedImportWrite(const QString &statement, QString *errorText)
{
    QSqlError error;
    if (!MainTransaction::beginOn(mainDatabase, &error)) {
        *errorText = importErrorText(error);
        return false;
    }
    if (!runImportWrite(statement, errorText)) {
        mainDatabase.rollback();
        return false;
    }
    if (mainDatabase.commit())
        return true;
    *errorText = importErrorText(mainDatabase.lastError());
    mainDatabase.rollback();
    return false;
}

void showImportError(const QString &text)
{
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}
