#include "connectionrecovery.h"

#include "database.h"
#include "dbconnection.h"

#include <QMessageBox>
#include <QObject>
#include <QSqlError>
#include <QSqlQuery>

bool connectionLost(QSqlDatabase db)
{
    if (!db.isValid() || DbDialect::isSqlite(db))
        return false;
    // The driver marks a connection closed once it has found its server gone.
    if (!db.isOpen())
        return true;
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    // A live server names the reason of every refusal (a transaction voided by an
    // earlier failure: 25P02); a connection that is gone gives none, or a connection
    // exception (class 08) or a shutdown (57P01 to 57P03).
    const QString state = probe.lastError().nativeErrorCode();
    return state.isEmpty() || state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"));
}

bool reopenConnection(QSqlDatabase db, QString *error)
{
    db.close();
    return openConfigured(db, error);
}

bool recoverLostConnection(QWidget *parent)
{
    if (!connectionLost(mainDatabase))
        return false;
    QString error;
    if (reopenConnection(mainDatabase, &error)) {
        QMessageBox::warning(parent, QObject::tr("Внимание!"),
                             QObject::tr("Связь с сервером базы данных была прервана и восстановлена. "
                                         "Действие не выполнено: повторите его."),
                             QMessageBox::Ok);
    } else {
        QMessageBox::critical(parent, QObject::tr("Ошибка"),
                              QObject::tr("Связь с сервером базы данных прервана, восстановить её не удалось. "
                                          "Действие не выполнено.\n\n%1")
                                  .arg(maskPasswords(error)),
                              QMessageBox::Ok);
    }
    return true;
}
