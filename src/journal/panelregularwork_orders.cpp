// The generation behind "Ok": the checks of the period, the job and the required
// inputs, then one work order per month of the period that the series does not have yet,
// and the list filled again.
#include "panelregularwork.h"

#include "appglobals.h"
#include "connectionrecovery.h"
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
#include "reportfiles.h"
#include "shownnumbers.h"
#include "windowmessage.h"

#include <QMessageBox>

#include <algorithm>

namespace {

const int yearDigits = 4;

// "март 2013", as the month stands in a sentence.
QString monthText(const QDate &month)
{
    return QStringLiteral("%1 %2").arg(monthName(month.month(), false), QString::number(month.year()));
}

// The months of a list as the message names them: all of them up to `PanelRegularWork::
// shownMonths`, else their count and the first of them.
QString listedMonths(const QStringList &months)
{
    const int shown = PanelRegularWork::shownMonths;
    if (months.size() <= shown)
        return months.join(QStringLiteral(", "));
    return PanelRegularWork::tr("%1 и ещё %2 (всего %3; полный список — в подробностях)")
        .arg(months.mid(0, shown).join(QStringLiteral(", ")))
        .arg(months.size() - shown)
        .arg(months.size());
}

bool anyListCut(const QStringList &issuedMonths, const QStringList &earlierMonths,
                const PanelRegularWork::FailedMonths &failedMonths)
{
    bool cut = issuedMonths.size() > PanelRegularWork::shownMonths
               || earlierMonths.size() > PanelRegularWork::shownMonths;
    for (const auto &failed : failedMonths)
        cut = cut || failed.second.size() > PanelRegularWork::shownMonths;
    return cut;
}

} // namespace

QString PanelRegularWork::issuedDetails(const QStringList &issuedMonths, const QStringList &earlierMonths,
                                        const FailedMonths &failedMonths)
{
    if (!anyListCut(issuedMonths, earlierMonths, failedMonths))
        return QString();
    // One month a line, under the heading of its list.
    QStringList lines;
    const auto add = [&lines](const QString &heading, const QStringList &months) {
        if (months.isEmpty())
            return;
        lines << heading;
        for (const QString &month : months)
            lines << QStringLiteral("  ") + month;
    };
    add(tr("Выписаны наряд-заказы за месяцы:"), issuedMonths);
    for (const auto &failed : failedMonths)
        add(tr("Не выписаны наряд-заказы за месяцы (%1):").arg(failed.first), failed.second);
    add(tr("Уже выписаны:"), earlierMonths);
    return lines.join(QLatin1Char('\n'));
}

QString PanelRegularWork::issuedText(const QStringList &issuedMonths, const QStringList &earlierMonths,
                                     const FailedMonths &failedMonths)
{
    const auto listed = [](const QStringList &months) { return listedMonths(months); };
    // A run that found nothing issued and lost nothing says nothing, as always.
    if (earlierMonths.isEmpty() && failedMonths.isEmpty())
        return QString();
    QStringList lines;
    if (!issuedMonths.isEmpty())
        lines << tr("Выписаны наряд-заказы за месяцы: %1.").arg(listed(issuedMonths));
    for (const auto &failed : failedMonths)
        lines << tr("Не выписаны наряд-заказы за месяцы: %1. %2").arg(listed(failed.second), failed.first);
    if (!earlierMonths.isEmpty()) {
        if (issuedMonths.isEmpty() && failedMonths.isEmpty())
            lines << tr("Все месяцы периода уже выписаны: новых наряд-заказов нет.");
        lines << tr("Уже выписаны: %1.").arg(listed(earlierMonths));
    }
    if (!failedMonths.isEmpty())
        lines << tr("Когда причина будет устранена, нажмите «Ok» ещё раз: будут выписаны только недостающие "
                    "месяцы.");
    return lines.join(QLatin1Char('\n'));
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
    QString jobShown;
    for (int level = 0; level < pnlJob->levels && level < PanelHierarchy::maxLevels; ++level) {
        if (pnlJob->cmbName[level] && !s.jobKey.isEmpty() && pnlJob->cmbName[level]->currentCode() == s.jobKey)
            jobShown = pnlJob->cmbName[level]->currentText();
    }
    using namespace StoredLinks;
    s.references = {{orderHouse, s.houseCode, cmbHouse->currentText()},
                    {orderManagingFirm, s.ukCode, cmbUK->currentText()},
                    {orderServiceFirm, s.serviceFirmCode, cmbServiceFirm->currentText()},
                    {orderCallReason, s.callReason, cmbCallReason->currentText()},
                    {orderService, s.serviceCode, cmbService->currentText()},
                    {orderExpenditure, s.expenditureCode, cmbExpenditure->currentText()},
                    {orderLineJob, s.jobKey, jobShown}};
    return s;
}

