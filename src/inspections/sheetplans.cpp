#include "sheetplans.h"

#include "appglobals.h"
#include "database.h"
#include "refbookdates.h"

#include <QSqlQuery>
#include <QStringList>

QList<SheetPlan> plansOfSheet(const QString &sheetKey, bool *ok)
{
    QList<SheetPlan> plans;
    if (ok)
        *ok = true;
    if (sheetKey.isEmpty())
        return plans;
    QSqlQuery query(mainDatabase);
    if (!query.exec(QStringLiteral("SELECT plan_key, plan_number, plan_date FROM %2zv_work_plans WHERE sheet_key = %1")
                        .arg(sqlValue(sheetKey), tablePrefix))) {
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

QString planRefusalText(const QList<SheetPlan> &plans)
{
    const bool one = plans.size() < 2;
    QStringList listed;
    for (const SheetPlan &plan : plans)
        listed << QStringLiteral("№%1 от %2").arg(plan.number, plan.date);
    return QStringLiteral("Име%1тся план%2 работ, связанны%3 с удаляемой ведомостью: ")
               .arg(one ? QStringLiteral("е") : QStringLiteral("ю"), one ? QString() : QStringLiteral("ы"),
                    one ? QStringLiteral("й") : QStringLiteral("е"))
           + listed.join(QStringLiteral(", "))
           + QStringLiteral(". Удалите сначала указанны%1 документ%2.")
                 .arg(one ? QStringLiteral("й") : QStringLiteral("е"), one ? QString() : QStringLiteral("ы"));
}
