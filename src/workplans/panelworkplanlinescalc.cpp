// The cost calculation of a plan's job: prices from the job's unit costs at the plan's
// price index, the coefficients valid at the plan date, the labour and time from the
// volume, the machines and materials for the volume, and the job's sum. Every amount is a
// decimal text; a result is rounded to the decimals of its field before it is shown.
#include "panelworkplanlines.h"

#include "appglobals.h"
#include "businesslookups.h"
#include "database.h"
#include "dbconnection.h"
#include "decimalfields.h"
#include "decimaltext.h"
#include "jobunitcosts.h"
#include "panelhierarchy.h"
#include "panelzvworkplanjoblines.h"
#include "planexpenses.h"
#include "planjobpay.h"
#include "planlinefigures.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "sqltextbuilders.h"
#include "typedinput.h"
#include "unlistedreference.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include <tuple>

namespace {

// a x b, rounded to `decimals` places (an empty or zero factor gives zero).
QString product(const QString &a, const QString &b, int decimals)
{
    return roundNumber(multiplyNumbers(a, b, 8), decimals);
}

// The number with the field's decimals (the whole number stays in the field).
void showNumber(QDoubleEdit *edit, const QString &number)
{
    DecimalFields::putValue(edit, number.isEmpty() ? number : roundNumber(number, edit->decimals()));
}

const char *const otherWord = "проч";
const char *const insuranceWord = "страх";

} // namespace

// ---- the job ------------------------------------------------------------------------

void PanelWorkPlanLines::JobKeyChanged()
{
    const QString key = pnlJob->currentKey();
    // A time the user typed before choosing the job stays as typed.
    const QString typedTime = !key.isEmpty() && !recordLoaded && typedFigure(edTime) ? edTime->dbText() : QString();
    populateComboBox();
    // The resources shown are those of the job being edited: none for a new one. A row
    // typed for the job shown before belongs to no other.
    pnlJobLines->clearEditRow();
    pnlJobLines->JobKey = key;
    pnlJobLines->LineKey = cmbList->currentCode();
    pnlJobLines->setEnabled(!key.isEmpty());
    pnlJobLines->populate();

    if (key.isEmpty()) {
        lblMeasure->clear();
        baseNorm.clear();
        unitMachines.clear();
        unitMaterials.clear();
        edPrice->clear();
        edMachines->clear();
        edMaterials->clear();
    } else {
        lblMeasure->setText(selectText(UnlistedReference::jobUnitQuery(PlanExpenses::keyLiteral(key))));
        baseNorm = selectByFilter(QStringLiteral("zv_jobs"), QStringLiteral("labor_norm"), QStringLiteral("job_key"),
                                  sqlValue(key), true);
    }
    // A stored line keeps the pay and the unit costs it was priced at (fillFields); a job
    // chosen anew is priced at the directory's costs at the plan's price index.
    if (!key.isEmpty() && !recordLoaded) {
        QSqlQuery costs(mainDatabase);
        QString worker, mechanic, mechanism, material;
        if (costs.exec(QStringLiteral("SELECT worker_exp_sum, mechanic_exp_sum, mechanism_exp_sum, "
                                      "material_exp_sum FROM %1zv_jobs WHERE job_key = %2")
                           .arg(tablePrefix, PlanExpenses::keyLiteral(key)))
            && costs.next()) {
            worker = variantText(costs.value(0));
            mechanic = variantText(costs.value(1));
            mechanism = variantText(costs.value(2));
            material = variantText(costs.value(3));
        }
        const QString index = priceIndexCoefficient(QStringLiteral("plan"), PlanKey);
        // The pay is per hour: the job's wages of a unit (the machine operators' included,
        // the machines leave them out) over the unit's labour norm. A part the directory
        // leaves empty counts as none where parts are added; a cost of which the job has
        // no part at all stays empty.
        // A pay, machines or materials the user typed before choosing the job stay as typed.
        const PlanJobPay pay(JobUnitCosts::wages(worker, mechanic), index, baseNorm);
        if (!typedFigure(edPrice))
            showNumber(edPrice, pay.rounded(edPrice->decimals()));
        unitMachines = PlanLineFigures::unitCostAtIndex(JobUnitCosts::machineOperation(mechanism, mechanic), index);
        unitMaterials = PlanLineFigures::unitCostAtIndex(material, index);
        machinesTyped = typedFigure(edMachines);
        materialsTyped = typedFigure(edMaterials);
    }
    shownJobKey = key;
    // The unit of the volume: the job's; a section of the directory keeps the unit of the job
    // shown before it, and no job none.
    const QString unit = jobMeasure(key);
    if (key.isEmpty() || !unit.isEmpty())
        volumeUnit = unit;
    // A job chosen anew takes all its figures: the norm, the charges on its pay, the labour
    // and time of the volume, its machines and materials, and the sum of what it has.
    if (quietDepth > 0)
        return;
    koefChanged(4);
    if (!recordLoaded)
        followVolume(true);
    if (!typedTime.isEmpty()) {
        showNumber(edTime, typedTime);
        SumFullRecalc();
    }
}

