#include "planupgrade.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "decimaltext.h"
#include "jobunitcosts.h"
#include "planlinefigures.h"
#include "plantariffs.h"
#include "schemaupgradetexts.h"
#include "shownnumbers.h"
#include "sqlquerywithlog.h"
#include "storedplanlines.h"
#include "upgradeprogress.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PlanUpgrade", text);
}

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

bool fromRecordedJob(const StoredPlanLines::Line &line)
{
    return !line.machinesTyped.isEmpty() && !line.materialsTyped.isEmpty();
}

// A stored cost for the volume of a job stored by an earlier release that had no resources
// of its kind: it follows the volume when a unit cost in kopecks gives it, the directory's
// first; else it was typed.
Decision decide(const QString &stored, const QString &volume, const QString &directoryUnit)
{
    if (stored.isEmpty())
        return {directoryUnit.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"), directoryUnit};
    const auto gives = [&](const QString &unit) {
        return !unit.isEmpty()
               && compareNumbers(PlanLineFigures::costForVolume({QString(), false, QString(), unit}, volume), "=",
                                 stored);
    };
    if (gives(directoryUnit))
        return {QStringLiteral("0"), directoryUnit};
    if (compareNumbers(volume, ">", QStringLiteral("0"))) {
        const QString kopecks = roundNumber(divideNumbers(stored, volume), 2);
        if (gives(kopecks))
            return {QStringLiteral("0"), kopecks};
    }
    return {QStringLiteral("1"), directoryUnit};
}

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
        job.machines = JobUnitCosts::machineOperation(numberColumnText(query.value(1)),
                                                      numberColumnText(query.value(2)));
        job.materials = numberColumnText(query.value(3));
        units->insert(variantText(query.value(0)), job);
    }
    return true;
}

// "План работ № 1 от 15.03.2026, постоянные затраты «Текущий ремонт», работа 62-01-001-01
// «Окраска стен»", for the notes.
QString jobCaption(const QSqlDatabase &db, const QString &lineKey)
{
    QSqlQuery query(db);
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
    if (!text(4).isEmpty())
        expense = tr("постоянные затраты «%1»").arg(text(6));
    else if (!text(5).isEmpty())
        expense = tr("затраты по дефектам «%1: %2»").arg(text(8), text(9));
    else
        expense = tr("затраты на управление «%1»").arg(text(7));
    const QString job = text(2).isEmpty() ? tr("работа «%1»").arg(text(3)) : tr("работа %1 «%2»").arg(text(2), text(3));
    return tr("План работ № %1 от %2, %3, %4")
        .arg(text(0), query.value(1).toDate().toString(QStringLiteral("dd.MM.yyyy")), expense, job);
}

// A figure kept as stored, with what the norms give for the volume ("" when the directory
// has no such cost): "«Эксплуатация машин» 246,9134 руб. (по нормам — 395,86 руб.)".
QString keptText(const QString &field, const QString &figure, const QString &byNorms)
{
    const QString kept = figure.isEmpty() ? tr("«%1» без суммы").arg(field)
                                          : tr("«%1» %2 руб.").arg(field, shownFigure(figure, 2, 4, true));
    return byNorms.isEmpty() ? tr("%1 (в справочнике работ такой суммы у работы нет)").arg(kept)
                             : tr("%1 (по нормам — %2 руб.)").arg(kept, shownFigure(byNorms, 2, 4, true));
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
    return tr("Суммы работ планов ниже не следуют из норм работ при их объёмах: прежняя версия программы не "
              "записывала, введены ли они пользователем или остались от прежних цен или прежнего объёма. Они "
              "оставлены, как записаны, и при изменении объёма не пересчитываются. Проверьте их в окне «Работы "
              "плана работ» («Операции» → «Планы работ» → вкладка «Состав» → вкладка затрат → двойной щелчок по "
              "строке затрат); сумма, стёртая в поле и сохранённая кнопкой «Ok», снова считается по нормам.");
}

