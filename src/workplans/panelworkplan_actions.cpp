// The buttons of the work-plan head and the double click on its list: a work order for
// the whole plan, the context search of houses and the printing of the plan; the plan's
// tariff that its expense lines make.
#include "panelworkplan.h"

#include "busycursor.h"
#include "housesearch.h"
#include "planexpenses.h"
#include "plantariffs.h"
#include "printoptions.h"
#include "qpopcombobox.h"
#include "qdoubleedit.h"
#include "qpoptableview.h"
#include "qprndialog.h"
#include "reportdispatcher.h"
#include "workplanprint.h"

void PanelWorkPlan::pbGoOrder_clicked()
{
    emit GoToOrder(PlanKey, QString(), QString(), QString());
}

void PanelWorkPlan::TabDblClicked()
{
    const QModelIndex current = tblReference->currentIndex();
    if (!current.isValid())
        return;
    const QString key = current.sibling(current.row(), 1).data(Qt::DisplayRole).toString();
    if (!key.isEmpty())
        emit PlanKeyChanged(PlanKey, true);
}

void PanelWorkPlan::pbContextSearchAddress_clicked()
{
    openHouseSearch(this, SLOT(ContextAddress(QString)));
}

void PanelWorkPlan::ContextAddress(QString AddressKey)
{
    cmbHouse->select(AddressKey);
}

void PanelWorkPlan::pbPrint_clicked()
{
    PrintOptions options;
    if (getPrintOptions(this, tr("План работ"), ShowCopies | ShowOptions, QStringList(), QStringList(), 0, &options) != 1)
        return;
    const QString file = whileBusy([&] { return printWorkPlan(PlanKey, !(options.options & OptionNoPageBreaks)); });
    if (!file.isEmpty())
        printReportFile(file, &options);
}

bool PanelWorkPlan::postSave()
{
    return PlanTariffs::bringAlong(this, recordCode, false, &refusal) == PlanTariffs::Outcome::Done;
}

void PanelWorkPlan::showTariffSource()
{
    const bool ofLines = PlanExpenses::planHasLines(cmbList->currentCode());
    edTariffSum->setReadOnly(ofLines);
    edTariffSum->setToolTip(ofLines ? tr("Тариф плана — сумма тарифов его строк затрат (вкладка «Состав»)")
                                    : QString());
}
