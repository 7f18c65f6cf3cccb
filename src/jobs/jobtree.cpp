#include "jobtree.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "dbconnection.h"
#include "maintransaction.h"
#include "recordreferences.h"
#include "rowlocks.h"
#include "rowreferences.h"
#include "sqlquerywithlog.h"

#include <algorithm>

#include <QObject>
#include <QSet>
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
        *error = failureText(query.lastError());
        return false;
    }
    if (query.numRowsAffected() < 1) {
        *error = QObject::tr("Запись не найдена: её удалил другой пользователь.");
        return false;
    }
    return true;
}

} // namespace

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

namespace {

// The section and the sections above it, from the bottom up; the bound keeps a damaged
// tree from looping.
QStringList chainUp(const QString &section)
{
    QStringList chain;
    QString key = section;
    for (int step = 0; step <= maxDepth + 1 && isKey(key) && !chain.contains(key); ++step) {
        chain << key;
        key = selectText(QStringLiteral("SELECT hierarchy_key FROM %2zv_jobs WHERE job_key = %1").arg(key, tablePrefix));
    }
    return chain;
}

// Locks the moved row and every row the checks of the move read above the new place:
// the section and its ancestors. Two moves that could together make a cycle or a tree
// too deep then share a locked row and run one after the other. The rows are locked in
// the order of their keys, and the chain is read again once they are, until it holds no
// row that is not locked (another user may have moved a section of it meanwhile).
bool lockPlaces(const QString &row, const QString &section, QString *error)
{
    if (DbDialect::isSqlite())
        return true;  // the transaction holds the whole file
    QStringList locked;
    for (int attempt = 0; attempt <= maxDepth + 1; ++attempt) {
        QStringList wanted = chainUp(section);
        wanted << row;
        bool missing = false;
        for (const QString &key : wanted) {
            if (!locked.contains(key)) {
                locked << key;
                missing = true;
            }
        }
        if (!missing)
            return true;
        std::sort(locked.begin(), locked.end(),
                  [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
        QSqlQuery query(mainDatabase);
        if (!query.exec(QStringLiteral("SELECT job_key FROM %2zv_jobs WHERE job_key IN (%1) ORDER BY job_key FOR UPDATE")
                            .arg(locked.join(QLatin1String(", ")), tablePrefix))) {
            debugSqlFailure(query.lastQuery(), query.lastError().text());
            *error = failureText(query.lastError());
            return false;
        }
    }
    return true;
}

// The moved row still has the parent and code the window shows (and is locked).
bool stillAsShown(const QString &row, const LoadedRow &shown, QString *refusal)
{
    QSqlError failure;
    const StoredRowState state =
        lockLoadedRow(QStringLiteral("%1zv_jobs").arg(tablePrefix), QStringLiteral("job_key = %1").arg(row), shown,
                      &failure);
    // A look-up that failed refuses the move as a failed write, told in the database's words.
    *refusal = state == StoredRowState::Failed ? failedCheckText(failure, false) : refusalText(state);
    return state == StoredRowState::Unchanged;
}

// The row's new parent and its code at its new depth, made from the row's key as a move
// has always made it; then the rows below it, from their numbers.
bool writeMove(const QString &row, const QString &section, QString *error)
{
    const int depth = depthOf(section);
    const QString code = jobHierarchyCode(section, row, depth + 1);
    return updateRow(QStringLiteral("UPDATE zv_jobs SET (hierarchy_key, hierarchy_code) = (%2, %3) WHERE job_key = %1")
                         .arg(row, section, sqlValue(code)),
                     error)
        && rewriteCodesBelow(row, depth + 1, error);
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

QString jobRefusal(QWidget *parent, const QString &jobKey)
{
    return jobRefusals(parent, {jobKey}).value(jobKey);
}

QHash<QString, QString> jobRefusals(QWidget *parent, const QStringList &jobKeys)
{
    QHash<QString, QString> refusals;
    // The keys as the database writes them; a key given as another text ("07") is
    // refused under that text too.
    QSet<QString> written;
    QStringList asked;
    QSet<QString> givenAsWritten;
    QHash<QString, QStringList> otherTexts;
    for (const QString &key : jobKeys) {
        bool ok = false;
        const qlonglong number = key.toLongLong(&ok);
        if (!ok) {
            refusals.insert(key, QObject::tr("Выберите работу"));
            continue;
        }
        const QString text = QString::number(number);
        if (text != key) {
            if (!otherTexts.value(text).contains(key))
                otherTexts[text] << key;
        } else {
            givenAsWritten.insert(text);
        }
        if (!written.contains(text)) {
            written.insert(text);
            asked << text;
        }
    }
    const auto refuse = [&](const QString &key, const QString &refusal) {
        if (givenAsWritten.contains(key))
            refusals.insert(key, refusal);
        for (const QString &other : otherTexts.value(key))
            refusals.insert(other, refusal);
    };
    const QString failed = QObject::tr("Не удалось прочитать работу из справочника");
    for (int first = 0; first < asked.size(); first += keysPerStatement) {
        const QStringList part = asked.mid(first, keysPerStatement);
        const QString keys = part.join(QLatin1String(", "));
        // Inside a save's transaction the jobs found stay in the directory until it ends: a
        // deletion of one waits for the save, or the save for a deletion begun before it
        // (PostgreSQL; SQLite runs one writer at a time), and then finds it gone.
        QSqlQuery query(mainDatabase);
        query.setForwardOnly(true);
        QSqlError lockError;
        if (!RecordReferences::lockExisting(QStringLiteral("zv_jobs"), QStringLiteral("job_key"), part, nullptr,
                                            &lockError)) {
            reportStatementFailure(parent, QStringLiteral("SELECT ... FROM zv_jobs FOR KEY SHARE"), lockError);
            for (const QString &key : qAsConst(asked))
                refuse(key, failed);
            return refusals;
        }
        // How many of the keys are rows of the directory, and which of them are sections
        // (rows that other rows name as their parent): one row and the few sections.
        if (!query.exec(QStringLiteral("SELECT 1, count(*) FROM %2zv_jobs WHERE job_key IN (%1) UNION ALL "
                                       "SELECT 2, hierarchy_key FROM (SELECT DISTINCT hierarchy_key FROM %2zv_jobs "
                                       "WHERE hierarchy_key IN (%1)) S")
                            .arg(keys, tablePrefix))) {
            errorMessage(parent, query);
            for (const QString &key : qAsConst(asked))
                refuse(key, failed);
            return refusals;
        }
        int present = 0;
        while (query.next()) {
            if (query.value(0).toInt() == 1)
                present = query.value(1).toInt();
            else
                refuse(variantText(query.value(1)), QObject::tr("Выбрана группа работ. Выберите работу внутри группы"));
        }
        if (present == part.size())
            continue;
        // Some are no longer in the directory (another user deleted them): which.
        QSet<QString> found;
        if (!query.exec(QStringLiteral("SELECT job_key FROM %2zv_jobs WHERE job_key IN (%1)").arg(keys, tablePrefix))) {
            errorMessage(parent, query);
            for (const QString &key : qAsConst(asked))
                refuse(key, failed);
            return refusals;
        }
        while (query.next())
            found.insert(variantText(query.value(0)));
        for (const QString &key : part) {
            if (!found.contains(key))
                refuse(key, QObject::tr("Работы нет в справочнике: её удалил другой пользователь."));
        }
    }
    return refusals;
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

QString notASectionRefusal(const QString &parent)
{
    if (!isKey(parent))
        return QString();
    // Every use of the row but the rows below it makes it a job.
    static const RowReferences documents(ReferencedBooks::job, {&StoredLinks::jobSectionOfJob});
    QStringList why;
    const QStringList uses = documents.usesOf(parent);
    if (!uses.isEmpty())
        why << QObject::tr("её используют %1").arg(uses.join(QLatin1String(", ")));
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT J.job_name, CASE WHEN J.direct_exp_sum IS NULL AND J.worker_exp_sum IS NULL "
                                   "AND J.mechanism_exp_sum IS NULL AND J.mechanic_exp_sum IS NULL AND "
                                   "J.material_exp_sum IS NULL AND J.labor_norm IS NULL AND J.service_norm IS NULL AND "
                                   "J.mechanic_norm IS NULL AND J.worker_category IS NULL AND NOT EXISTS (SELECT 1 "
                                   "FROM %2zv_job_lines L WHERE L.job_key = J.job_key) THEN 0 ELSE 1 END "
                                   "FROM %2zv_jobs J WHERE J.job_key = %1")
                        .arg(parent, tablePrefix))) {
        debugSqlFailure(query.lastQuery(), query.lastError().text());
        return QObject::tr("Не удалось прочитать раздел из справочника: %1").arg(failureText(query.lastError()));
    }
    if (!query.next())
        return QString();
    if (query.value(1).toInt() != 0)
        why << QObject::tr("у неё есть затраты, нормы или ресурсы");
    if (why.isEmpty())
        return QString();
    return QObject::tr("Строку нельзя поместить под «%1»: это работа, а не раздел (%2). Выберите раздел.")
        .arg(variantText(query.value(0)), why.join(QLatin1String("; ")));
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
    const QString notASection = notASectionRefusal(section);
    if (!notASection.isEmpty())
        return notASection;
    if (depth + 1 + heightBelow(row) > maxDepth)
        return QObject::tr("Превышен уровень вложенности разделов");
    return QString();
}

bool moveUnder(QWidget *parent, const QString &row, const LoadedRow &shown, const QString &section,
               QString *refusal)
{
    refusal->clear();
    if (!isKey(row) || row == section) {
        *refusal = moveRefusal(row, section);
        return false;
    }
    if (!MainTransaction::begin(parent))
        return false;
    bool written = lockPlaces(row, section, refusal) && stillAsShown(row, shown, refusal);
    if (written) {
        // Read with the rows locked: what another user's move left is what is checked.
        *refusal = moveRefusal(row, section);
        written = refusal->isEmpty() && writeMove(row, section, refusal);
    }
    if (written)
        return MainTransaction::commit(parent);
    // A lost server is told by the rollback: nothing more is said of it.
    if (MainTransaction::rollback(parent))
        refusal->clear();
    return false;
}

} // namespace JobTree
