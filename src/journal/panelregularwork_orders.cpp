// The generation behind "Ok": the checks of the period, the job and the required
// inputs, then one work order per month of the period that the series does not have yet,
// and the list filled again.
#include "panelregularwork.h"

#include "appglobals.h"
#include "database.h"
#include "decimaltext.h"
#include "guifunctions.h"
#include "jobtree.h"
#include "orderinfokey.h"
#include "panelhierarchy.h"
#include "panelperiodedit.h"
#include "qdoubleedit.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "regularworkorders.h"
#include "russianwords.h"

#include <QMessageBox>

namespace {

const int yearDigits = 4;

// "Март 2013" (or "03.2013" before the month names are read).
QString monthText(const QDate &month)
{
    const QString name = monthListEntry(monthNames, month.month());
    return name.isEmpty() ? month.toString(QStringLiteral("MM.yyyy"))
                          : QStringLiteral("%1 %2").arg(name, QString::number(month.year()));
}

} // namespace

QString PanelRegularWork::issuedText(const QStringList &issuedMonths, int earlierMonths, bool failures)
{
    if (issuedMonths.isEmpty())
        return failures ? QString() : tr("Все месяцы периода уже выписаны: новых наряд-заказов нет.");
    // A run that found nothing issued and lost nothing says nothing, as always.
    if (earlierMonths == 0 && !failures)
        return QString();
    return tr("Выписаны наряд-заказы за месяцы: %1.").arg(issuedMonths.join(QStringLiteral(", ")));
}

RegularWorkSeries PanelRegularWork::series() const
{
    RegularWorkSeries s;
    s.houseCode = cmbHouse->currentCode();
    s.ukCode = cmbUK->currentCode();
    s.serviceFirmCode = cmbServiceFirm->currentCode();
    s.callReason = cmbCallReason->currentCode();
    s.serviceCode = cmbService->currentCode();
    s.expenditureCode = cmbExpenditure->currentCode();
    s.jobKey = pnlJob->currentKey();
    s.volume = edVolume->dbText();
    s.executionTime = edExecutionTime->dbText();
    return s;
}

bool PanelRegularWork::refusePeriod(QWidget *field, const QString &text)
{
    field->setFocus();
    QMessageBox::critical(nullptr, tr("Ошибка выбора периода"), text, QMessageBox::Ok);
    field->setFocus();
    return false;
}

bool PanelRegularWork::readPeriod(RegularWorkPeriod *period)
{
    const QList<QPair<PanelPeriodEdit *, bool>> pickers = {{pnlPeriodStart, true}, {pnlPeriodEnd, false}};
    for (const auto &picker : pickers) {
        QSelLineEdit *year = picker.first->edYear;
        QPopNameListComboBox *month = picker.first->cmbMonth;
        if (year->text().size() != yearDigits)
            return refusePeriod(year, tr("Введите год"));
        if (month->currentCode().isEmpty())
            return refusePeriod(month, tr("Выберите месяц"));
        (picker.second ? period->startYear : period->endYear) = year->text().toInt();
        (picker.second ? period->startMonth : period->endMonth) = month->currentCode().toInt();
    }
    if (period->monthCount() < 1)
        return refusePeriod(pnlPeriodEnd->edYear, tr("Начальный период должен быть раньше конечного!"));
    return true;
}

bool PanelRegularWork::refuseJobGroup(const QString &jobKey)
{
    const QString refusal = JobTree::jobRefusal(this, jobKey);
    if (refusal.isEmpty())
        return false;
    QMessageBox::critical(nullptr, tr("Ошибка выбора работы"), refusal, QMessageBox::Ok);
    return true;
}

void PanelRegularWork::operateSaving()
{
    // The listed orders of the house, attributes and period are the series already
    // issued: their months are skipped, the months still missing are issued.
    RegularWorkPeriod period;
    if (!readPeriod(&period))
        return;
    const RegularWorkSeries orders = series();
    if (!orders.jobKey.isEmpty() && refuseJobGroup(orders.jobKey))
        return;
    if (!fineFields())
        return;

    pbOk->setEnabled(false);
    const QString monthSum = RegularWorkOrders::monthSum(edSumPlan->dbText(), period.monthCount());
    RegularWorkOrders writer(orders, this);
    // A month that fails is shown and rolled back; the other months are still made.
    QStringList issued;
    int earlier = 0;
    bool failures = false;
    for (const QDate &month : period.months()) {
        switch (writer.writeOrder(month.year(), month.month(), monthSum, &recordCode)) {
        case RegularWorkOrders::Issued:
            issued << monthText(month);
            break;
        case RegularWorkOrders::AlreadyIssued:
            ++earlier;
            break;
        case RegularWorkOrders::Failed:
            failures = true;
            break;
        }
    }
    populateList();
    pbOk->setEnabled(true);
    const QString text = issuedText(issued, earlier, failures);
    if (!text.isEmpty())
        QMessageBox::information(nullptr, tr("Наряды для регулярных работ"), text, QMessageBox::Ok);
}

void PanelRegularWork::NextOrder(QString Year, QString Month, QString SumForMonth, QString JobKey)
{
    RegularWorkSeries orders = series();
    orders.jobKey = JobKey;
    RegularWorkOrders(orders, this).writeOrder(Year.toInt(), Month.toInt(), SumForMonth, &recordCode);
}

QString PanelRegularWork::GetKoefValue(bool Plan, QString KoefType, QString OrderDate)
{
    return RegularWorkOrders::coefficient(Plan, KoefType, QDate::fromString(OrderDate, QStringLiteral("dd.MM.yyyy")),
                                          pnlJob->currentKey());
}

QString PanelRegularWork::GetPriceValue(QString SumFull, QString TempBy, QString koefOther, QString koefInsurance)
{
    return RegularWorkOrders::price(SumFull, TempBy, koefOther, koefInsurance);
}
