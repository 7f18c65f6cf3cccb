#pragma once
// The work plans made from an inspection sheet (zv_work_plans.sheet_key): the sheet's
// plan for its forms, and the plans that forbid deleting the sheet (also by costing its
// lines).
#include <QList>
#include <QString>

struct SheetPlan
{
    QString key;
    QString number;
    QString date; // "dd.MM.yyyy"
};

// The plans in the order the database returns them; `ok` is false when the statement fails.
QList<SheetPlan> plansOfSheet(const QString &sheetKey, bool *ok = nullptr);

// The plans that keep the sheet from being deleted: those made from it and those whose
// defect expenses cost one of its lines (a plan moved on to another sheet keeps them).
QList<SheetPlan> plansUsingSheet(const QString &sheetKey, bool *ok = nullptr);

// The plans whose defect expenses cost the sheet line (zv_work_plan_defect_exps), by date and
// number; an expense of a plan no longer there gives a plan without key, number and date.
QList<SheetPlan> plansUsingSheetLine(const QString &lineKey, bool *ok = nullptr);

// "в плане работ №1 от 04.12.2026", "в планах работ №1 от 04.12.2026, №2 от 10.12.2026", or
// "в плане работ" when none of them is known by its number.
QString plansWhereUsedText(const QList<SheetPlan> &plans);

// The refusal to delete a sheet that has these plans (one or more): "Имеется план работ,
// связанный с удаляемой ведомостью: №1 от 05.12.2026. Удалите сначала указанный документ."
QString planRefusalText(const QList<SheetPlan> &plans);
