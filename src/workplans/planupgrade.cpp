/*
 * Brings the jobs of stored work plans to figures that follow recorded rules, and tells the user
 * in notes what was kept or changed. One pass decides, for jobs without typed marks, whether each
 * cost was typed or follows a directory unit cost at one of the house's price indexes, recomputes
 * the jobs, then has PlanTariffs bring each plan's lines and tariff along. The other pass rechecks
 * jobs that have marks and turns wrongly figured costs into typed ones. Both share the unit costs
 * of the directory, a cache of indexes by plan and the captions for notes. Neither opens a
 * transaction, so after false the caller has to undo the updates already run.
 */
#include "planupgrade.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "columnfigures.h"
#include "database.h"
#include "decimaltext.h"
#include "jobunitcosts.h"
#include "planlinefigures.h"
#include "plantariffs.h"
#include "schemaupgradetexts.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"
#include "storedplanlines.h"
#include "upgradedfigures.h"
#include "upgradeprogress.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The texts are looked up under this fixed context, since the functions here belong to no QObject
// class.
QString tr(const char *text)
{
    return QCoreApplication::translate("PlanUpgrade", text);
}

// The marks are text because they serve twice: they are compared with the marks read from the jobs
// and put unquoted into the UPDATE as numbers.
const QString typedMark = QStringLiteral("1");
const QString figuredMark = QStringLiteral("0");

// The unit costs of a job of the directory (before the price index).
struct JobUnits
{
    QString machines, materials;
};

// How a figure of a job stored by an earlier release is to be kept.
struct Decision
{
    QString typed;  // "1" kept as typed, "0" figured
    QString unit;   // the unit cost it follows
};

// Both marks are needed: a job with just one of them is judged anew like a job with none, and both
// marks are then written.
bool fromRecordedJob(const StoredPlanLines::Line &line)
{
    return !line.machinesTyped.isEmpty() && !line.materialsTyped.isEmpty();
}

// An empty figure is not zero here; decide treats a missing sum and a sum of 0 differently.
bool isZero(const QString &figure)
{
    return !figure.isEmpty() && compareNumbers(figure, QStringLiteral("="), QStringLiteral("0"));
}

// A stored cost for the volume of a job stored by an earlier release that had no resources
// of its kind (UpgradedFigures): it follows the volume at the directory's unit cost of the
// first of the plan's house's indexes (the plan's own first) at which that unit cost gives
// it; else it was typed. A zero where the directory has no such cost is none.
Decision decide(const QString &stored, const QString &volume, const QString &directoryUnit, const QStringList &indexes)
{
    const QString ownUnit = PlanLineFigures::unitCostAtIndex(directoryUnit, indexes.value(0));
    // A missing sum where the directory has a unit cost is kept as typed, else the recalculation
    // would fill it in. Without a unit cost there is nothing to fill in, and the job counts as
    // figured.
    if (stored.isEmpty())
        return {ownUnit.isEmpty() ? figuredMark : typedMark, ownUnit};
    // Settled before the indexes are tried, because with no unit cost no index could match and a
    // plain 0 would be marked as typed. The unit becomes 0, so the job goes on costing 0.
    if (isZero(stored) && (ownUnit.isEmpty() || isZero(ownUnit)))
        return {figuredMark, ownUnit.isEmpty() ? QStringLiteral("0") : ownUnit};
    const UpgradedFigures::Verdict verdict = UpgradedFigures::judge(indexes, [&](const QString &index) {
        const QString unit = PlanLineFigures::unitCostAtIndex(directoryUnit, index);
        // An index at which the directory gives no unit cost cannot explain the stored figure, so
        // it does not match.
        return !unit.isEmpty()
               && compareNumbers(PlanLineFigures::costForVolume({QString(), false, QString(), unit}, volume), "=",
                                 stored);
    });
    if (verdict.typed)
        return {typedMark, ownUnit};
    // The job goes on following the unit cost at the index that matched, which may be an older one
    // than the plan's own; its cost therefore does not jump to the plan's index.
    return {figuredMark, PlanLineFigures::unitCostAtIndex(directoryUnit, verdict.index)};
}

