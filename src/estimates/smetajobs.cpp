/*
 * Loads jobs with their shares and unit costs into a hash, and builds the SQL conditions that
 * select them. A condition goes into read() right after WHERE, so the builders rely on the alias
 * ZJ that read() gives zv_jobs. Nothing is bound: values stand in the text as literals.
 */
#include "smetajobs.h"

#include "appglobals.h"
#include "database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace SmetaJobs {

// Entries already in `jobs` stay unless a row brings the same key. A condition that matches no job
// still returns true.
bool read(const QSqlDatabase &db, const QString &condition, QHash<QString, Job> *jobs, QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The default shares are joined to every job: a job without a coefficient of its own
    // takes them.
    if (!query.exec(QStringLiteral(
                        "SELECT ZJ.job_key, ZJ.job_number, ZJ.measure_key, koef1.koef_value, koef2.koef_value, "
                        "D1.internal_list_char_code, D2.internal_list_char_code, ZJ.direct_exp_sum, "
                        "ZJ.worker_exp_sum, ZJ.mechanism_exp_sum, ZJ.mechanic_exp_sum, ZJ.material_exp_sum "
                        "FROM %1zv_jobs ZJ "
                        "LEFT JOIN %1zv_koeff koef1 ON koef1.koef_key = ZJ.koeff_overhead "
                        "LEFT JOIN %1zv_koeff koef2 ON koef2.koef_key = ZJ.koeff_profit "
                        "LEFT JOIN %1internal_lists D1 ON D1.internal_list_key = 20051 "
                        "LEFT JOIN %1internal_lists D2 ON D2.internal_list_key = 20101 WHERE %2")
                        .arg(tablePrefix, condition))) {
        *error = query.lastError();
        return false;
    }
    while (query.next()) {
        Job job;
        job.key = variantText(query.value(0));
        job.number = variantText(query.value(1));
        job.measureKey = variantText(query.value(2));
        // The choice tests for SQL NULL, not for zero: a job whose own coefficient is 0 keeps 0,
        // and column 5 steps in only when the join found no value.
        job.overheadShare = variantText(query.value(query.value(3).isNull() ? 5 : 3));
        job.profitShare = variantText(query.value(query.value(4).isNull() ? 6 : 4));
        // The braces fill DirectoryCosts by position, so columns 7 to 11 must keep the order of
        // its fields.
        job.costs = {variantText(query.value(7)), variantText(query.value(8)), variantText(query.value(9)),
                     variantText(query.value(10)), variantText(query.value(11))};
        jobs->insert(job.key, job);
    }
    return true;
}

QString ofEstimateLines(const QString &smetaKey)
{
    return QStringLiteral("ZJ.job_key IN (SELECT job_key FROM %1zv_Smeta_Lines WHERE smeta_key = %2)")
        .arg(tablePrefix, sqlValue(smetaKey));
}

QString ofAllEstimateLines()
{
    return QStringLiteral("ZJ.job_key IN (SELECT job_key FROM %1zv_Smeta_Lines)").arg(tablePrefix);
}

} // namespace SmetaJobs
