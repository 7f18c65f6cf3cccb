#include "addressrows.h"

#include "database.h"
#include "maintransaction.h"
#include "sqlquerywithlog.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace AddressRows {

QString nextKey()
{
    return nextKeyValue(QStringLiteral("SELECT MAX(Address_Key) FROM Addresses"));
}

bool write(const char *columns, const QStringList &values, bool update, const QString &key)
{
    const QString statement =
        update ? QStringLiteral("UPDATE Addresses SET (%1) = (%2) WHERE Address_Key = %3")
                     .arg(QLatin1String(columns), values.join(QStringLiteral(", ")), key)
               : QStringLiteral("INSERT INTO Addresses (Address_Key, %1) VALUES (%2, %3)")
                     .arg(QLatin1String(columns), key, values.join(QStringLiteral(", ")));
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        errorMessage(nullptr, query);
        return false;
    }
    if (update && query.numRowsAffected() == 0) {
        // Another user removed the row meanwhile: nothing was stored.
        reportStatementFailure(
            nullptr, statement,
            QSqlError(QString(),
                      QCoreApplication::translate("AddressRows",
                                                  "Адрес не сохранён: его строку удалил другой пользователь."),
                      QSqlError::StatementError));
        return false;
    }
    return true;
}

bool read(QSqlQuery &query, const char *columns, const QString &key)
{
    if (!query.exec(QStringLiteral("SELECT %1 FROM Addresses WHERE Address_Key = %2")
                        .arg(QLatin1String(columns), key))) {
        errorMessage(nullptr, query);
        return false;
    }
    return query.next();
}

} // namespace AddressRows