bool PanelRegularWork::refusePeriod(QWidget *field, const QString &text)
{
    field->setFocus();
    WindowMessage::critical(this, tr("Ошибка выбора периода"), text, QMessageBox::Ok);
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

bool PanelRegularWork::acceptedFigures()
{
    // A volume and a sum are counted above zero; a time typed for the job likewise. The
    // fields take no more than their digits and decimals.
    const QList<QPair<QDoubleEdit *, QString>> figures = {
        {edVolume, tr("Объем работ")},
        {edSumPlan, tr("Сумма по плану, руб")},
        {edExecutionTime, tr("Время выполнения, ч")},
    };
    for (const auto &figure : figures) {
        QDoubleEdit *field = figure.first;
        const QString value = field->dbText();
        if (field->text().trimmed().isEmpty() || compareNumbers(value, QStringLiteral(">"), QStringLiteral("0")))
            continue;
        field->setFocus();
        WindowMessage::critical(this, tr("Ошибка ввода"),
                                tr("%1: введите число больше 0 и не больше %2.")
                                    .arg(figure.second,
                                         shownFigure(field->largestMagnitudeText(), 0, field->decimals(), true)),
                                QMessageBox::Ok);
        field->setFocus();
        return false;
    }
    return true;
}

bool PanelRegularWork::refuseJobGroup(const QString &jobKey)
{
    const QString refusal = JobTree::jobRefusal(this, jobKey);
    if (refusal.isEmpty())
        return false;
    // A job that could not be read for a server gone: the message of the lost connection,
    // which names the server, is all the user is told.
    if (!recoverLostConnection(this))
        WindowMessage::critical(this, tr("Ошибка выбора работы"), refusal, QMessageBox::Ok);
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
    // A server that went away is told once (with the words of a read that met it already,
    // the list's), before anything of the run reads or writes.
    if (recoverLostConnection(this))
        return;
    if (!orders.jobKey.isEmpty() && refuseJobGroup(orders.jobKey))
        return;
    if (!fineFields())
        return;

    if (!acceptedFigures())
        return;

    pbOk->setEnabled(false);
    // Each month of the period has its share of the planned sum, also where it was issued
    // before: the months a run adds make up the rest of the sum.
    const QList<QDate> months = period.months();
    const QStringList sums = RegularWorkOrders::monthSums(edSumPlan->dbText(), months.size());
    RegularWorkOrders writer(orders, this);
    // A month that fails is rolled back and the other months are still made; the failures
    // are told once, at the end, with their reasons.
    QStringList issued;
    QStringList earlier;
    FailedMonths failed;
    QStringList failureDetails;
    for (int i = 0; i < months.size(); ++i) {
        const QDate &month = months.at(i);
        QStringList holders;
        switch (writer.writeOrder(month.year(), month.month(), sums.at(i), &recordCode, &holders)) {
        case RegularWorkOrders::Issued:
            issued << monthText(month);
            break;
        case RegularWorkOrders::AlreadyIssued:
            earlier << QStringLiteral("%1 (%2)").arg(monthText(month), holders.join(QStringLiteral(", ")));
            break;
        case RegularWorkOrders::Failed: {
            const QString reason = writer.failureReason();
            auto group = std::find_if(failed.begin(), failed.end(),
                                      [&reason](const QPair<QString, QStringList> &f) { return f.first == reason; });
            if (group == failed.end())
                failed.append({reason, {monthText(month)}});
            else
                group->second << monthText(month);
            if (!writer.failureDetails().isEmpty() && !failureDetails.contains(writer.failureDetails()))
                failureDetails << writer.failureDetails();
            break;
        }
        }
    }
    // A server gone during the run is told below with the months it stopped; the list,
    // which could not be read, stays as it was.
    if (failed.isEmpty() || !connectionLost(mainDatabase))
        populateList();
    pbOk->setEnabled(true);
    // Every month of the form issued (now or before): what it holds is stored.
    if (failed.isEmpty())
        takeInputsAsShown();
    const QString text = issuedText(issued, earlier, failed);
    if (text.isEmpty())
        return;
    QMessageBox *box = WindowMessage::make(this, failed.isEmpty() ? QMessageBox::Information : QMessageBox::Critical,
                                           tr("Наряды для регулярных работ"), text);
    // Every month in full, and the database's own words for the administrator, stay in the
    // details, which scroll: the message itself fits the screen with its button.
    const QString everyMonth = issuedDetails(issued, earlier, failed);
    if (!everyMonth.isEmpty())
        failureDetails.prepend(everyMonth);
    if (!failureDetails.isEmpty())
        box->setDetailedText(failureDetails.join(QLatin1Char('\n')));
    WindowMessage::exec(box);
}

void PanelRegularWork::NextOrder(QString Year, QString Month, QString SumForMonth, QString JobKey)
{
    RegularWorkSeries orders = series();
    orders.jobKey = JobKey;
    RegularWorkOrders writer(orders, this);
    if (writer.writeOrder(Year.toInt(), Month.toInt(), SumForMonth, &recordCode) == RegularWorkOrders::Failed)
        WindowMessage::critical(this, tr("Ошибка"), writer.failureReason(), QMessageBox::Ok);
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
