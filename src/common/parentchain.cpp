/*
 * Decides before a save whether a record may be placed under the chosen parent in a tree kept in
 * one table. refusal settles what the keys alone can tell, then climbs from the chosen parent, one
 * query a step, until it meets the record, the top, a row that is gone or a key already passed. An
 * empty text lets the save go on; another text is the message to show.
 */
#include "parentchain.h"

#include "appglobals.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace ParentChain {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ParentChain", text);
}

} // namespace

QString refusal(const Tree &tree, const QString &record, const QString &parent, const QString &field,
                const QString &shownParent)
{
    if (record.isEmpty() || parent.isEmpty())
        return QString();
    const QString shown = shownParent.trimmed().isEmpty() ? parent : shownParent.trimmed();
    if (parent == record)
        return tr("Запись не сохранена: в поле «%1» выбрана сама эта запись, «%2»: запись не может входить в саму "
                  "себя. Выберите в поле «%1» другое значение или оставьте его пустым.")
            .arg(field, shown);
    // The text "%1" put in place of %5 leaves one open place, which the loop fills with the key of
    // each step. SQLite has no FOR SHARE, so the clause is left out there.
    const QString statement = QStringLiteral("SELECT %3 FROM %1%2 WHERE %4 = %5%6")
                                  .arg(tablePrefix, QLatin1String(tree.table), QLatin1String(tree.parentColumn),
                                       QLatin1String(tree.keyColumn), QStringLiteral("%1"),
                                       DbDialect::isSqlite() ? QString() : QStringLiteral(" FOR SHARE"));
    // Up from the parent chosen to the top of the tree; a circle stored earlier ends the walk.
    QSet<QString> passed;
    // With A under B and B under C, saving C with the parent A reads B, then C, which is the
    // record itself: refused.
    QString current = parent;
    while (!current.isEmpty() && !passed.contains(current)) {
        passed.insert(current);
        QSqlQuery query(mainDatabase);
        if (!query.exec(statement.arg(sqlValue(current)))) {
            noteFailedStatement(query);
            debugSqlFailure(query.lastQuery(), query.lastError().text());
            const QString unwritable = unwritableDatabaseText(query.lastError());
            if (!unwritable.isEmpty())
                return unwritable;
            return tr("Запись не сохранена: не удалось проверить значение поля «%1»: %2")
                .arg(field, failureText(query.lastError()));
        }
        // A parent that is gone is refused by the check of what the save names.
        if (!query.next())
            return QString();
        current = variantText(query.value(0));
        if (current == record)
            return tr("Запись не сохранена: «%2», выбранное в поле «%1», само входит в эту запись: запись не может "
                      "входить в свою подчинённую. Выберите в поле «%1» другое значение.")
                .arg(field, shown);
    }
    return QString();
}

} // namespace ParentChain