// Reads in one statement the unit costs of the directory jobs that occur in plans, so the loops
// over plan jobs need no query for each of them.
bool readJobUnits(const QSqlDatabase &db, QHash<QString, JobUnits> *units, QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT job_key, mechanism_exp_sum, mechanic_exp_sum, material_exp_sum "
                                   "FROM %1zv_jobs WHERE job_key IN (SELECT job_key FROM %1ZV_Work_Plans_Lines)")
                        .arg(tablePrefix))) {
        *error = query.lastError();
        return false;
    }
    while (query.next()) {
        JobUnits job;
        // Two columns of the directory, the machines' and the mechanics' costs, are brought
        // together into the one unit cost that is compared with a job's machine cost.
        job.machines = JobUnitCosts::machineOperation(numberColumnText(query.value(1)),
                                                      numberColumnText(query.value(2)));
        job.materials = numberColumnText(query.value(3));
        units->insert(variantText(query.value(0)), job);
    }
    return true;
}

// The price indexes each plan's figures are judged at: the plan's own index (at its date)
// first, then every other its house has had.
class PlanIndexes
{
public:
    explicit PlanIndexes(const QSqlDatabase &db)
        : m_db(db)
        , m_houses(db)
    {
    }

    // Gives the plan's own index as the first entry; callers rely on that when they take value(0)
    // for notes and for unit costs. On false `indexes` is not to be used and `error` holds the
    // reason.
    bool of(const QString &planKey, QStringList *indexes, QSqlError *error)
    {
        // Many jobs share a plan, so the two queries and the search of the house's indexes run
        // once for each plan.
        if (m_read.contains(planKey)) {
            *indexes = m_read.value(planKey);
            return true;
        }
        QString own;
        if (!priceIndexCoefficient(m_db, QStringLiteral("plan"), planKey, &own, error))
            return false;
        QSqlQuery house(m_db);
        if (!house.exec(QStringLiteral("SELECT house_code FROM %1zv_work_plans WHERE plan_key = %2")
                            .arg(tablePrefix, planKey))) {
            *error = house.lastError();
            return false;
        }
        const QString houseCode = house.next() ? variantText(house.value(0)) : QString();
        if (!m_houses.of(houseCode, own, indexes, error))
            return false;
        // Stored only after every step succeeded, so a failed reading is not remembered as a plan
        // without indexes.
        m_read.insert(planKey, *indexes);
        return true;
    }

private:
    QSqlDatabase m_db;
    UpgradedFigures::HouseIndexes m_houses;
    QHash<QString, QStringList> m_read;
};

