/*
 * Derives the table and key column names of an expense kind from its lower-cased name and builds
 * from them the SQL that deletes what hangs on a plan, without running it.
 */
#include "workplanrows.h"

#include "appglobals.h"
#include "database.h"

namespace WorkPlanRows {

const QStringList &expenseKinds()
{
    static const QStringList kinds{QStringLiteral("CONST"), QStringLiteral("DEFECT"), QStringLiteral("MANAGE")};
    return kinds;
}

QString expenseTable(const QString &kind)
{
    return QStringLiteral("zv_work_plan_%1_exps").arg(kind.toLower());
}

QString lineKeyColumn(const QString &kind)
{
    return QStringLiteral("plan_%1_line_key").arg(kind.toLower());
}

QStringList childDeletions(const QString &planKey)
{
    const QString key = sqlValue(planKey);
    QStringList ofLines{QStringLiteral("Plan_key = %1").arg(key)};
    QStringList deletions;
    for (const QString &kind : expenseKinds()) {
        ofLines << QStringLiteral("%1 IN (SELECT %1 FROM %2%3 WHERE plan_key = %4)")
                       .arg(lineKeyColumn(kind), tablePrefix, expenseTable(kind), key);
        // The lines' links to work orders go with the lines.
        deletions << QStringLiteral("DELETE FROM %1ZV_Plans_Orders WHERE %2 IN (SELECT %2 FROM %1%3 WHERE plan_key = %4)")
                         .arg(tablePrefix, lineKeyColumn(kind), expenseTable(kind), key)
                  << QStringLiteral("DELETE FROM %1%2 WHERE plan_key = %3").arg(tablePrefix, expenseTable(kind), key);
    }
    const QString planLines = ofLines.join(QStringLiteral(" OR "));
    // The resources are found through the jobs, and jobs and links through the expense lines, so
    // deleting the lines first would leave the others behind. With three kinds the list holds
    // eight statements: two for the jobs and their resources, then two for each kind.
    return QStringList{QStringLiteral("DELETE FROM %1ZV_Work_Plans_Job_Lines WHERE line_key IN "
                                      "(SELECT line_key FROM %1ZV_Work_Plans_Lines WHERE %2)")
                           .arg(tablePrefix, planLines),
                       QStringLiteral("DELETE FROM %1ZV_Work_Plans_Lines WHERE %2").arg(tablePrefix, planLines)}
           + deletions;
}

} // namespace WorkPlanRows