// ---- coefficients --------------------------------------------------------------------

QString PanelWorkPlanLines::koefListQuery(const QString &validity, const QString &nameFilter,
                                          const QStringList &alwaysOffered)
{
    // The value leads the item's text (getKoefValue reads it back) in plain digits with the
    // Russian decimal comma: SQLite's own text of a small coefficient has an exponent.
    const QString columns =
        QStringLiteral("SELECT %2 || ' (' || COALESCE(koef_name_short, '') || ')', koef_key FROM %1zv_koeff ")
            .arg(tablePrefix, sqlNumberCommaText(QStringLiteral("koef_value")));
    QString query = columns + validity + nameFilter;
    QStringList keys;
    for (const QString &key : alwaysOffered) {
        const QString literal = PlanExpenses::keyLiteral(key);
        if (!key.isEmpty() && !keys.contains(literal))
            keys << literal;
    }
    if (!keys.isEmpty()) {
        const QString list = keys.join(QStringLiteral(", "));
        query += QStringLiteral(" AND NOT(koef_key IN (%1)) UNION ALL ").arg(list) + columns
                 + QStringLiteral("WHERE koef_key IN (%1)").arg(list);
    }
    return query;
}

QString PanelWorkPlanLines::koefDefault(const QString &word, const QString &validity)
{
    return selectByFilter(QStringLiteral("zv_koeff"), QStringLiteral("koef_key"), QStringLiteral("koef_name"), word,
                          false,
                          QStringLiteral("AND NOT (lower(koef_name_short) LIKE '%%1%вып%') %2 ORDER BY koef_key")
                              .arg(word, validity));
}

void PanelWorkPlanLines::fillKoefCombo(QPopComboBoxWithRefDialog *combo, const QString &query, const QString &code)
{
    combo->cmbComboBox->populate(query);
    combo->cmbComboBox->select(code);
}

void PanelWorkPlanLines::populateComboBox()
{
    const QDate date = PlanExpenses::planDate(PlanKey);
    const QString day = DbDialect::dateLiteral(date);
    const QString validAt =
        QStringLiteral("(zv_koeff.start_date<=%1) AND (zv_koeff.end_date IS NULL OR zv_koeff.end_date>%1)").arg(day);
    const QString validity = date.isValid() ? QStringLiteral("WHERE ") + validAt
                                            : QStringLiteral("WHERE (zv_koeff.end_date IS NULL)");
    const QString defaultValidity = date.isValid() ? QStringLiteral("AND ") + validAt
                                                   : QStringLiteral("AND zv_koeff.end_date IS NULL");
    // While a row loads its stored coefficients stay chosen, also one that is no longer
    // valid at the plan date.
    const bool keepChosen = quietDepth > 0;
    const QString storedNorm = keepChosen ? loadedKoefs.value(0) : QString();
    const QString storedInsurance = keepChosen ? loadedKoefs.value(1) : QString();
    const QString storedOther = keepChosen ? loadedKoefs.value(2) : QString();
    // A coefficient the user chose stays chosen: the job chosen afterwards proposes its own
    // only where the user chose none.
    const auto usersChoice = [this, keepChosen](QPopComboBoxWithRefDialog *combo, QString *code) {
        if (keepChosen || !typedInto(combo))
            return false;
        *code = combo->cmbComboBox->currentCode();
        return true;
    };

    const QString jobKoef = selectByFilter(QStringLiteral("zv_jobs"), QStringLiteral("koeff_2"),
                                           QStringLiteral("job_key"), sqlValue(pnlJob->currentKey()), true);
    QString chosenNorm;
    const bool normChosen = usersChoice(cmbKoefNorm, &chosenNorm);
    QStringList normOffered{jobKoef};
    if (keepChosen)
        normOffered << storedNorm;
    if (normChosen)
        normOffered << chosenNorm;
    fillKoefCombo(cmbKoefNorm, koefListQuery(validity, QString(), normOffered),
                  keepChosen ? storedNorm : normChosen ? chosenNorm : jobKoef);

    for (const auto &[combo, word, stored] :
         {std::make_tuple(cmbKoefOther, QString::fromUtf8(otherWord), storedOther),
          std::make_tuple(cmbKoefInsurance, QString::fromUtf8(insuranceWord), storedInsurance)}) {
        const QString filter = QStringLiteral(" AND lower(koef_name_short) LIKE '%%1%' AND NOT "
                                              "(lower(koef_name_short) LIKE '%%1%вып%')")
                                   .arg(word);
        QString chosen;
        const bool userChose = usersChoice(combo, &chosen);
        const QStringList offered = keepChosen ? QStringList{stored} : userChose ? QStringList{chosen} : QStringList{};
        fillKoefCombo(combo, koefListQuery(validity, filter, offered),
                      keepChosen ? stored : userChose ? chosen : koefDefault(word, defaultValidity));
    }
    koefChanged(4);
}

