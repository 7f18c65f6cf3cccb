/*
 * Writes and reads single rows of Addresses, with the caller choosing the columns. The LoadedRow
 * ties the calls together: a read fills it, the next update is guarded by it, and a successful
 * write refreshes it. Callers should therefore pass the same column list for reading and writing a
 * row.
 */
#include "addressrows.h"

#include "connectionrecovery.h"
#include "database.h"
#include "guardedwrite.h"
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

bool write(const char *columns, const QStringList &values, bool update, const QString &key, LoadedRow *loaded,
           QString *refusal)
{
    const QString table = QStringLiteral("Addresses");
    const QString keyCondition = QStringLiteral("Address_Key = %1").arg(key);
    // The split needs exactly a comma and one blank between names: "Address, House" gives two
    // columns, "Address,House" a single wrong one. In the INSERT the three texts go in by one arg
    // call, so a "%1" inside a value is not taken for a placeholder.
    const QString statement =
        update ? GuardedWrite::updateStatement(table, QString::fromLatin1(columns).split(QStringLiteral(", ")), values,
                                               keyCondition, *loaded)
               : QStringLiteral("INSERT INTO Addresses (Address_Key, %1) VALUES (%2, %3)")
                     .arg(QLatin1String(columns), key, values.join(QStringLiteral(", ")));
    QSqlQueryWithLog query(mainDatabase);
    const GuardedWrite::Result result = GuardedWrite::exec(query, statement, update ? table : QString(), keyCondition);
    if (result == GuardedWrite::Result::Failed) {
        errorMessage(nullptr, query);
        return false;
    }
    if (result != GuardedWrite::Result::Done) {
        // With `refusal` given nothing is reported here, so the caller must show the text.
        if (refusal) {
            *refusal = GuardedWrite::refusal(result, changedMeanwhileText(), deletedMeanwhileText());
            return false;
        }
        const QString text = GuardedWrite::refusal(
            result,
            QCoreApplication::translate("AddressRows", "Адрес не сохранён: его строку изменил другой пользователь."),
            QCoreApplication::translate("AddressRows", "Адрес не сохранён: его строку удалил другой пользователь."));
        reportStatementFailure(nullptr, statement, QSqlError(QString(), text, QSqlError::StatementError));
        return false;
    }
    // Reading the row back gives `loaded` the values as the database holds them. If that fails,
    // the old values are dropped as outdated, yet the result stays true because the write itself
    // succeeded.
    QSqlQuery stored(mainDatabase);
    if (!read(stored, columns, key, loaded))
        loaded->clear();
    return true;
}

// On success the query stays on the row for the caller to take values from; on false `loaded` is
// untouched.
bool read(QSqlQuery &query, const char *columns, const QString &key, LoadedRow *loaded)
{
    if (!query.exec(QStringLiteral("SELECT %1 FROM Addresses WHERE Address_Key = %2")
                        .arg(QLatin1String(columns), key))) {
        errorMessage(nullptr, query);
        return false;
    }
    if (!query.next())
        return false;
    if (loaded)
        *loaded = LoadedRow::fromQuery(query);
    return true;
}

// Unlike in read, `loaded` must not be null here; it changes only when the result is Read.
ReadResult readShown(QSqlQuery &query, const char *columns, const QString &key, LoadedRow *loaded)
{
    if (!execRead(query, QStringLiteral("SELECT %1 FROM Addresses WHERE Address_Key = %2")
                             .arg(QLatin1String(columns), key))) {
        debugSqlFailure(query.lastQuery(), query.lastError().text());
        return ReadResult::Failed;
    }
    if (!query.next())
        return ReadResult::NoRow;
    *loaded = LoadedRow::fromQuery(query);
    return ReadResult::Read;
}

} // namespace AddressRows
