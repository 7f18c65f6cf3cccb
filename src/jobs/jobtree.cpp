#include "jobtree.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "maintransaction.h"
#include "sqlquerywithlog.h"

#include <QObject>
#include <QSqlError>
#include <QSqlQuery>

namespace JobTree {

namespace {

bool isKey(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// Runs an UPDATE that must change exactly the row it names.
bool updateRow(const QString &statement, QString *error)
{
    QSqlQueryWithLog query(mainDatabase);
    if (!query.exec(statement)) {
        *error = query.lastError().text();
        return false;
    }
    if (query.numRowsAffected() < 1) {
        *error = QObject::tr("Запись не найдена: её удалил другой пользователь.");
        return false;
    }
    return true;
}

// Codes of the rows below `parent` (at `parentDepth`), from the top down.
bool rewriteCodesBelow(const QString &parent, int parentDepth, QString *error)
{
    for (const QString &child : childrenOf(parent)) {
        const QString number = selectText(
            QStringLiteral("SELECT job_number FROM %2zv_jobs WHERE job_key = %1").arg(child, tablePrefix));
        const QString code = jobHierarchyCode(parent, number, parentDepth + 1);
        if (!updateRow(QStringLiteral("UPDATE zv_jobs SET hierarchy_code = %2 WHERE job_key = %1")
                           .arg(child, sqlValue(code)),
                       error)
            || !rewriteCodesBelow(child, parentDepth + 1, error))
            return false;
    }
    return true;
}

} // namespace

int depthOf(const QString &jobKey)
{
    if (!isKey(jobKey))
        return -1;
    const QString depth = selectText(
        QStringLiteral("SELECT case when J.hierarchy_key IS NULL then 0 else 1 end+ case when J2.hierarchy_key IS NULL "
                       "then 0 else 1 end+case when J3.hierarchy_key IS NULL then 0 else 1 end FROM %2zv_jobs J "
                       "LEFT JOIN %2zv_jobs J2 ON J.hierarchy_key = J2.job_key LEFT JOIN %2zv_jobs J3 "
                       "ON J2.hierarchy_key = J3.job_key WHERE J.job_key = %1")
            .arg(jobKey, tablePrefix));
    return depth.isEmpty() ? -1 : depth.toInt();
}

QStringList childrenOf(const QString &jobKey)
{
    QStringList keys;
    if (!isKey(jobKey))
        return keys;
    QSqlQuery query(mainDatabase);
    if (query.exec(QStringLiteral("SELECT job_key FROM %2zv_jobs WHERE hierarchy_key = %1 ORDER BY job_key")
                       .arg(jobKey, tablePrefix))) {
        while (query.next())
            keys << query.value(0).toString();
    }
    errorMessage(nullptr, query);
    return keys;
}

int heightBelow(const QString &jobKey)
{
    int height = 0;
    QStringList level = childrenOf(jobKey);
    // The tree holds no cycles the directory could make; the bound keeps a damaged one
    // from looping.
    while (!level.isEmpty() && height <= maxDepth + 1) {
        ++height;
        QStringList next;
        for (const QString &key : level)
            next << childrenOf(key);
        level = next;
    }
    return height;
}

bool isInSubtree(const QString &candidate, const QString &root)
{
    QString key = candidate;
    for (int step = 0; step <= maxDepth + 1 && isKey(key); ++step) {
        if (key == root)
            return true;
        key = selectText(QStringLiteral("SELECT hierarchy_key FROM %2zv_jobs WHERE job_key = %1").arg(key, tablePrefix));
    }
    return false;
}

QString moveRefusal(const QString &row, const QString &section)
{
    if (!isKey(row))
        return QObject::tr("Не выбрана работа или раздел, которые нужно перенести");
    if (row == section)
        return QObject::tr("В качестве раздела выбрана сама работа");
    if (isInSubtree(section, row))
        return QObject::tr("Нельзя перенести раздел в его собственный подраздел");
    const int depth = depthOf(section);
    if (depth < 0)
        return QObject::tr("Выбранный раздел не найден");
    if (depth + 1 + heightBelow(row) > maxDepth)
        return QObject::tr("Превышен уровень вложенности разделов");
    return QString();
}

bool moveUnder(QWidget *parent, const QString &row, const QString &section, QString *error)
{
    const int depth = depthOf(section);
    if (!MainTransaction::begin(parent))
        return false;
    const QString code = jobHierarchyCode(section, row, depth + 1);
    const bool written = updateRow(QStringLiteral("UPDATE zv_jobs SET (hierarchy_key, hierarchy_code) = (%2, %3) "
                                                  "WHERE job_key = %1")
                                       .arg(row, section, sqlValue(code)),
                                   error)
        && rewriteCodesBelow(row, depth + 1, error);
    if (written)
        return MainTransaction::commit(parent);
    MainTransaction::rollback(parent);
    return false;
}

} // namespace JobTree