// "План работ № 1 от 15.03.2026", for the notes.
QString planCaption(const QVariant &number, const QVariant &date)
{
    return tr("План работ № %1 от %2")
        .arg(variantText(number).trimmed(), date.toDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// "План работ № 1 от 15.03.2026, постоянные затраты «Текущий ремонт», работа 62-01-001-01
// «Окраска стен»", for the notes.
QString jobCaption(const QSqlDatabase &db, const QString &lineKey)
{
    QSqlQuery query(db);
    // The joins are LEFT joins so that a job with a missing directory entry still gets a caption.
    // The columns are read by position below, so a change to the SELECT list must be matched in
    // the text() calls.
    const QString statement = QStringLiteral(
        "SELECT P.plan_number, P.plan_date, J.job_number, J.job_name_full, PL.plan_const_line_key, "
        "PL.plan_defect_line_key, EC.expenditure_name, EM.expenditure_name, C.construction_name, D.defect_name "
        "FROM %1ZV_Work_Plans_Lines PL "
        "LEFT JOIN %1zv_work_plans P ON P.plan_key = PL.Plan_key "
        "LEFT JOIN %1zv_jobs J ON J.job_key = PL.job_key "
        "LEFT JOIN %1zv_work_plan_const_exps CE ON CE.plan_const_line_key = PL.plan_const_line_key "
        "LEFT JOIN %1expenditures EC ON EC.expenditure_code = CE.expenditure_code "
        "LEFT JOIN %1zv_work_plan_manage_exps ME ON ME.plan_manage_line_key = PL.plan_manage_line_key "
        "LEFT JOIN %1expenditures EM ON EM.expenditure_code = ME.expenditure_code "
        "LEFT JOIN %1zv_work_plan_defect_exps DE ON DE.plan_defect_line_key = PL.plan_defect_line_key "
        "LEFT JOIN %1zv_inspection_sheet_lines ISL ON ISL.sheet_line_key = DE.sheet_line_key "
        "LEFT JOIN %1zv_defects D ON D.defect_key = ISL.defect_key "
        "LEFT JOIN %1zv_house_constructions ZC ON ZC.house_construction_key = ISL.house_construction_key "
        "LEFT JOIN %1zv_constructions C ON C.construction_key = ZC.construction_key "
        "WHERE PL.line_key = %2").arg(tablePrefix, lineKey);
    if (!query.exec(statement) || !query.next())
        return tr("Работа плана (строка %1)").arg(lineKey);
    const auto text = [&query](int column) { return variantText(query.value(column)).trimmed(); };
    QString expense;
    // The line key that is filled in tells the kind: columns 4 and 5 are the constant and defect
    // keys, and a job with neither is taken for a management one.
    if (!text(4).isEmpty())
        expense = tr("постоянные затраты «%1»").arg(text(6));
    else if (!text(5).isEmpty())
        expense = tr("затраты по дефектам «%1: %2»").arg(text(8), text(9));
    else
        expense = tr("затраты на управление «%1»").arg(text(7));
    const QString job = text(2).isEmpty() ? tr("работа «%1»").arg(text(3)) : tr("работа %1 «%2»").arg(text(2), text(3));
    return tr("%1, %2, %3").arg(planCaption(query.value(0), query.value(1)), expense, job);
}

// "План работ № 1 от 04.12.2026, затраты по дефектам «Кровля: Протечки»", for the notes.
QString expenseCaption(const QSqlDatabase &db, const QString &kind, const QString &key)
{
    QString statement;
    if (kind == QLatin1String("defect"))
        statement = QStringLiteral(
            "SELECT P.plan_number, P.plan_date, C.construction_name, D.defect_name FROM %1zv_work_plan_defect_exps E "
            "JOIN %1zv_work_plans P ON P.plan_key = E.plan_key "
            "LEFT JOIN %1zv_inspection_sheet_lines ISL ON ISL.sheet_line_key = E.sheet_line_key "
            "LEFT JOIN %1zv_defects D ON D.defect_key = ISL.defect_key "
            "LEFT JOIN %1zv_house_constructions ZC ON ZC.house_construction_key = ISL.house_construction_key "
            "LEFT JOIN %1zv_constructions C ON C.construction_key = ZC.construction_key "
            "WHERE E.plan_defect_line_key = %2").arg(tablePrefix, key);
    else
        statement = QStringLiteral("SELECT P.plan_number, P.plan_date, X.expenditure_name FROM %1zv_work_plan_%3_exps E "
                                   "JOIN %1zv_work_plans P ON P.plan_key = E.plan_key "
                                   "LEFT JOIN %1expenditures X ON X.expenditure_code = E.expenditure_code "
                                   "WHERE E.plan_%3_line_key = %2").arg(tablePrefix, key, kind);
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        return tr("Строка затрат плана работ (%1)").arg(key);
    const auto text = [&query](int column) { return variantText(query.value(column)).trimmed(); };
    QString expense;
    if (kind == QLatin1String("defect"))
        expense = tr("затраты по дефектам «%1: %2»").arg(text(2), text(3));
    else if (kind == QLatin1String("const"))
        expense = tr("постоянные затраты «%1»").arg(text(2));
    else
        expense = tr("затраты на управление «%1»").arg(text(2));
    return tr("%1, %2").arg(planCaption(query.value(0), query.value(1)), expense);
}

// Reads the number and date by key and leaves the wording to the overload above; a plan that
// cannot be read is named by its key.
QString planCaption(const QSqlDatabase &db, const QString &planKey)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT plan_number, plan_date FROM %1zv_work_plans WHERE plan_key = %2")
                        .arg(tablePrefix, planKey))
        || !query.next())
        return tr("План работ (%1)").arg(planKey);
    return planCaption(query.value(0), query.value(1));
}

