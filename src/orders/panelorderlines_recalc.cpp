// The recalculation that keeps each row of a job consistent: the labour norm under its
// coefficient, the labour and time for the volume, insurance and other costs of the hour
// price, the sum for the volume and the sum of the job. Every product is rounded twice,
// first to 8 places and then to the value's own number of places; insurance, other costs
// and the sum for the volume are those a save stores (OrderLineFigures). While a job is
// being loaded (`loading`) each step computes its own fields and starts nothing further.
#include "panelorderlines.h"

#include "decimalfields.h"
#include "decimaltext.h"
#include "displaylayout.h"
#include "orderlinefigures.h"
#include "panelzvorderjoblines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "typedinput.h"

#include <QLineEdit>

using namespace DecimalFields;

namespace {

// The exact product to 8 places, then rounded to `decimals`.
QString product(const QString &a, const QString &b, int decimals)
{
    return roundNumber(multiplyNumbers(a, b, 8), decimals);
}

bool hasKoef(const QPopComboBoxWithRefDialog *combo)
{
    return !combo->cmbComboBox->currentText().isEmpty();
}

} // namespace

QString PanelOrderLines::getKoefValue(QString KoefValueName)
{
    // The value as the combo shows it ("1,2 (норма)"), with "." for the arithmetic.
    const int nameStart = KoefValueName.indexOf(QLatin1String(" ("));
    return (nameStart < 0 ? KoefValueName : KoefValueName.left(nameStart)).replace(QLatin1Char(','), QLatin1Char('.'));
}

void PanelOrderLines::putWithDecimalsAtLeastTwo(QDoubleEdit *field, const QString &value)
{
    setPrecision(field, 15, qMax(2, decimalPlaces(value)));
    putValue(field, value);
}

void PanelOrderLines::showNorm(QDoubleEdit *field, QPopComboBoxWithRefDialog *koef)
{
    // Without a coefficient the job's labour norm is taken as it stands.
    const QString value = hasKoef(koef) ? product(laborNorm, getKoefValue(koef->cmbComboBox->currentText()), 6)
                                        : laborNorm;
    putWithOwnDecimals(field, value);
}

void PanelOrderLines::showPriceShare(QDoubleEdit *field, QDoubleEdit *price, QPopComboBoxWithRefDialog *koef)
{
    // No hour price (a job whose sums were typed) gives no share of it: the field stays
    // empty, never "0,00". The share is the one stored, after a load as after a price typed.
    if (hasKoef(koef) && !price->text().isEmpty())
        putWithDecimalsAtLeastTwo(field, OrderLineFigures::priceShare(
                                             price->dbText(), getKoefValue(koef->cmbComboBox->currentText())));
    else
        field->clear();
}

void PanelOrderLines::koefChanged(int KoefCode)
{
    const auto chosen = [KoefCode](int code) { return KoefCode == code || KoefCode == 7; };
    if (chosen(1))
        showNorm(edNormPlan, cmbKoefNormPlan);
    if (chosen(2))
        showNorm(edNormFact, cmbKoefNormFact);
    if (chosen(3))
        showPriceShare(edInsurancePlan, edPricePlan, cmbKoefInsurancePlan);
    if (chosen(4))
        showPriceShare(edInsuranceFact, edPriceFact, cmbKoefInsuranceFact);
    if (chosen(5))
        showPriceShare(edOtherPlan, edPricePlan, cmbKoefOtherPlan);
    if (chosen(6))
        showPriceShare(edOtherFact, edPriceFact, cmbKoefOtherFact);
    if (loading)
        return;
    // A job chosen gives both rows their figures anew. A coefficient the user picks is an
    // input of its own row only: the other row keeps what it shows, typed or stored, and of
    // its own row only what follows the coefficient is computed (a norm's: the labour, the
    // time and the sums; a share's: the sums).
    if (KoefCode == 7) {
        VolumeFactChanged();
        VolumePlanChanged();
        return;
    }
    const int plan = KoefCode % 2 == 1 ? 0 : 1;
    if (KoefCode <= 2)
        volumeChanged(plan);
    else
        sumRecalc(plan);
}

void PanelOrderLines::koefNormPlanChanged()
{
    koefChanged(1);
}

void PanelOrderLines::koefNormFactChanged()
{
    koefChanged(2);
}

void PanelOrderLines::koefInsurancePlanChanged()
{
    koefChanged(3);
}

void PanelOrderLines::koefInsuranceFactChanged()
{
    koefChanged(4);
}

void PanelOrderLines::koefOtherPlanChanged()
{
    koefChanged(5);
}

void PanelOrderLines::koefOtherFactChanged()
{
    koefChanged(6);
}