// A statement of the step failed: a failure of a kind the whole upgrade knows (a lost
// server, a full disk, ...) in the words every step uses, any other naming the step's work.
QString failureOf(const QString &what, const QSqlError &reason)
{
    return SchemaUpgradeTexts::failure(reason, tr("пересчёт работ планов работ: %1").arg(what));
}

} // namespace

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
    if (!StoredPlanLines::read(db, QStringLiteral("1 = 1"), &lines, &readError))
        return failed(tr("работы не прочитаны"), readError);
    QHash<QString, JobUnits> units;
    bool unitsRead = false;
    QHash<QString, QString> indexes;  // the price index of each plan
    QStringList plans;
    QStringList keptNotes;  // the jobs whose figures are kept as stored
    qint64 done = 0;
    for (StoredPlanLines::Line &line : lines) {
        if (UpgradeProgress::isReported(done, lines.size()))
            UpgradeProgress::workDone(jobsWork, done, lines.size());
        ++done;
        if (!plans.contains(line.planKey))
            plans << line.planKey;
        const bool recorded = fromRecordedJob(line);
        QStringList kept;
        if (!recorded) {
            if (!unitsRead && !readJobUnits(db, &units, &readError))
                return failed(tr("справочник работ не прочитан"), readError);
            unitsRead = true;
            if (!indexes.contains(line.planKey)) {
                QString index;
                if (!priceIndexCoefficient(db, QStringLiteral("plan"), line.planKey, &index, &readError))
                    return failed(tr("индекс цен не прочитан"), readError);
                indexes.insert(line.planKey, index);
            }
            const QString index = indexes.value(line.planKey);
            const JobUnits job = units.value(line.jobKey);
            const QString machinesUnit = PlanLineFigures::unitCostAtIndex(job.machines, index);
            const QString materialsUnit = PlanLineFigures::unitCostAtIndex(job.materials, index);
            // Machines were a unit cost then, made the cost of the volume since; resources of
            // the kind give it now.
            const Decision machines = line.resources.of(PlanLineFigures::machineType).isEmpty()
                                          ? decide(line.machines, line.volume, machinesUnit)
                                          : Decision{QStringLiteral("0"), machinesUnit};
            // The materials of a job with resources were what all its resources cost.
            const Decision materials = line.hasResources ? Decision{QStringLiteral("0"), materialsUnit}
                                                         : decide(line.materials, line.volume, materialsUnit);
            line.machinesTyped = machines.typed;
            line.unitMachines = machines.unit;
            line.materialsTyped = materials.typed;
            line.unitMaterials = materials.unit;
            if (machines.typed == QLatin1String("1"))
                kept << keptText(tr("Эксплуатация машин"), line.machines, byNorms(machinesUnit, line.volume));
            if (materials.typed == QLatin1String("1"))
                kept << keptText(tr("Затраты на материалы"), line.materials, byNorms(materialsUnit, line.volume));
        }
        const StoredPlanLines::Figures figures = StoredPlanLines::figure(line);
        for (const auto &figure : {qMakePair(figures.machines, 13), qMakePair(figures.materials, 13),
                                   qMakePair(figures.sum, 15)}) {
            if (!PlanTariffs::fits(figure.first, figure.second)) {
                *error = tr("работы планов работ не пересчитаны: %1 — сумма %2 больше, чем можно записать")
                             .arg(jobCaption(db, line.key), shownMoney(figure.first));
                return false;
            }
        }
        if (!kept.isEmpty())
            keptNotes << tr("%1, объём %2: %3.").arg(jobCaption(db, line.key), shownFigure(line.volume, 0, 4, true),
                                                      kept.join(QStringLiteral("; ")));
        if (!recorded && line.works.isEmpty())
            notes->append(tr("%1: не указано количество работ, сумма работы 0,00 руб.").arg(jobCaption(db, line.key)));
        if (recorded && !StoredPlanLines::differ(line, figures))
            continue;
        QStringList columns = StoredPlanLines::figureColumns();
        QStringList values = StoredPlanLines::figureValues(figures);
        if (!recorded) {
            columns << QStringLiteral("machines_typed") << QStringLiteral("materials_typed")
                    << QStringLiteral("unit_machines") << QStringLiteral("unit_materials");
            values << line.machinesTyped << line.materialsTyped << sqlValue(line.unitMachines)
                   << sqlValue(line.unitMaterials);
        }
        QStringList assignments;
        for (int i = 0; i < columns.size(); ++i)
            assignments << columns.at(i) + QStringLiteral(" = ") + values.at(i);
        QSqlQueryWithLog write(db);
        if (!write.exec(QStringLiteral("UPDATE %1ZV_Work_Plans_Lines SET %2 WHERE line_key = %3")
                            .arg(tablePrefix, assignments.join(QStringLiteral(", ")), line.key)))
            return failed(tr("работа не записана"), write.lastError());
    }
    UpgradeProgress::workDone(jobsWork, lines.size(), lines.size());
    if (!keptNotes.isEmpty())
        *notes << keptHeading() << keptNotes;
    // Every plan: its lines' costs and its tariff as its jobs now make them.
    QSqlQuery allPlans(db);
    if (!allPlans.exec(QStringLiteral("SELECT plan_key FROM %1zv_work_plans ORDER BY plan_key").arg(tablePrefix)))
        return failed(tr("планы работ не прочитаны"), allPlans.lastError());
    while (allPlans.next()) {
        const QString key = variantText(allPlans.value(0));
        if (!plans.contains(key))
            plans << key;
    }
    allPlans.finish();
    QString failure;
    const PlanTariffs::OnConnection onUpgraded(db, &failure);
    const QString tariffsWork = tr("пересчёт тарифов планов работ");
    done = 0;
    for (const QString &plan : qAsConst(plans)) {
        if (UpgradeProgress::isReported(done, plans.size()))
            UpgradeProgress::workDone(tariffsWork, done, plans.size());
        ++done;
        QString refusal;
        const PlanTariffs::Outcome outcome = PlanTariffs::bringAlong(nullptr, plan, &refusal);
        if (outcome == PlanTariffs::Outcome::Refused) {
            *error = tr("тарифы планов работ не пересчитаны: %1").arg(refusal);
            return false;
        }
        if (outcome == PlanTariffs::Outcome::Failed || !failure.isEmpty()) {
            *error = tr("тарифы планов работ не пересчитаны: %1").arg(failure);
            return false;
        }
    }
    UpgradeProgress::workDone(tariffsWork, plans.size(), plans.size());
    return true;
}
