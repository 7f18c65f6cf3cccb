/*
 * Finds the work plans tied to a sheet or to one of its lines and words them for messages. The
 * three lookups differ only in their SELECT; readPlans runs it and turns the rows into SheetPlan
 * values, which the two text functions then put into a Russian phrase. An empty list means "no
 * plans" only when `ok` is true, as a failed statement gives an empty list too.
 */
#include "sheetplans.h"

#include "appglobals.h"
#include "database.h"
#include "refbookdates.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// The columns are read by position, so a statement passed here must select key, number and date in
// that order.
QList<SheetPlan> readPlans(const QString &statement, bool *ok)
{
    QList<SheetPlan> plans;
    if (ok)
        *ok = true;
    QSqlQuery query(mainDatabase);
    if (!query.exec(statement)) {
        if (ok)
            *ok = false;
        return plans;
    }
    while (query.next()) {
        SheetPlan plan;
        plan.key = variantText(query.value(0));
        plan.number = variantText(query.value(1));
        plan.date = RefBookDates::shownText(query.value(2));
        plans << plan;
    }
    return plans;
}

} // namespace

QList<SheetPlan> plansOfSheet(const QString &sheetKey, bool *ok)
{
    // A sheet without a key has no plans: this counts as success and no statement is run.
    if (sheetKey.isEmpty()) {
        if (ok)
            *ok = true;
        return {};
    }
    return readPlans(QStringLiteral("SELECT plan_key, plan_number, plan_date FROM %2zv_work_plans WHERE sheet_key = %1")
                         .arg(sqlValue(sheetKey), tablePrefix),
                     ok);
}

QList<SheetPlan> plansUsingSheet(const QString &sheetKey, bool *ok)
{
    if (sheetKey.isEmpty()) {
        if (ok)
            *ok = true;
        return {};
    }
    // The expenses are matched in a subquery rather than a join, so a plan that is both made from
    // the sheet and costs several of its lines still comes back once.
    return readPlans(QStringLiteral("SELECT plan_key, plan_number, plan_date FROM %2zv_work_plans WHERE sheet_key = %1 "
                                    "OR plan_key IN (SELECT WPDE.plan_key FROM %2zv_work_plan_defect_exps WPDE "
                                    "JOIN %2zv_inspection_sheet_lines ISL ON ISL.sheet_line_key = WPDE.sheet_line_key "
                                    "WHERE ISL.sheet_key = %1)")
                         .arg(sqlValue(sheetKey), tablePrefix),
                     ok);
}

QList<SheetPlan> plansUsingSheetLine(const QString &lineKey, bool *ok)
{
    if (lineKey.isEmpty()) {
        if (ok)
            *ok = true;
        return {};
    }
    // The LEFT JOIN keeps an expense whose plan is gone, as a row of nulls. DISTINCT folds several
    // expenses of one plan into one row, and all the null rows into one as well. ORDER BY 3, 2
    // sorts by the stored plan_date and then the number, before the date becomes text.
    return readPlans(QStringLiteral("SELECT DISTINCT WP.plan_key, WP.plan_number, WP.plan_date "
                                    "FROM %2zv_work_plan_defect_exps WPDE LEFT JOIN %2zv_work_plans WP "
                                    "ON WP.plan_key = WPDE.plan_key WHERE WPDE.sheet_line_key = %1 ORDER BY 3, 2")
                         .arg(sqlValue(lineKey), tablePrefix),
                     ok);
}

QString plansWhereUsedText(const QList<SheetPlan> &plans)
{
    QStringList listed;
    for (const SheetPlan &plan : plans) {
        // An entry without a key stands for a plan that is gone and has nothing to name. The
        // singular or plural below follows `listed`, not `plans`: two entries of which one has no
        // key give "в плане работ №1 от …".
        if (!plan.key.isEmpty())
            listed << QStringLiteral("№%1 от %2").arg(plan.number, plan.date);
    }
    if (listed.isEmpty())
        return QStringLiteral("в плане работ");
    return (listed.size() == 1 ? QStringLiteral("в плане работ ") : QStringLiteral("в планах работ "))
           + listed.join(QStringLiteral(", "));
}

QString planRefusalText(const QList<SheetPlan> &plans)
{
    // Picks the Russian endings: one plan gives "Имеется план … связанный … указанный документ",
    // two give "Имеются планы … связанные … указанные документы". An empty list would take the
    // singular with nothing after the colon, so callers pass at least one plan.
    const bool one = plans.size() < 2;
    QStringList listed;
    for (const SheetPlan &plan : plans)
        listed << QStringLiteral("№%1 от %2").arg(plan.number, plan.date);
    // Each arg() works on its own literal before the plans are appended, so a "%1" inside a plan's
    // number is not taken for a placeholder.
    return QStringLiteral("Име%1тся план%2 работ, связанны%3 с удаляемой ведомостью: ")
               .arg(one ? QStringLiteral("е") : QStringLiteral("ю"), one ? QString() : QStringLiteral("ы"),
                    one ? QStringLiteral("й") : QStringLiteral("е"))
           + listed.join(QStringLiteral(", "))
           + QStringLiteral(". Удалите сначала указанны%1 документ%2.")
                 .arg(one ? QStringLiteral("й") : QStringLiteral("е"), one ? QString() : QStringLiteral("ы"));
}
