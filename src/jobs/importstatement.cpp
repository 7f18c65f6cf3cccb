/*
 * Runs the imports' single writes and turns their failures into words for the user. A write
 * reports failure by its return value, with the text and, if asked for, the database error;
 * stopsImport then judges from that error whether the run can go on. If it cannot, tellImportStop
 * informs the user and its words go through importStopLine into the log.
 */
#include "importstatement.h"

#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"
#include "sqlquerywithlog.h"
#include "windowmessage.h"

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

bool runImportWrite(const QString &statement, QString *errorText, QSqlError *error)
{
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        *errorText = importErrorText(query.lastError());
        if (error)
            *error = query.lastError();
        return false;
    }
    // The check depends on the statement beginning with exactly "UPDATE", in capitals and without
    // a leading space. A count of -1, which Qt gives when the number is unknown, is not taken for
    // a missing row.
    if (statement.startsWith(QLatin1String("UPDATE")) && query.numRowsAffected() == 0) {
        *errorText = QStringLiteral("Строка не найдена: её удалил другой пользователь.");
        // An empty error replaces whatever the caller's variable held from an earlier statement.
        if (error)
            *error = QSqlError();
        return false;
    }
    return true;
}

bool runCommittedImportWrite(const QString &statement, QString *errorText, QSqlError *error)
{
    QSqlError failure;
    if (!MainTransaction::beginOn(mainDatabase, &failure)) {
        *errorText = importErrorText(failure);
        if (error)
            *error = failure;
        return false;
    }
    if (!runImportWrite(statement, errorText, error)) {
        // The error text and error were already copied by runImportWrite, so the rollback cannot
        // overwrite them.
        mainDatabase.rollback();
        return false;
    }
    if (mainDatabase.commit())
        return true;
    // Read before the rollback, which may set an error of its own on the connection.
    failure = mainDatabase.lastError();
    *errorText = importErrorText(failure);
    if (error)
        *error = failure;
    mainDatabase.rollback();
    return false;
}

void showImportError(const QString &text)
{
    WindowMessage::critical(nullptr, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
}

bool stopsImport(const QSqlError &error)
{
    if (!unwritableDatabaseText(error).isEmpty() || isLostConnection(error))
        return true;
    // A connection the driver found gone fails every later statement without an error of
    // its own.
    return !DbDialect::isSqlite() && connectionLost(mainDatabase);
}

QString tellImportStop(const QSqlError &error)
{
    const QString unwritable = unwritableDatabaseText(error);
    if (!unwritable.isEmpty()) {
        showImportError(unwritable);
        return unwritable;
    }
    // The recovery informs the user itself, so no second message is shown; whether the connection
    // is open afterwards only chooses the words for the log.
    if (recoverLostConnection(nullptr))
        return mainDatabase.isOpen() ? QObject::tr("Связь с сервером базы данных прервалась и восстановлена.")
                                     : QObject::tr("Связь с сервером базы данных прервалась, сервер не отвечает.");
    const QString text = failureText(error);
    showImportError(text);
    return text;
}

QString importStopLine(const QString &words, const QString &notWritten)
{
    // Both texts go into one arg call, so a "%2" inside the first would not be replaced by the
    // second.
    return QObject::tr("%1 Загрузка остановлена. %2 не записаны.").arg(words, notWritten);
}
