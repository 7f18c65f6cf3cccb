#include "rowreferences.h"

#include "appglobals.h"
#include "database.h"
#include "maintransaction.h"
#include "storedlinks.h"
#include "windowmessage.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// The table's name as the database knows it, "" when it has no such table. PostgreSQL
// folds unquoted names to lower case, SQLite keeps the case they were created with.
QString storedTableName(const QString &table)
{
    const QStringList tables = mainDatabase.tables();
    for (const QString &name : tables) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

bool hasColumn(const QString &storedTable, const QString &column)
{
    const QSqlRecord record = mainDatabase.record(storedTable);
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isKey(const QString &key)
{
    bool isNumber = false;
    key.toLongLong(&isNumber);
    return isNumber;
}

// "ссылается" or "ссылаются" as the uses found ask: several of them, or one that names its
// rows in the plural ("строки смет", "подчинённые элементы"), take the plural; one named
// by a noun in the singular ("журнал статусов заказов": its first word ends in a
// consonant, as no plural in the nominative does) takes the singular.
QString referVerb(const QStringList &found)
{
    static const QString vowelsAndSigns = QStringLiteral("аеёиоуыэюяйьъ");
    const QString first = found.size() == 1 ? found.first().section(QLatin1Char(' '), 0, 0).toLower() : QString();
    const bool singular = !first.isEmpty() && !vowelsAndSigns.contains(first.at(first.size() - 1));
    return singular ? QObject::tr("ссылается") : QObject::tr("ссылаются");
}

} // namespace

RowReferences::RowReferences(const ReferencedBook &book, const QList<const StoredLink *> &passedOver)
{
    for (const StoredLink *link : StoredLinks::usesOf(book)) {
        if (!passedOver.contains(link))
            uses << Use{QLatin1String(link->table), QLatin1String(link->column),
                        QCoreApplication::translate("StoredLinks", link->uses)};
    }
}

bool RowReferences::findUses(const QString &key, QStringList *found, QSqlError *error) const
{
    for (const Use &use : uses) {
        const QString stored = storedTableName(use.table);
        if (stored.isEmpty() || !hasColumn(stored, use.column) || found->contains(use.what))
            continue;
        QSqlQuery query(mainDatabase);
        if (!query.exec(QStringLiteral("SELECT 1 FROM %1%2 WHERE %3 = %4").arg(tablePrefix, use.table, use.column, key))) {
            noteFailedStatement(query);
            debugSqlFailure(query.lastQuery(), query.lastError().text());
            *error = query.lastError();
            return false;
        }
        if (query.next())
            *found << use.what;
    }
    return true;
}

QStringList RowReferences::usesOf(const QString &key) const
{
    QStringList found;
    QSqlError error;
    if (isKey(key))
        findUses(key, &found, &error);
    return found;
}

bool RowReferences::allowDeletion(QWidget *parent, const QString &key) const
{
    const QStringList found = usesOf(key);
    if (found.isEmpty())
        return true;
    WindowMessage::warning(parent, QObject::tr("Удаление невозможно"), refusalText(found));
    return false;
}

QString RowReferences::deletionRefusal(const QString &key) const
{
    if (!isKey(key))
        return QString();
    QSqlError error;
    QStringList found;
    if (!findUses(key, &found, &error))
        return QObject::tr("Запись не удалена: %1").arg(failureText(error));
    return found.isEmpty() ? QString() : refusalText(found);
}

QString RowReferences::refusalText(const QStringList &found) const
{
    return QObject::tr("Запись не удалена: на неё %1 %2.").arg(referVerb(found), found.join(QStringLiteral(", ")));
}
