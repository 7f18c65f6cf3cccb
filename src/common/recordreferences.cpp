#include "recordreferences.h"

#include "appglobals.h"
#include "connectionrecovery.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace RecordReferences {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RecordReferences", text);
}

// The rows of `table` that meet `condition`, locked for the save on PostgreSQL: another
// user may change them meanwhile, but a deletion waits until this transaction ends (and
// one that came first is waited for, its rows then not found).
QString lockingSelect(const QString &table, const QString &keyColumn, const QString &condition)
{
    const QString select = QStringLiteral("SELECT %3 FROM %1%2 WHERE %4").arg(tablePrefix, table, keyColumn, condition);
    return DbDialect::isSqlite() ? select : select + QLatin1String(" FOR KEY SHARE");
}

// Why a look-up of what a save names failed, as the save's refusal: a login without the
// right to change the data (the lock is refused), a read-only file, a full disk or a busy
// database in the words every writer uses; else the check named with the failure.
QString checkFailedText(const QString &what, const QSqlError &error)
{
    const QString unwritable = unwritableDatabaseText(error);
    if (!unwritable.isEmpty())
        return unwritable;
    return tr("Запись не сохранена: не удалось проверить %1: %2").arg(what, failureText(error));
}

} // namespace

QString goneText(const ReferencedBook &book, const QString &shown, const QString &key)
{
    const QString name = shown.trimmed().isEmpty() ? tr("с кодом %1").arg(key) : QStringLiteral("«%1»").arg(shown.trimmed());
    return tr("Запись не сохранена: другой пользователь удалил %1 %2. Обновите список и выберите другое значение.")
        .arg(tr(book.word), name);
}

QString refusal(const QList<RecordReference> &references)
{
    for (const RecordReference &reference : references) {
        if (!reference.book || reference.key.isEmpty())
            continue;
        QSqlQuery query(mainDatabase);
        const QString condition = QStringLiteral("%1 = %2").arg(QLatin1String(reference.book->keyColumn),
                                                                sqlValue(reference.key));
        if (!query.exec(lockingSelect(QLatin1String(reference.book->table), QLatin1String(reference.book->keyColumn),
                                      condition))) {
            noteFailedStatement(query);
            debugSqlFailure(query.lastQuery(), query.lastError().text());
            return checkFailedText(QStringLiteral("%1 «%2»").arg(tr(reference.book->word), reference.shown.trimmed()),
                                   query.lastError());
        }
        if (!query.next() && !reference.held)
            return goneText(*reference.book, reference.shown, reference.key);
    }
    return QString();
}

bool lockExisting(const QString &table, const QString &keyColumn, const QStringList &keys, QStringList *found,
                  QSqlError *error)
{
    if (keys.isEmpty())
        return true;
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    const QString condition = QStringLiteral("%1 IN (%2)").arg(keyColumn, keys.join(QLatin1String(", ")));
    if (!query.exec(lockingSelect(table, keyColumn, condition))) {
        noteFailedStatement(query);
        if (error)
            *error = query.lastError();
        return false;
    }
    while (query.next()) {
        if (found)
            *found << variantText(query.value(0));
    }
    return true;
}

QString copiedRefusal(const StoredLink &link, const QString &condition)
{
    const ReferencedBook &book = *link.book;
    const QString column = QLatin1String(link.column);
    const QString table = QLatin1String(link.table);
    QSqlQuery query(mainDatabase);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT DISTINCT %1 FROM %2%3 WHERE %4 AND %1 IS NOT NULL ORDER BY 1")
                        .arg(column, tablePrefix, table, condition))) {
        noteFailedStatement(query);
        debugSqlFailure(query.lastQuery(), query.lastError().text());
        return checkFailedText(tr(book.word), query.lastError());
    }
    QStringList keys;
    while (query.next())
        keys << variantText(query.value(0));
    QStringList found;
    QSqlError error;
    if (!lockExisting(QLatin1String(book.table), QLatin1String(book.keyColumn), keys, &found, &error))
        return checkFailedText(tr(book.word), error);
    for (const QString &key : qAsConst(keys)) {
        if (!found.contains(key))
            return goneText(book, QString(), key);
    }
    return QString();
}

QString proposable(const ReferencedBook &book, const QString &key)
{
    if (key.isEmpty())
        return key;
    QSqlQuery query(mainDatabase);
    if (!execRead(query, QStringLiteral("SELECT %3 FROM %1%2 WHERE %3 = %4")
                             .arg(tablePrefix, QLatin1String(book.table), QLatin1String(book.keyColumn), sqlValue(key))))
        return key;
    return query.next() ? key : QString();
}

} // namespace RecordReferences