// Money of a job as the notes show it: kopecks, four places where it has them.
QString jobMoney(const QString &figure)
{
    return shownFigure(figure, 2, 4, true);
}

// A figure kept as stored, with what the norms give for the volume ("" when the directory
// has no such cost): "«Эксплуатация машин» 246,9134 руб. (по нормам — 395,86 руб.)".
QString keptText(const QString &field, const QString &figure, const QString &byNorms)
{
    const QString kept = figure.isEmpty() ? tr("«%1» без суммы").arg(field)
                                          : tr("«%1» %2 руб.").arg(field, jobMoney(figure));
    return byNorms.isEmpty() ? tr("%1 (в справочнике работ такой суммы у работы нет)").arg(kept)
                             : tr("%1 (по нормам — %2 руб.)").arg(kept, jobMoney(byNorms));
}

// What the norms give for the volume at a unit cost: "" without one.
QString byNorms(const QString &unit, const QString &volume)
{
    return unit.isEmpty() ? QString() : PlanLineFigures::costForVolume({QString(), false, QString(), unit}, volume);
}

// The words before the jobs whose figures were kept: what is known of them, what the
// program does with them, and where the user finds and mends them.
QString keptHeading()
{
    return tr("Суммы работ планов ниже не следуют из норм работ при их объёмах ни при одном индексе цен их домов: "
              "прежняя версия программы не записывала, что они введены пользователем. Они оставлены, как записаны, "
              "отмечены как введённые и при изменении объёма не пересчитываются. Проверьте их в окне «Работы "
              "плана работ» («Операции» → «Планы работ» → вкладка «Состав» → вкладка затрат → двойной щелчок по "
              "строке затрат); сумма, стёртая в поле и сохранённая кнопкой «Ok», снова считается по нормам.");
}

// The words before the figures the upgrade changed.
QString changedHeading()
{
    return tr("Суммы планов работ ниже обновление посчитало так, как их считает эта версия программы (было → "
              "стало; затраты работы — на её объём):");
}

// A note's text ending in one full stop (a change may end in "руб.").
QString sentence(const QString &text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

// The changes of a job's figures: "«Эксплуатация машин» 1 691,364 руб. → 1 098,00 руб.;
// сумма 50 526,35 руб. → 36 358,11 руб."; empty when none changed.
QStringList jobChanges(const StoredPlanLines::Line &line, const StoredPlanLines::Figures &figures)
{
    const QString rub = tr("руб.");
    QStringList changes;
    if (!sameFigure(line.machines, figures.machines))
        changes << UpgradedFigures::change(tr("«Эксплуатация машин»"), jobMoney(line.machines),
                                           jobMoney(figures.machines), rub);
    if (!sameFigure(line.materials, figures.materials))
        changes << UpgradedFigures::change(tr("«Затраты на материалы»"), jobMoney(line.materials),
                                           jobMoney(figures.materials), rub);
    if (!sameFigure(line.sum, figures.sum))
        changes << UpgradedFigures::change(tr("сумма"), shownMoney(line.sum), shownMoney(figures.sum), rub);
    return changes;
}

// The changes of the expense lines and the tariff of a plan that bringAlong is to write.
QStringList planChanges(const QSqlDatabase &db, const QString &planKey, const PlanTariffs::Figures &figures)
{
    const QString rub = tr("руб.");
    QStringList notes;
    for (const PlanTariffs::Line &line : figures.lines) {
        QStringList changes;
        const bool defect = line.kind == QLatin1String("defect");
        // The cost of works is reported under the condition writeLine has for storing it, so the
        // notes do not tell of a change that is not made.
        if (defect && line.hasJobs && !sameFigure(line.storedWork, line.total))
            changes << UpgradedFigures::change(tr("стоимость работ"), shownMoney(line.storedWork),
                                               shownMoney(line.total), rub);
        if (!sameFigure(line.storedTotal, line.total))
            changes << UpgradedFigures::change(defect ? tr("итого затрат") : tr("сумма затрат"),
                                               shownMoney(line.storedTotal), shownMoney(line.total), rub);
        if (!sameFigure(line.storedTariff, line.tariff))
            changes << UpgradedFigures::change(tr("тариф"), shownNumber(line.storedTariff, 4, false),
                                               shownNumber(line.tariff, 4, false), QString());
        if (!changes.isEmpty())
            notes << sentence(tr("%1: %2").arg(expenseCaption(db, line.kind, line.key), changes.join(QStringLiteral("; "))));
    }
    // The plan's own tariff gets a note of its own after those of its lines, even when no line
    // changed.
    if (!sameFigure(figures.storedTariff, figures.tariff))
        notes << sentence(tr("%1: %2").arg(planCaption(db, planKey),
                                           UpgradedFigures::change(tr("тариф"), shownNumber(figures.storedTariff, 4, false),
                                                                   shownNumber(figures.tariff, 4, false), QString())));
    return notes;
}

// A statement of the step failed: a failure of a kind the whole upgrade knows (a lost
// server, a full disk, ...) in the words every step uses, any other naming the step's work.
QString failureOf(const QString &what, const QSqlError &reason)
{
    return SchemaUpgradeTexts::failure(reason, tr("пересчёт работ планов работ: %1").arg(what));
}

// Columns and values are paired by position, so the lists must be equally long and not empty. The
// values go into the statement as they are and have to be SQL literals already, such as those from
// sqlValue.
bool writeJob(const QSqlDatabase &db, const QString &lineKey, const QStringList &columns, const QStringList &values,
              QSqlError *error)
{
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i)
        assignments << columns.at(i) + QStringLiteral(" = ") + values.at(i);
    QSqlQueryWithLog write(db);
    if (write.exec(QStringLiteral("UPDATE %1ZV_Work_Plans_Lines SET %2 WHERE line_key = %3")
                       .arg(tablePrefix, assignments.join(QStringLiteral(", ")), lineKey)))
        return true;
    *error = write.lastError();
    return false;
}

} // namespace

