/*
 * Builds and runs the SQL that the three kinds of expense line share. A kind's word is turned into
 * its key column by one function, and the deleting and copying code returns false when that column
 * is empty. Keys enter statements through keyLiteral, while numbers are handled as decimal text.
 * Deletions run on the query handed in and copies inside the caller's transaction; both stop at
 * the first failure and leave the rollback to the caller.
 */
#include "planexpenses.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "recordreferences.h"
#include "reportedqueries.h"
#include "sqlquerywithlog.h"

#include <QSqlQuery>


namespace PlanExpenses {

QString lineKeyColumn(const QString &kind)
{
    if (kind == QLatin1String("const") || kind == QLatin1String("defect") || kind == QLatin1String("manage"))
        return QStringLiteral("plan_%1_line_key").arg(kind);
    return QString();
}

// Scans for "%" in the statement only and appends values straight to the result, so inserted text
// is never scanned again. With values "50%2" and "x", "%1 %2" becomes "50%2 x".
QString fillStatement(const QString &statement, const QStringList &values)
{
    QString result;
    result.reserve(statement.size() + 16 * values.size());
    int copied = 0;  // statement text up to here is in the result
    int i = statement.indexOf(QLatin1Char('%'));
    while (i >= 0 && i + 1 < statement.size()) {
        // Takes at most two digits: "%123" reads as placeholder 12 followed by a literal 3. With
        // only three values "%12" stays whole in the text and is not taken for "%1" and a 2.
        int end = i + 1;
        while (end < statement.size() && end - i <= 2 && statement.at(end).isDigit())
            ++end;
        const int number = end > i + 1 ? statement.midRef(i + 1, end - i - 1).toInt() : 0;
        if (number >= 1 && number <= values.size()) {
            result += statement.midRef(copied, i - copied);
            result += values.at(number - 1);
            copied = end;
        }
        // Resumes behind the digits just read. In "%%1" the first "%" has no digits, so the search
        // goes on at the second, which is then filled.
        i = statement.indexOf(QLatin1Char('%'), qMax(end, i + 1));
    }
    result += statement.midRef(copied);
    return result;
}

// Up to 18 digits always fit a signed 64-bit integer, so such a key can stand unquoted. Longer,
// signed or otherwise non-digit text goes through sqlValue, as does an empty key.
QString keyLiteral(const QString &key)
{
    bool digits = !key.isEmpty() && key.size() <= 18;
    for (int i = 0; digits && i < key.size(); ++i)
        digits = key.at(i) >= QLatin1Char('0') && key.at(i) <= QLatin1Char('9');
    return digits ? key : sqlValue(key);
}

// Area 1000, 12 months and a total of 60000 give a product of 12000 and a tariff of 5. The area is
// tested first because it is part of the divisor; the months are not tested here, so callers must
// pass them above zero.
QString lineTariff(const QString &area, const QString &months, const QString &total)
{
    if (!compareNumbers(area, QStringLiteral(">"), QStringLiteral("0")))
        return QString();
    return roundNumber(divideNumbers(total, multiplyNumbers(area, months, 2)), 4);
}

// For a line with jobs "total_sum" is not typed but the months column still is; without jobs both
// are. The tariff is excluded in either case.
bool isTypedColumn(const QString &column, bool costOfJobs)
{
    if (column == QLatin1String("tariff_sum"))
        return false;
    return !costOfJobs || (column != QLatin1String("total_sum") && column != QLatin1String("work_sum"));
}

LoadedRow typedPart(const LoadedRow &loaded, bool costOfJobs)
{
    LoadedRow typed;
    for (const QString &column : loaded.columns()) {
        if (isTypedColumn(column, costOfJobs))
            typed.set(column, loaded.value(column));
    }
    return typed;
}

// An empty line key returns early, before any query. The plan key narrows the count further, so a
// job counts only when it belongs to both this plan and this line.
bool lineHasJobs(const QString &planKey, const QString &kind, const QString &lineKey)
{
    const QString column = lineKeyColumn(kind);
    if (column.isEmpty() || lineKey.isEmpty())
        return false;
    return selectValue(QStringLiteral("SELECT COUNT(*) FROM %1ZV_Work_Plans_Lines WHERE Plan_key = %2 AND %3 = %4")
                           .arg(tablePrefix, keyLiteral(planKey), column, keyLiteral(lineKey)))
               .toLongLong()
           > 0;
}

// Grouping in the subquery gives at most one row per line before the join: a line linked to orders
// 12 and 15 appears once, with 12. A line without an order keeps its row with a null order_key.
// The kind must be one lineKeyColumn knows, since the column is put into the SQL unchecked.
QString orderJoin(const QString &kind, const QString &lineAlias, const QString &alias)
{
    const QString column = lineKeyColumn(kind);
    return QStringLiteral("LEFT JOIN (SELECT %1, MIN(order_key) AS order_key FROM %2ZV_Plans_Orders "
                          "WHERE %1 IS NOT NULL GROUP BY %1) %3 ON %3.%1 = %4.%1")
        .arg(column, tablePrefix, alias, lineAlias);
}

// Resources go first because they are found through the job rows; with the jobs deleted first, the
// subquery would match nothing and the resources would be orphaned. An empty line key ends in
// false, because deleteOrderLinks refuses it.
bool deleteLineParts(QSqlQueryWithLog &query, const QString &kind, const QString &lineKey)
{
    const QString column = lineKeyColumn(kind);
    if (column.isEmpty())
        return false;
    const QString key = keyLiteral(lineKey);
    return query.exec(QStringLiteral("DELETE FROM %1ZV_Work_Plans_Job_Lines WHERE line_key IN "
                                     "(SELECT line_key FROM %1ZV_Work_Plans_Lines WHERE %2 = %3)")
                          .arg(tablePrefix, column, key))
           && query.exec(QStringLiteral("DELETE FROM %1ZV_Work_Plans_Lines WHERE %2 = %3").arg(tablePrefix, column, key))
           && deleteOrderLinks(query, kind, lineKey);
}

bool deleteOrderLinks(QSqlQueryWithLog &query, const QString &kind, const QString &lineKey)
{
    const QString column = lineKeyColumn(kind);
    if (column.isEmpty() || lineKey.isEmpty())
        return false;
    return query.exec(
        QStringLiteral("DELETE FROM %1ZV_Plans_Orders WHERE %2 = %3").arg(tablePrefix, column, keyLiteral(lineKey)));
}

// Works in three stages: check everything the copies will refer to, collect the old job keys, then
// insert each job followed by its resources. A false return can leave some copies already
// inserted, so the caller has to roll back. A line without jobs copies nothing and succeeds.
bool copyLineJobs(QWidget *parent, const QString &kind, const QString &lineKey, const QString &toLine,
                  QString *refusal)
{
    const QString column = lineKeyColumn(kind);
    if (column.isEmpty())
        return false;
    const QString ofLine = QStringLiteral("%1 = %2").arg(column, keyLiteral(lineKey));
    const QString ofLineJobs =
        QStringLiteral("line_key IN (SELECT line_key FROM %1ZV_Work_Plans_Lines WHERE %2)").arg(tablePrefix, ofLine);
    using namespace StoredLinks;
    // The whole list is built before the loop looks at its first entry, so all five checks run
    // even when the first one refuses. The first refusal in list order is the one reported.
    for (const QString &gone :
         {RecordReferences::copiedRefusal(planJobJob, ofLine),
          RecordReferences::copiedRefusal(planJobNormCoefficient, ofLine),
          RecordReferences::copiedRefusal(planJobInsuranceCoefficient, ofLine),
          RecordReferences::copiedRefusal(planJobOtherCoefficient, ofLine),
          RecordReferences::copiedRefusal(planResourceElement, ofLineJobs)}) {
        if (!gone.isEmpty()) {
            *refusal = gone;
            return false;
        }
    }
    QStringList jobs;
    if (column.isEmpty()
        || !selectKeysReported(parent,
                     QStringLiteral("SELECT line_key FROM %1ZV_Work_Plans_Lines WHERE %2 = %3 ORDER BY line_key")
                         .arg(tablePrefix, column, keyLiteral(lineKey)),
                     &jobs))
        return false;
    for (const QString &job : qAsConst(jobs)) {
        // The maximum is read again for each job, since the row inserted on the previous pass has
        // raised it; one value read before the loop would give later copies a key already in use.
        const QString newJob = nextKeyValue(QStringLiteral("SELECT MAX(line_key) FROM %1ZV_Work_Plans_Lines").arg(tablePrefix));
        // The new row names the target line in this kind's column only, and takes its plan key
        // from the old row, so the copy stays in the same plan. A column added to the jobs table
        // has to be added to both lists, in the same position, or copies will lose it.
        if (newJob.isEmpty()
            || !execReported(parent,
                        QStringLiteral(
                            "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, %1, job_key, volume, norm, norm_by, "
                            "price, insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, "
                            "temp_by, koeff_norm, koeff_insur, koeff_other, machines_typed, materials_typed, "
                            "unit_machines, unit_materials) SELECT %2, Plan_key, %3, job_key, volume, norm, norm_by, "
                            "price, insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, "
                            "temp_by, koeff_norm, koeff_insur, koeff_other, machines_typed, materials_typed, "
                            "unit_machines, unit_materials FROM %4ZV_Work_Plans_Lines WHERE line_key = %5")
                            .arg(column, keyLiteral(newJob), keyLiteral(toLine), tablePrefix, keyLiteral(job))))
            return false;
        QStringList resources;
        if (!selectKeysReported(parent,
                      QStringLiteral("SELECT Work_Plans_job_line_key FROM %1ZV_Work_Plans_Job_Lines WHERE line_key = %2 "
                                     "ORDER BY Work_Plans_job_line_key")
                          .arg(tablePrefix, keyLiteral(job)),
                      &resources))
            return false;
        for (const QString &resource : qAsConst(resources)) {
            const QString newResource = nextKeyValue(
                QStringLiteral("SELECT MAX(Work_Plans_job_line_key) FROM %1ZV_Work_Plans_Job_Lines").arg(tablePrefix));
            // The resource is attached to the new job's key, not the old one, so the job row has
            // to be inserted before its resources.
            if (newResource.isEmpty()
                || !execReported(parent,
                            QStringLiteral("INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, "
                                           "element_key, norm, norm_by, measure_key, sum_plan, price) SELECT %1, %2, "
                                           "element_key, norm, norm_by, measure_key, sum_plan, price FROM "
                                           "%3ZV_Work_Plans_Job_Lines WHERE Work_Plans_job_line_key = %4")
                                .arg(keyLiteral(newResource), keyLiteral(newJob), tablePrefix, keyLiteral(resource))))
                return false;
        }
    }
    return true;
}

bool deleteJobResources(QSqlQueryWithLog &query, const QString &jobLineKey)
{
    return query.exec(QStringLiteral("DELETE FROM %1ZV_Work_Plans_Job_Lines WHERE line_key = %2")
                          .arg(tablePrefix, keyLiteral(jobLineKey)));
}

QDate planDate(const QString &planKey)
{
    if (planKey.isEmpty())
        return QDate();
    // SQLite gives the stored "yyyy-MM-dd" text, PostgreSQL a date: both convert.
    return selectValue(QStringLiteral("SELECT plan_date FROM %1zv_work_plans WHERE plan_key = %2")
                           .arg(tablePrefix, keyLiteral(planKey)))
        .toDate();
}

} // namespace PlanExpenses
