/*
 * Loads stored jobs with one query and their resource costs with a second, matches the two in
 * memory by job key, and works out each job's figures anew. read() has to come first, since it
 * gathers the resource costs that figure() turns into machines, materials and a sum. differ() then
 * tells whether that result departs from the stored texts, and figureColumns() with figureValues()
 * give a writer the matching columns and literals.
 */
#include "storedplanlines.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"

#include <QHash>
#include <QSqlQuery>

namespace StoredPlanLines {

bool read(const QSqlDatabase &db, const QString &condition, QList<Line> *lines, QSqlError *error)
{
    lines->clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT PL.line_key, PL.Plan_key, PL.job_key, PL.volume, PL.number_of_works, "
                                   "PL.temp_by, PL.price, PL.insurance, PL.other, PL.sum_by_volume, PL.cost_materials, "
                                   "PL.sum_full, PL.machines_typed, PL.materials_typed, PL.unit_machines, "
                                   "PL.unit_materials FROM %1ZV_Work_Plans_Lines PL WHERE %2 "
                                   "ORDER BY PL.Plan_key, PL.line_key")
                        .arg(tablePrefix, condition))) {
        *error = query.lastError();
        return false;
    }
    // Holds positions in the list, not pointers, because a later append may move the lines in
    // memory.
    QHash<QString, int> byKey;
    while (query.next()) {
        Line line;
        line.key = variantText(query.value(0));
        line.planKey = variantText(query.value(1));
        line.jobKey = variantText(query.value(2));
        // The order here must follow the SELECT from column 3 on: a column added in one place
        // alone would shift every figure after it.
        QString *const numbers[] = {&line.volume, &line.works, &line.time, &line.pay, &line.insurance, &line.other,
                                    &line.machines, &line.materials, &line.sum, &line.machinesTyped,
                                    &line.materialsTyped, &line.unitMachines, &line.unitMaterials};
        int column = 3;
        for (QString *number : numbers)
            *number = numberColumnText(query.value(column++));
        byKey.insert(line.key, lines->size());
        lines->append(line);
    }
    // The resources the job's form lists (those that name an element, also one gone from
    // the directory), their costs by the element's type.
    QSqlQuery resources(db);
    resources.setForwardOnly(true);
    // The condition is used again inside the subquery, so it may name no table but PL.
    if (!resources.exec(QStringLiteral("SELECT JL.line_key, JTE.element_type, JL.sum_plan, "
                                       "CASE WHEN JTE.element_key IS NULL THEN 1 ELSE 0 END "
                                       "FROM %1ZV_Work_Plans_Job_Lines JL "
                                       "LEFT JOIN %1zv_job_ticket_elements JTE ON JTE.element_key = JL.element_key "
                                       "WHERE JL.element_key IS NOT NULL AND JL.line_key IN "
                                       "(SELECT PL.line_key FROM %1ZV_Work_Plans_Lines PL WHERE %2)")
                            .arg(tablePrefix, condition))) {
        *error = resources.lastError();
        return false;
    }
    while (resources.next()) {
        const auto found = byKey.constFind(variantText(resources.value(0)));
        // A resource whose job the first query did not return has no line to add to and is passed
        // over.
        if (found == byKey.cend())
            continue;
        Line &line = (*lines)[*found];
        const QString cost = numberColumnText(resources.value(2));
        // Without its element the resource has no type, so its cost goes into one separate total,
        // and hasResources stays false for a job that has no other resources.
        if (resources.value(3).toInt() == 1) {
            line.goneCost = addNumbers(line.goneCost, cost);
        } else {
            line.hasResources = true;
            line.resources.add(variantText(resources.value(1)), cost);
        }
    }
    // Needs a pass of its own: the kind is judged from the complete resource totals, known only
    // once every resource row is read.
    for (Line &line : *lines)
        line.goneKind = PlanLineFigures::goneKind(line.resources, line.goneCost, line.machines, line.materials);
    return true;
}

Figures figure(const Line &line)
{
    using namespace PlanLineFigures;
    // A copy, so that the cost of gone elements is added for this calculation only and repeated
    // calls do not count it twice.
    ResourceCosts resources = line.resources;
    if (!line.goneKind.isEmpty() && !line.goneCost.isEmpty())
        resources.add(line.goneKind, line.goneCost);
    const auto cost = [&line, &resources](const QString &type, const QString &typed, const QString &stored,
                                          const QString &unit) {
        Cost made;
        made.resources = resources.of(type);
        // Only "1" counts as typed; a mark not recorded ("") is treated like "0", so the stored
        // figure is not held as the user's.
        made.typed = typed == QLatin1String("1");
        made.typedFigure = stored;
        made.unit = unit;
        return costForVolume(made, line.volume);
    };
    Figures figures;
    figures.machines = cost(machineType, line.machinesTyped, line.machines, line.unitMachines);
    figures.materials = cost(materialType, line.materialsTyped, line.materials, line.unitMaterials);
    // Takes the machines and materials just worked out, not the stored ones, so both must be set
    // before this line.
    figures.sum = sum(labour(line.pay, line.insurance, line.other, line.time), figures.machines, figures.materials,
                      line.works);
    return figures;
}

bool differ(const Line &line, const Figures &figures)
{
    return !sameFigure(line.machines, figures.machines) || !sameFigure(line.materials, figures.materials)
           || !sameFigure(line.sum, figures.sum);
}

QStringList figureColumns()
{
    return {QStringLiteral("sum_by_volume"), QStringLiteral("cost_materials"), QStringLiteral("sum_full")};
}

QStringList figureValues(const Figures &figures)
{
    // Must keep the order of figureColumns(), as the two lists are paired by position.
    return {sqlValue(figures.machines), sqlValue(figures.materials), sqlValue(figures.sum)};
}

} // namespace StoredPlanLines