// Works through the jobs first and the plans second, since a plan's costs are sums of the job sums
// written in the first part. A job without marks is written with both, so another run takes it as
// recorded and no longer judges its typing. False leaves the reason in `error`.
bool upgradeStoredPlanLines(QSqlDatabase &db, QStringList *notes, QString *error)
{
    const auto failed = [error](const QString &what, const QSqlError &reason) {
        *error = failureOf(what, reason);
        return false;
    };
    const QString jobsWork = tr("пересчёт работ планов работ");
    UpgradeProgress::workDone(jobsWork, 0, 0);  // while the jobs are read
    QList<StoredPlanLines::Line> lines;
    QSqlError readError;
    // The condition that is true for every row selects the jobs of all plans, recorded or not.
    if (!StoredPlanLines::read(db, QStringLiteral("1 = 1"), &lines, &readError))
        return failed(tr("работы не прочитаны"), readError);
    QHash<QString, JobUnits> units;
    // The directory and the indexes are read only once a job without marks turns up; when all jobs
    // are recorded neither is needed.
    bool unitsRead = false;
    PlanIndexes indexes(db);
    QStringList plans;
    QStringList keptNotes;     // the jobs whose figures are kept as stored
    QStringList changedNotes;  // the figures changed
    qint64 done = 0;
    for (StoredPlanLines::Line &line : lines) {
        if (UpgradeProgress::isReported(done, lines.size()))
            UpgradeProgress::workDone(jobsWork, done, lines.size());
        ++done;
        // Each plan is noted once, for the second part, whether or not one of its jobs turns out
        // to need writing.
        if (!plans.contains(line.planKey))
            plans << line.planKey;
        const bool recorded = fromRecordedJob(line);
        QStringList kept;
        if (!recorded) {
            if (!unitsRead && !readJobUnits(db, &units, &readError))
                return failed(tr("справочник работ не прочитан"), readError);
            unitsRead = true;
            QStringList planIndexes;
            if (!indexes.of(line.planKey, &planIndexes, &readError))
                return failed(tr("индекс цен не прочитан"), readError);
            const QString index = planIndexes.value(0);
            // A job the directory no longer has gives empty unit costs here, and decide then works
            // with no unit cost for it.
            const JobUnits job = units.value(line.jobKey);
            // These two units at the plan's own index serve jobs whose cost comes from resources,
            // and the notes that compare a kept sum with the norms.
            const QString machinesUnit = PlanLineFigures::unitCostAtIndex(job.machines, index);
            const QString materialsUnit = PlanLineFigures::unitCostAtIndex(job.materials, index);
            // Machines were a unit cost then, made the cost of the volume since; resources of
            // the kind give it now.
            const Decision machines = line.resources.of(PlanLineFigures::machineType).isEmpty()
                                          ? decide(line.machines, line.volume, job.machines, planIndexes)
                                          : Decision{figuredMark, machinesUnit};
            // The materials of a job with resources were what all its resources cost.
            const Decision materials = line.hasResources
                                           ? Decision{figuredMark, materialsUnit}
                                           : decide(line.materials, line.volume, job.materials, planIndexes);
            // Only the marks and units are replaced. The stored costs stay in `line`, since
            // figure() works from it and jobChanges later compares them with the result.
            line.machinesTyped = machines.typed;
            line.unitMachines = machines.unit;
            line.materialsTyped = materials.typed;
            line.unitMaterials = materials.unit;
            // A typed sum is shown beside what the norms give at the plan's own index, so the user
            // can judge whether it is still wanted.
            if (machines.typed == typedMark)
                kept << keptText(tr("Эксплуатация машин"), line.machines, byNorms(machinesUnit, line.volume));
            if (materials.typed == typedMark)
                kept << keptText(tr("Затраты на материалы"), line.materials, byNorms(materialsUnit, line.volume));
        }
        const StoredPlanLines::Figures figures = StoredPlanLines::figure(line);
        // The number is the digits allowed before the point and also picks the places after it: 15
        // goes with 2 for the sum, 13 with 4 for the two costs. Changing a digit count therefore
        // means looking at the test inside the loop too.
        for (const auto &figure : {qMakePair(figures.machines, 13), qMakePair(figures.materials, 13),
                                   qMakePair(figures.sum, 15)}) {
            // Checked before the job is written, so that a sum too large ends the upgrade with a
            // caption the user can find, not with a database error.
            if (!ColumnFigures::fits(figure.first, {figure.second, figure.second == 15 ? 2 : 4})) {
                *error = tr("работы планов работ не пересчитаны: %1 — сумма %2 больше, чем можно записать")
                             .arg(jobCaption(db, line.key), shownMoney(figure.first));
                return false;
            }
        }
        const QString volume = tr("объём %1").arg(shownFigure(line.volume, 0, 4, true));
        // Captions are built only for jobs with something to tell, since each one costs a query.
        if (!kept.isEmpty())
            keptNotes << tr("%1, %2: %3.").arg(jobCaption(db, line.key), volume, kept.join(QStringLiteral("; ")));
        const QStringList changes = jobChanges(line, figures);
        if (!changes.isEmpty())
            changedNotes << sentence(
                tr("%1, %2: %3").arg(jobCaption(db, line.key), volume, changes.join(QStringLiteral("; "))));
        // This note goes straight to `notes` and so stands before the two explained groups, which
        // are added at the end. It is given only for jobs that had no marks, so a recorded job
        // does not bring it up again.
        if (!recorded && line.works.isEmpty())
            notes->append(tr("%1: не указано количество работ, сумма работы 0,00 руб.").arg(jobCaption(db, line.key)));
        // A job without marks is written even when its figures are unchanged, because its marks
        // and unit costs still have to be stored.
        if (recorded && !StoredPlanLines::differ(line, figures))
            continue;
        QStringList columns = StoredPlanLines::figureColumns();
        QStringList values = StoredPlanLines::figureValues(figures);
        if (!recorded) {
            columns << QStringLiteral("machines_typed") << QStringLiteral("materials_typed")
                    << QStringLiteral("unit_machines") << QStringLiteral("unit_materials");
            // The marks are plain 0 or 1 and go in as they are; the unit costs may be empty and
            // pass through sqlValue. The order must match the columns just above.
            values << line.machinesTyped << line.materialsTyped << sqlValue(line.unitMachines)
                   << sqlValue(line.unitMaterials);
        }
        if (!writeJob(db, line.key, columns, values, &readError))
            return failed(tr("работа не записана"), readError);
    }
    UpgradeProgress::workDone(jobsWork, lines.size(), lines.size());
    // Every plan: its lines' costs and its tariff as its jobs now make them.
    QSqlQuery allPlans(db);
    if (!allPlans.exec(QStringLiteral("SELECT plan_key FROM %1zv_work_plans ORDER BY plan_key").arg(tablePrefix)))
        return failed(tr("планы работ не прочитаны"), allPlans.lastError());
    // Plans without jobs are added here, because their tariffs also depend on the area and on the
    // totals stored for their lines.
    while (allPlans.next()) {
        const QString key = variantText(allPlans.value(0));
        if (!plans.contains(key))
            plans << key;
    }
    // Ends the reading before the same connection is used for the locks and updates of the plans.
    allPlans.finish();
    QString failure;
    // From here to the end of the function PlanTariffs works on the database being upgraded and
    // puts failure texts into `failure`. That string is declared first, so it is still there when
    // this object is destroyed.
    const PlanTariffs::OnConnection onUpgraded(db, &failure);
    const QString tariffsWork = tr("пересчёт тарифов планов работ");
    done = 0;
    for (const QString &plan : qAsConst(plans)) {
        if (UpgradeProgress::isReported(done, plans.size()))
            UpgradeProgress::workDone(tariffsWork, done, plans.size());
        ++done;
        bool figuringFailed = false;
        // Taken before bringAlong so that it holds both the old stored figures and the new ones;
        // the notes are made from it after the writing has succeeded.
        const PlanTariffs::Figures before = PlanTariffs::figure(plan, &figuringFailed);
        // Both are tested because a failed reading of the house's area sets `failure` but not the
        // flag.
        if (figuringFailed || !failure.isEmpty()) {
            *error = tr("тарифы планов работ не пересчитаны: %1").arg(failure);
            return false;
        }
        QString refusal;
        // No window is needed as parent, since failed statements go to `failure`. A figure too
        // large for its column comes back separately in `refusal`.
        const PlanTariffs::Outcome outcome = PlanTariffs::bringAlong(nullptr, plan, &refusal);
        if (outcome == PlanTariffs::Outcome::Refused) {
            *error = tr("тарифы планов работ не пересчитаны: %1").arg(refusal);
            return false;
        }
        // Done is not enough on its own: a text in `failure` from reading the area means the
        // tariffs were figured without a known area.
        if (outcome == PlanTariffs::Outcome::Failed || !failure.isEmpty()) {
            *error = tr("тарифы планов работ не пересчитаны: %1").arg(failure);
            return false;
        }
        // A job may name a plan that is not there; then nothing was figured and there is nothing
        // to report.
        if (before.found)
            changedNotes << planChanges(db, plan, before);
    }
    UpgradeProgress::workDone(tariffsWork, plans.size(), plans.size());
    *notes << SchemaUpgradeTexts::explainedNotes(keptHeading(), keptNotes)
           << SchemaUpgradeTexts::explainedNotes(changedHeading(), changedNotes);
    return true;
}