void PanelOrderLines::volumeChanged(int plan)
{
    const RowFields row = rowFields(plan);
    // The time follows the labour, but for a time the user typed before choosing the job.
    const bool timeFollows = !loading && !(proposingForJob && TypedInput::typedInto(row.time));
    if (!row.norm->text().isEmpty()) {
        const QString labour = product(row.norm->dbText(), row.volume->dbText(), 6);
        putWithDecimalsAtLeastTwo(row.normBy, labour);
        if (timeFollows)
            putValue(row.time, labour);
    } else {
        // No norm to compute from (a job without one, or gone from the directory): the time
        // stays as stored or typed.
        row.normBy->clear();
    }
    // The job lines recommend consumptions for the volume as it now stands.
    (plan == 0 ? jobLines->VolumePlan : jobLines->VolumeFact) = row.volume->dbText();
    // The time gives the sums anew; insurance and other costs, which follow the hour price
    // and their coefficients only, stay as shown (typed, stored or left empty).
    if (!row.price->text().isEmpty() && !loading)
        sumRecalc(plan);
}

void PanelOrderLines::priceChanged(int plan)
{
    const RowFields row = rowFields(plan);
    showPriceShare(row.other, row.price, row.koefOther);
    showPriceShare(row.insurance, row.price, row.koefInsurance);
    if (!loading)
        sumRecalc(plan);
}

void PanelOrderLines::sumRecalc(int plan)
{
    const RowFields row = rowFields(plan);
    // Without an hour price the sum for the volume is the user's own (typed): it stays,
    // never replaced by "0,00".
    const bool priced = !row.price->text().isEmpty() || !row.insurance->text().isEmpty()
                        || !row.other->text().isEmpty();
    if (!priced) {
        if (!loading)
            sumFullRecalc(plan);
        return;
    }
    putValue(row.sumByVolume, OrderLineFigures::sumByVolume(row.price->dbText(), row.insurance->dbText(),
                                                            row.other->dbText(), row.time->dbText()));
    if (!loading)
        sumFullRecalc(plan);
}

void PanelOrderLines::sumFullRecalc(int plan)
{
    const RowFields row = rowFields(plan);
    if (row.sumByVolume->text().isEmpty() && row.costMaterials->text().isEmpty())
        row.sumFull->clear();
    else
        putValue(row.sumFull, addNumbers(row.sumByVolume->dbText(), row.costMaterials->dbText()));
}

void PanelOrderLines::VolumePlanChanged()
{
    volumeChanged(0);
}

void PanelOrderLines::VolumeFactChanged()
{
    volumeChanged(1);
}

void PanelOrderLines::PricePlanChanged()
{
    priceChanged(0);
}

void PanelOrderLines::PriceFactChanged()
{
    priceChanged(1);
}

void PanelOrderLines::SumRecalcPlan()
{
    sumRecalc(0);
}

void PanelOrderLines::SumRecalcFact()
{
    sumRecalc(1);
}

void PanelOrderLines::SumFullRecalcPlan()
{
    sumFullRecalc(0);
}

void PanelOrderLines::SumFullRecalcFact()
{
    sumFullRecalc(1);
}

void PanelOrderLines::RecalcFromMaterials(QString sumPlan, QString sumFact)
{
    putValue(edCostMaterialsFact, sumFact);
    putValue(edCostMaterialsPlan, sumPlan);
    SumFullRecalcFact();
    SumFullRecalcPlan();
    // What the materials give is no input (a line typed there has its own question).
    QList<const QWidget *> given;
    for (QDoubleEdit *field : {edCostMaterialsFact, edCostMaterialsPlan, edSumFullFact, edSumFullPlan}) {
        if (!TypedInput::typedInto(field))
            given << field;
    }
    takeProposalsAsShown(given);
}

void PanelOrderLines::connectAll()
{
    triggersOn = true;
    if (triggersMade)
        return;
    triggersMade = true;
    const QList<QPair<QDoubleEdit *, void (PanelOrderLines::*)()>> triggers{
        {edVolumePlan, &PanelOrderLines::VolumePlanChanged},      {edVolumeFact, &PanelOrderLines::VolumeFactChanged},
        {edPricePlan, &PanelOrderLines::PricePlanChanged},        {edPriceFact, &PanelOrderLines::PriceFactChanged},
        {edTimePlan, &PanelOrderLines::SumRecalcPlan},            {edInsurancePlan, &PanelOrderLines::SumRecalcPlan},
        {edOtherPlan, &PanelOrderLines::SumRecalcPlan},           {edTimeFact, &PanelOrderLines::SumRecalcFact},
        {edInsuranceFact, &PanelOrderLines::SumRecalcFact},       {edOtherFact, &PanelOrderLines::SumRecalcFact},
        {edSumByVolumePlan, &PanelOrderLines::SumFullRecalcPlan}, {edCostMaterialsPlan, &PanelOrderLines::SumFullRecalcPlan},
        {edSumByVolumeFact, &PanelOrderLines::SumFullRecalcFact}, {edCostMaterialsFact, &PanelOrderLines::SumFullRecalcFact}};
    for (const auto &trigger : triggers) {
        QDoubleEdit *field = trigger.first;
        const auto slot = trigger.second;
        // Only a field the user typed another figure into gives its figures anew: one the
        // focus passed through (Tab, a click on "Ok"), or given back the figure it showed,
        // leaves what follows it as shown, so that a stored insurance stays beside an hour
        // price left as it was.
        TypedInput::onTypedChange(field, this, [this, field, slot] {
            if (triggersOn && field->text() != field->savedText())
                (this->*slot)();
        });
    }
}

void PanelOrderLines::disconnectAll()
{
    triggersOn = false;
}