QString PanelWorkPlanLines::getKoefValue(QString KoefValueName)
{
    // The value as the combo shows it ("1,302 (Страх.)"), with "." for the arithmetic.
    const int end = KoefValueName.indexOf(QLatin1String(" ("));
    return (end < 0 ? KoefValueName : KoefValueName.left(end)).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString PanelWorkPlanLines::chosenKoefValue(QPopComboBoxWithRefDialog *combo)
{
    QPopComboBox *list = combo->cmbComboBox;
    return list->currentIndex() < 0 ? QString() : getKoefValue(list->itemText(list->currentIndex()));
}

void PanelWorkPlanLines::koefChanged(int KoefCode)
{
    if (quietDepth > 0)
        return;
    const QString pay = edPrice->dbText();
    if (KoefCode == 1 || KoefCode == 4) {
        const QString value = chosenKoefValue(cmbKoefNorm);
        showNumber(edNorm, value.isEmpty() || baseNorm.isEmpty() ? baseNorm : product(baseNorm, value, 6));
    }
    // Without a pay there are no charges on it.
    if (KoefCode == 2 || KoefCode == 4) {
        const QString value = chosenKoefValue(cmbKoefInsurance);
        showNumber(edInsurance, value.isEmpty() || pay.isEmpty() ? QString() : product(pay, value, 4));
    }
    if (KoefCode == 3 || KoefCode == 4) {
        const QString value = chosenKoefValue(cmbKoefOther);
        showNumber(edOther, value.isEmpty() || pay.isEmpty() ? QString() : product(pay, value, 6));
    }
    followVolume(false);
}

void PanelWorkPlanLines::koefNormChanged()
{
    koefChanged(1);
    if (typedInto(cmbKoefNorm))
        keepStoredWhereTypedBack();
}

void PanelWorkPlanLines::koefInsuranceChanged()
{
    koefChanged(2);
    if (typedInto(cmbKoefInsurance))
        keepStoredWhereTypedBack();
}

void PanelWorkPlanLines::koefOtherChanged()
{
    koefChanged(3);
    if (typedInto(cmbKoefOther))
        keepStoredWhereTypedBack();
}

// ---- volume, pay and sum ---------------------------------------------------------------

void PanelWorkPlanLines::VolumeChanged()
{
    followVolume(false);
}

void PanelWorkPlanLines::followVolume(bool newJob)
{
    const QString volume = edVolume->dbText();
    const QString norm = edNorm->dbText();
    const QString labourBefore = edNormBy->dbText();
    const QString labour = product(norm, volume, 4);
    showNumber(edNormBy, labour);
    // The time is the labour for the volume, taken anew when the labour changes; a job
    // without a labour norm keeps the time typed for it. A stored job whose labour is back
    // at the stored one takes its stored time again (the time typed for it): compared with
    // what is stored, not with the last figure shown.
    const bool labourChanged = labourBefore.isEmpty() || !compareNumbers(labourBefore, QStringLiteral("="), labour);
    const bool stored = !newJob && showsStoredJob();
    const QString storedTime = stored && sameFigure(labour, storedFigure("norm_by")) ? storedFigure("temp_by")
                                                                                     : QString();
    if (!norm.isEmpty() && (newJob || labourChanged || edTime->dbText().isEmpty()))
        showNumber(edTime, storedTime.isEmpty() ? labour : storedTime);
    // The resources are computed again for a volume other than the stored one only: leaving
    // the field unchanged keeps the consumption typed for each resource, and the stored
    // volume typed back shows them as stored. Their costs then arrive through
    // RecalcFromMaterials.
    if (stored && sameFigure(volume, storedFigure("volume"))) {
        pnlJobLines->Volume = volume;
        pnlJobLines->showStoredVolumeFigures();
    } else if (volume != pnlJobLines->Volume) {
        pnlJobLines->Volume = volume;
        pnlJobLines->sum_recalc_from_volume_change();
    }
    refreshCosts();
}

bool PanelWorkPlanLines::typedFigure(const QDoubleEdit *field) const
{
    return typedInto(field) && !field->dbText().isEmpty();
}

void PanelWorkPlanLines::PriceChanged()
{
    // An empty coefficient makes its charge zero; an empty pay has none.
    const QString pay = edPrice->dbText();
    showNumber(edOther, pay.isEmpty() ? QString() : product(pay, chosenKoefValue(cmbKoefOther), 4));
    showNumber(edInsurance, pay.isEmpty() ? QString() : product(pay, chosenKoefValue(cmbKoefInsurance), 4));
    SumFullRecalc();
}

void PanelWorkPlanLines::refreshCosts()
{
    const QString volume = edVolume->dbText();
    const auto follow = [&](QDoubleEdit *field, const QString &type, const QString &unit, bool *typed) {
        PlanLineFigures::Cost cost;
        cost.resources = pnlJobLines->kindCost(type);
        // Resources of the kind give its cost; the field is theirs then, and a figure typed
        // before gives way to them.
        field->setEnabled(cost.resources.isEmpty());
        if (!cost.resources.isEmpty())
            *typed = false;
        cost.typed = *typed;
        cost.typedFigure = field->dbText();
        cost.unit = unit;
        showNumber(field, PlanLineFigures::costForVolume(cost, volume));
    };
    follow(edMachines, PlanLineFigures::machineType, unitMachines, &machinesTyped);
    follow(edMaterials, PlanLineFigures::materialType, unitMaterials, &materialsTyped);
    SumFullRecalc();
}

void PanelWorkPlanLines::machinesEdited()
{
    machinesTyped = !edMachines->dbText().isEmpty();
    if (machinesTyped)
        SumFullRecalc();
    else
        refreshCosts();
}

void PanelWorkPlanLines::materialsEdited()
{
    materialsTyped = !edMaterials->dbText().isEmpty();
    if (materialsTyped)
        SumFullRecalc();
    else
        refreshCosts();
}

void PanelWorkPlanLines::SumFullRecalc()
{
    // The figures as the fields show them and as they are stored and printed.
    const QString labour =
        PlanLineFigures::labour(edPrice->dbText(), edInsurance->dbText(), edOther->dbText(), edTime->dbText());
    showNumber(edSumFull, PlanLineFigures::sum(labour, edMachines->dbText(), edMaterials->dbText(),
                                               edNumberOfWorks->text()));
}

void PanelWorkPlanLines::SumRecalc()
{
    SumFullRecalc();
}

void PanelWorkPlanLines::RecalcFromMaterials(QString sum)
{
    // The resources tell their costs of each kind (kindCost); the materials' alone is the
    // argument.
    Q_UNUSED(sum)
    refreshCosts();
}

bool PanelWorkPlanLines::AllFieldsEmpty()
{
    for (const QDoubleEdit *edit :
         {edVolume, edTime, edNorm, edNormBy, edPrice, edInsurance, edOther, edMachines, edMaterials, edSumFull}) {
        if (!edit->dbText().isEmpty())
            return false;
    }
    return true;
}

// ---- edit triggers -------------------------------------------------------------------

void PanelWorkPlanLines::connectAll()
{
    triggersOn = true;
    if (triggersMade)
        return;
    triggersMade = true;
    // Only a field the user typed into gives its figures anew: one the focus passed through
    // (a click, Tab, "Ok") leaves every figure as shown.
    const QList<QPair<QLineEdit *, void (PanelWorkPlanLines::*)()>> triggers{
        {edNumberOfWorks, &PanelWorkPlanLines::SumFullRecalc}, {edVolume, &PanelWorkPlanLines::VolumeChanged},
        {edMachines, &PanelWorkPlanLines::machinesEdited},     {edMaterials, &PanelWorkPlanLines::materialsEdited},
        {edInsurance, &PanelWorkPlanLines::SumRecalc},         {edOther, &PanelWorkPlanLines::SumRecalc},
        {edTime, &PanelWorkPlanLines::SumRecalc},              {edPrice, &PanelWorkPlanLines::PriceChanged}};
    for (const auto &trigger : triggers) {
        const auto slot = trigger.second;
        TypedInput::onTypedChange(trigger.first, this, [this, slot] {
            if (!triggersOn)
                return;
            (this->*slot)();
            keepStoredWhereTypedBack();
        });
    }
}

void PanelWorkPlanLines::disconnectAll()
{
    triggersOn = false;
}

// ---- a stored job typed back -------------------------------------------------------------

bool PanelWorkPlanLines::showsStoredJob() const
{
    return recordLoaded && cmbList->currentIndex() >= 0 && !record.loaded().isEmpty();
}

QString PanelWorkPlanLines::storedFigure(const char *column) const
{
    return variantText(record.loaded().value(QLatin1String(column)));
}

bool PanelWorkPlanLines::typedInputsAsStored()
{
    const QList<QPair<QDoubleEdit *, const char *>> figures{{edVolume, "volume"},
                                                           {edTime, "temp_by"},
                                                           {edPrice, "price"},
                                                           {edMachines, "sum_by_volume"},
                                                           {edMaterials, "cost_materials"}};
    for (const auto &figure : figures) {
        if (typedInto(figure.first) && !sameFigure(figure.first->dbText(), storedFigure(figure.second)))
            return false;
    }
    if (typedInto(edNumberOfWorks) && !sameFigure(edNumberOfWorks->text(), storedFigure("number_of_works")))
        return false;
    const QList<QPair<QPopComboBoxWithRefDialog *, const char *>> coefficients{
        {cmbKoefNorm, "koeff_norm"}, {cmbKoefInsurance, "koeff_insur"}, {cmbKoefOther, "koeff_other"}};
    for (const auto &coefficient : coefficients) {
        if (typedInto(coefficient.first)
            && coefficient.first->cmbComboBox->currentCode() != storedFigure(coefficient.second))
            return false;
    }
    // A resource being typed changes the job's costs: its own save tells what it gives.
    return !pnlJobLines->editsUnsaved();
}

void PanelWorkPlanLines::keepStoredWhereTypedBack()
{
    if (quietDepth > 0 || !showsStoredJob() || !typedInputsAsStored())
        return;
    showStoredFigures();
}

void PanelWorkPlanLines::showStoredFigures()
{
    // The resources first: what they tell of their costs is given way to the stored job.
    pnlJobLines->Volume = edVolume->dbText();
    pnlJobLines->showStoredVolumeFigures();
    ++quietDepth;
    const QList<QPair<QDoubleEdit *, const char *>> figures{
        {edVolume, "volume"},     {edNorm, "norm"},         {edNormBy, "norm_by"},
        {edPrice, "price"},       {edInsurance, "insurance"}, {edOther, "other"},
        {edMachines, "sum_by_volume"}, {edMaterials, "cost_materials"}, {edSumFull, "sum_full"},
        {edTime, "temp_by"}};
    for (const auto &figure : figures)
        DecimalFields::putValue(figure.first, storedFigure(figure.second));
    edNumberOfWorks->setText(storedFigure("number_of_works"));
    machinesTyped = storedFigure("machines_typed") == QLatin1String("1");
    materialsTyped = storedFigure("materials_typed") == QLatin1String("1");
    --quietDepth;
}