// Changes only marks from 0 to 1 and leaves the sums as they are, so no cost or tariff of a plan
// has to be brought along afterwards.
bool upgradeRecordedPlanMarks(QSqlDatabase &db, QStringList *notes, QString *error)
{
    const auto failed = [error](const QString &what, const QSqlError &reason) {
        *error = SchemaUpgradeTexts::failure(reason, tr("отметки введённых сумм работ планов работ: %1").arg(what));
        return false;
    };
    const QString work = tr("проверка сумм работ планов работ");
    UpgradeProgress::workDone(work, 0, 0);  // while the jobs are read
    QList<StoredPlanLines::Line> lines;
    QSqlError readError;
    // The jobs that follow a unit cost of their own: those with both marks, one of them 0.
    if (!StoredPlanLines::read(db,
                               QStringLiteral("(PL.machines_typed = 0 OR PL.materials_typed = 0) AND "
                                              "PL.machines_typed IS NOT NULL AND PL.materials_typed IS NOT NULL"),
                               &lines, &readError))
        return failed(tr("работы не прочитаны"), readError);
    QHash<QString, JobUnits> units;
    // With no job to check, the directory is not read at all.
    if (!lines.isEmpty() && !readJobUnits(db, &units, &readError))
        return failed(tr("справочник работ не прочитан"), readError);
    PlanIndexes indexes(db);
    QStringList marked;
    qint64 done = 0;
    for (const StoredPlanLines::Line &line : qAsConst(lines)) {
        if (UpgradeProgress::isReported(done, lines.size()))
            UpgradeProgress::workDone(work, done, lines.size());
        ++done;
        QStringList planIndexes;
        if (!indexes.of(line.planKey, &planIndexes, &readError))
            return failed(tr("индекс цен не прочитан"), readError);
        const JobUnits job = units.value(line.jobKey);
        // A unit cost the job follows that the directory gives at no index of the house was
        // a figure typed (a unit cost with kopecks taken for one priced): the figure stays.
        const auto typed = [&planIndexes](const QString &mark, const QString &unit, const QString &directoryUnit) {
            // A cost already marked as typed needs no change, and a missing or zero unit cost says
            // nothing about typing.
            if (mark != figuredMark || unit.isEmpty() || isZero(unit))
                return false;
            return UpgradedFigures::judge(planIndexes, [&](const QString &index) {
                       return sameFigure(PlanLineFigures::unitCostAtIndex(directoryUnit, index), unit);
                   }).typed;
        };
        // Where the job has machine resources, or for materials any resources, the cost comes from
        // them and the unit cost does not show whether it was typed. The first pass draws the same
        // line.
        const bool machines = line.resources.of(PlanLineFigures::machineType).isEmpty()
                              && typed(line.machinesTyped, line.unitMachines, job.machines);
        const bool materials = !line.hasResources && typed(line.materialsTyped, line.unitMaterials, job.materials);
        // Also makes sure that writeJob below gets at least one column to set.
        if (!machines && !materials)
            continue;
        // Used for the note alone: the sum by the norms is shown at the plan's own index, though
        // the judgement tried all the indexes.
        const QString index = planIndexes.value(0);
        QStringList kept;
        QStringList columns;
        QStringList values;
        // Adds the note and the column with its value together, so the lists stay in step when one
        // or both costs are kept. The unit cost the job followed is named in the note and left in
        // the row.
        const auto keep = [&](const QString &field, const QString &figure, const QString &unit,
                              const QString &directoryUnit, const QString &column) {
            kept << tr("%1, %2 руб. за единицу")
                        .arg(keptText(field, figure,
                                      byNorms(PlanLineFigures::unitCostAtIndex(directoryUnit, index), line.volume)),
                             jobMoney(unit));
            columns << column;
            values << typedMark;
        };
        if (machines)
            keep(tr("Эксплуатация машин"), line.machines, line.unitMachines, job.machines,
                 QStringLiteral("machines_typed"));
        if (materials)
            keep(tr("Затраты на материалы"), line.materials, line.unitMaterials, job.materials,
                 QStringLiteral("materials_typed"));
        // One UPDATE sets whichever marks changed; the mark of a cost that passed the check is not
        // touched.
        if (!writeJob(db, line.key, columns, values, &readError))
            return failed(tr("работа не записана"), readError);
        // Added after the job is written, one entry for a job even when both of its sums are kept.
        marked << tr("%1, объём %2: %3.")
                      .arg(jobCaption(db, line.key), shownFigure(line.volume, 0, 4, true), kept.join(QStringLiteral("; ")));
    }
    UpgradeProgress::workDone(work, lines.size(), lines.size());
    *notes << SchemaUpgradeTexts::explainedNotes(
        tr("Суммы работ планов ниже прежние версии программы сочли посчитанными по нормам, хотя справочник "
           "работ не даёт их цену за единицу ни при одном индексе цен их домов: они введены пользователем. "
           "Теперь они отмечены как введённые: остаются, как записаны, и при изменении объёма не "
           "пересчитываются. Проверьте их в окне «Работы плана работ» («Операции» → «Планы работ» → "
           "вкладка «Состав» → вкладка затрат → двойной щелчок по строке затрат); сумма, стёртая в поле и "
           "сохранённая кнопкой «Ok», снова считается по нормам."),
        marked);
    return true;
}
