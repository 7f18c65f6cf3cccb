#include "jobcodeupgrade.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "jobtree.h"
#include "preparedstatement.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("JobCodeUpgrade", text);
}

struct StoredRow
{
    QString key;
    QString parent;
    QString number;
    QString code;
};

// Ancestors of a row, as the directory counts them (a parent no longer stored counts, its
// own parents do not); -1 for a chain that loops or runs deeper than the directory keeps.
int depthOf(const QHash<QString, StoredRow> &rows, const StoredRow &row)
{
    int depth = 0;
    for (QString up = row.parent; !up.isEmpty();) {
        if (++depth > JobTree::maxDepth)
            return -1;
        const auto parent = rows.constFind(up);
        if (parent == rows.constEnd())
            break;
        up = parent->parent;
    }
    return depth;
}

} // namespace

bool upgradeNormTableCodes(QSqlDatabase &db, QStringList *notes, QString *error)
{
    // Nothing for the user to do: the list is in the order of the numbers again.
    Q_UNUSED(notes)
    const auto failed = [error](const QString &what, const QSqlError &reason) {
        *error = tr("Коды сортировки справочника работ не исправлены: %1 (%2).").arg(what, failureText(reason));
        return false;
    };
    QHash<QString, StoredRow> rows;
    QHash<QString, QStringList> children;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT job_key, hierarchy_key, job_number, hierarchy_code FROM %1zv_jobs")
                            .arg(tablePrefix)))
            return failed(tr("справочник работ не прочитан"), query.lastError());
        while (query.next()) {
            const StoredRow row{variantText(query.value(0)), variantText(query.value(1)), variantText(query.value(2)),
                                variantText(query.value(3))};
            rows.insert(row.key, row);
            if (!row.parent.isEmpty())
                children[row.parent] << row.key;
        }
    }
    QSqlQuery write(db);
    if (!prepareStatement(write,
                          QStringLiteral("UPDATE %1zv_jobs SET hierarchy_code = ? WHERE job_key = ?").arg(tablePrefix)))
        return failed(tr("код строки не записан"), write.lastError());
    const auto store = [&write](const QString &key, const QString &code) {
        return execPrepared(write, {code, key.toLongLong()});
    };
    for (const StoredRow &table : qAsConst(rows)) {
        if (table.code.isEmpty() || depthOf(rows, table) != 2)
            continue;
        const QStringList segments = jobHierarchySegments(table.number, 2);
        if (segments.size() < 3)
            continue;
        // The earlier rule's code ends with the first two segments; the parent's code before
        // them is kept as stored. A code that ends with all three is brought already.
        const QString former = segments.at(0) + segments.at(1);
        if (!table.code.endsWith(former) || table.code.endsWith(segments.join(QString())))
            continue;
        const QString code = table.code + segments.at(2);
        if (!store(table.key, code))
            return failed(tr("код таблицы %1 не записан").arg(table.number), write.lastError());
        for (const QString &childKey : children.value(table.key)) {
            const QString childCode = rows.value(childKey).code;
            if (!childCode.startsWith(table.code) || childCode.startsWith(code))
                continue;
            if (!store(childKey, code + childCode.mid(table.code.size())))
                return failed(tr("код работы %1 не записан").arg(rows.value(childKey).number), write.lastError());
        }
    }
    return true;
}
