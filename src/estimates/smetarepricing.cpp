/*
 * Reprices the stored lines of an estimate after its head has changed. The lines are first read
 * into memory, then the directory's jobs they refer to; each line is priced from both and written
 * back with an UPDATE of its own, and the index used is recorded last. Everything runs on
 * mainDatabase, so it sees the head as the caller has just stored it. A failure part way returns
 * false with earlier lines already updated, so the caller has to roll back. An estimate without
 * lines gets an empty index recorded.
 */
#include "smetarepricing.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "maintransaction.h"
#include "preparedstatement.h"
#include "smetaamounts.h"
#include "smetajobs.h"
#include "smetalinecosts.h"
#include "smetapriceindex.h"
#include "sqlquerywithlog.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace SmetaRepricing {

namespace {

// A stored line with what its repricing needs.
struct StoredLine
{
    QString key;
    QString jobKey;
    QString volume;
    QString overheadShare;
    QString profitShare;
    // The costs as stored, with their typed marks; pricing needs both to tell which figures to
    // keep.
    SmetaLineCosts::UnitCosts costs;
};

// A text that does not convert to a number becomes NULL, so the UPDATE built from it stays
// well-formed and the column is emptied.
QString literal(const QString &number)
{
    bool ok = false;
    const QString value = SmetaAmounts::literal(number, &ok);
    return ok ? value : QStringLiteral("NULL");
}

} // namespace

// The order matters: repriceLines pairs these names by position with its list of values, so a
// column added or moved here must be added or moved there too.
QStringList pricedColumns()
{
    return {QStringLiteral("unit_sum"),         QStringLiteral("direct_exp_sum"), QStringLiteral("wage_sum"),
            QStringLiteral("mechanic_exp_sum"), QStringLiteral("material_exp_sum"), QStringLiteral("overhead_sum"),
            QStringLiteral("profit_sum"),       QStringLiteral("full_sum")};
}

// Zero is a proper answer for an estimate without lines, so callers must test for a negative
// result to notice a failure.
int lineCount(QWidget *parent, const QString &smetaKey)
{
    QSqlQuery query(mainDatabase);
    if (!execPrepared(query,
                      QStringLiteral("SELECT count(*) FROM %1zv_Smeta_Lines WHERE smeta_key = ?").arg(tablePrefix),
                      {smetaKey})
        || !query.next()) {
        ::errorMessage(parent, query);
        return -1;
    }
    return query.value(0).toInt();
}

bool repriceLines(QWidget *parent, const QString &smetaKey)
{
    // Read once, before the loop, so that every line is priced at the same index that is recorded
    // at the end.
    const QString index = priceIndexCoefficient(QStringLiteral("smeta"), smetaKey);
    QVector<StoredLine> lines;
    {
        // The inner scope ends this query before the updates of the same table begin.
        QSqlQuery query(mainDatabase);
        query.setForwardOnly(true);
        if (!execPrepared(query,
                          QStringLiteral("SELECT smeta_line_key, job_key, volume, overhead_koef, profit_koef, "
                                         "direct_exp_sum, wage_sum, mechanic_exp_sum, material_exp_sum, wage_typed, "
                                         "mechanic_exp_typed, material_exp_typed FROM %1zv_Smeta_Lines WHERE "
                                         "smeta_key = ? ORDER BY smeta_line_key")
                              .arg(tablePrefix),
                          {smetaKey})) {
            ::errorMessage(parent, query);
            return false;
        }
        while (query.next()) {
            StoredLine line;
            line.key = variantText(query.value(0));
            line.jobKey = variantText(query.value(1));
            line.volume = variantText(query.value(2));
            line.overheadShare = variantText(query.value(3));
            line.profitShare = variantText(query.value(4));
            line.costs.direct = variantText(query.value(5));
            line.costs.wages = variantText(query.value(6));
            line.costs.machines = variantText(query.value(7));
            line.costs.materials = variantText(query.value(8));
            // A NULL mark reads as 0, so such a cost counts as not typed.
            line.costs.wagesTyped = query.value(9).toInt() != 0;
            line.costs.machinesTyped = query.value(10).toInt() != 0;
            line.costs.materialsTyped = query.value(11).toInt() != 0;
            lines << line;
        }
    }
    // Keyed by job key, so lines that share a job use one entry.
    QHash<QString, SmetaJobs::Job> jobs;
    QSqlError jobsError;
    if (!SmetaJobs::read(mainDatabase, SmetaJobs::ofEstimateLines(smetaKey), &jobs, &jobsError)) {
        reportStatementFailure(parent, QStringLiteral("SELECT zv_jobs"), jobsError);
        return false;
    }
    const QStringList columns = pricedColumns();
    QSqlQueryWithLog update(mainDatabase);
    for (const StoredLine &line : qAsConst(lines)) {
        // A line whose job the directory no longer holds keeps its figures.
        const auto job = jobs.constFind(line.jobKey);
        // The line is passed over without an UPDATE, yet the new index is still recorded for the
        // estimate.
        if (job == jobs.constEnd())
            continue;
        const SmetaLineCosts::Line priced = SmetaLineCosts::priced(job->costs, index, line.costs, line.volume,
                                                                   line.overheadShare, line.profitShare);
        // Same order as pricedColumns(): unit cost first, full cost last.
        const QStringList values{literal(priced.sums.unit),       literal(priced.costs.direct),
                                 literal(priced.costs.wages),     literal(priced.costs.machines),
                                 literal(priced.costs.materials), literal(priced.sums.overhead),
                                 literal(priced.sums.profit),     literal(priced.sums.full)};
        QStringList assignments;
        // For i = 0 this gives "unit_sum = " followed by the unit cost's literal.
        for (int i = 0; i < columns.size(); ++i)
            assignments << columns.at(i) + QLatin1String(" = ") + values.at(i);
        const QString statement = QStringLiteral("UPDATE zv_Smeta_Lines SET %1 WHERE smeta_line_key = %2")
                                      .arg(assignments.join(QLatin1String(", ")), sqlValue(line.key));
        if (!update.exec(statement)) {
            ::errorMessage(parent, update);
            return false;
        }
    }
    // The estimate is priced at the index now, recorded with its lines.
    return SmetaPriceIndex::record(parent, smetaKey, lines.isEmpty() ? QString() : index);
}

} // namespace SmetaRepricing
