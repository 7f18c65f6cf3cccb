#include "smetarepricing.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "smetaamounts.h"
#include "smetalinecosts.h"
#include "sqlquerywithlog.h"

#include <QSqlQuery>
#include <QVector>

namespace SmetaRepricing {

namespace {

// A stored line with what its repricing needs.
struct StoredLine
{
    QString key;
    QString volume;
    QString overheadShare;
    QString profitShare;
    SmetaLineCosts::UnitCosts costs;
    SmetaLineCosts::DirectoryCosts job;
};

QString literal(const QString &number)
{
    bool ok = false;
    const QString value = SmetaAmounts::literal(number, &ok);
    return ok ? value : QStringLiteral("NULL");
}

} // namespace

int lineCount(QWidget *parent, const QString &smetaKey)
{
    QSqlQuery query(mainDatabase);
    query.prepare(QStringLiteral("SELECT count(*) FROM %1zv_Smeta_Lines WHERE smeta_key = ?").arg(tablePrefix));
    query.addBindValue(smetaKey);
    if (!query.exec() || !query.next()) {
        ::errorMessage(parent, query);
        return -1;
    }
    return query.value(0).toInt();
}

bool repriceLines(QWidget *parent, const QString &smetaKey)
{
    const QString index = priceIndexCoefficient(QStringLiteral("smeta"), smetaKey);
    QVector<StoredLine> lines;
    {
        QSqlQuery query(mainDatabase);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral(
                          "SELECT L.smeta_line_key, L.volume, L.overhead_koef, L.profit_koef, L.direct_exp_sum, "
                          "L.wage_sum, L.mechanic_exp_sum, L.material_exp_sum, L.wage_typed, L.mechanic_exp_typed, "
                          "L.material_exp_typed, J.direct_exp_sum, J.worker_exp_sum, J.mechanism_exp_sum, "
                          "J.mechanic_exp_sum, J.material_exp_sum FROM %1zv_Smeta_Lines L JOIN %1zv_jobs J ON "
                          "J.job_key = L.job_key WHERE L.smeta_key = ? ORDER BY L.smeta_line_key")
                          .arg(tablePrefix));
        query.addBindValue(smetaKey);
        if (!query.exec()) {
            ::errorMessage(parent, query);
            return false;
        }
        while (query.next()) {
            StoredLine line;
            line.key = variantText(query.value(0));
            line.volume = variantText(query.value(1));
            line.overheadShare = variantText(query.value(2));
            line.profitShare = variantText(query.value(3));
            line.costs.direct = variantText(query.value(4));
            line.costs.wages = variantText(query.value(5));
            line.costs.machines = variantText(query.value(6));
            line.costs.materials = variantText(query.value(7));
            line.costs.wagesTyped = query.value(8).toInt() != 0;
            line.costs.machinesTyped = query.value(9).toInt() != 0;
            line.costs.materialsTyped = query.value(10).toInt() != 0;
            line.job = {variantText(query.value(11)), variantText(query.value(12)), variantText(query.value(13)),
                        variantText(query.value(14)), variantText(query.value(15))};
            lines << line;
        }
    }
    QSqlQueryWithLog update(mainDatabase);
    for (const StoredLine &line : qAsConst(lines)) {
        const SmetaLineCosts::UnitCosts costs = SmetaLineCosts::atIndex(line.job, index, line.costs);
        const SmetaLineCosts::Sums sums = SmetaLineCosts::sums(costs, line.volume, line.overheadShare, line.profitShare);
        const QString statement =
            QStringLiteral("UPDATE zv_Smeta_Lines SET unit_sum = %1, direct_exp_sum = %2, wage_sum = %3, "
                           "mechanic_exp_sum = %4, material_exp_sum = %5, overhead_sum = %6, profit_sum = %7, "
                           "full_sum = %8 WHERE smeta_line_key = %9")
                .arg(literal(sums.unit), literal(costs.direct), literal(costs.wages), literal(costs.machines),
                     literal(costs.materials), literal(sums.overhead), literal(sums.profit), literal(sums.full),
                     sqlValue(line.key));
        if (!update.exec(statement)) {
            ::errorMessage(parent, update);
            return false;
        }
    }
    return true;
}

} // namespace SmetaRepricing
