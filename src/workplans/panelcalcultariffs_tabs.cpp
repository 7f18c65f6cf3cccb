// The expense tabs of the tariff summary: built, handed the plan and the house's area,
// refreshed, cleared, focused, and asked to delete their current line.
#include "panelcalcultariffs.h"

#include "panelworkplanconstexps.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsumtablewidget.h"

#include <QTabWidget>

namespace {

enum ExpenseTab { ConstTab = 0, DefectTab = 1, ManageTab = 2 };

} // namespace

void PanelCalculTariffs::createExpenseTabs()
{
    pnlConstExps = new PanelWorkPlanConstExps(this, PlanKey, false);
    tabExps->addTab(pnlConstExps, tr("Постоянные затраты"));
    pnlDefectExps = new PanelZvWorkPlanDefectExps(this, PlanKey);
    tabExps->addTab(pnlDefectExps, tr("Затраты по дефектам"));
    pnlManageExps = new PanelZvWorkPlanManageExps(this, PlanKey, false);
    tabExps->addTab(pnlManageExps, tr("Затраты на управление"));
}

void PanelCalculTariffs::handOnPlan()
{
    // Each tab fills itself again and sends its sums without asking for a write, so the
    // kind's lines and the totals follow and the plan's row stays as it is.
    pnlConstExps->PlanKey = PlanKey;
    pnlConstExps->Area = houseArea;
    pnlConstExps->populate();
    pnlDefectExps->PlanKey = PlanKey;
    pnlDefectExps->Area = houseArea;
    pnlDefectExps->populate();
    pnlManageExps->PlanKey = PlanKey;
    pnlManageExps->Area = houseArea;
    pnlManageExps->populate();
}

void PanelCalculTariffs::operateSelection()
{
    switch (tabExps->currentIndex()) {
    case ConstTab:
        pnlConstExps->operateSelection(0);
        break;
    case DefectTab:
        pnlDefectExps->populate();
        break;
    case ManageTab:
        pnlManageExps->operateSelection(0);
        break;
    default:
        return;
    }
    focusCurrentTab();
}

void PanelCalculTariffs::operateTabChanged()
{
    focusCurrentTab();
}

void PanelCalculTariffs::focusCurrentTab()
{
    switch (tabExps->currentIndex()) {
    case ConstTab:
        pnlConstExps->cmbExpenditure->setFocus();
        break;
    case DefectTab:
        pnlDefectExps->tblReference->setCurrentCell(0, PanelZvWorkPlanDefectExps::WorkColumn);
        pnlDefectExps->tblReference->setFocus();
        break;
    case ManageTab:
        pnlManageExps->cmbExpenditure->setFocus();
        break;
    default:
        break;
    }
}

void PanelCalculTariffs::operateClearing(bool)
{
    const int shown = tabExps->currentIndex();
    if (shown < ConstTab || shown > ManageTab)
        return;
    clearTabs(shown);
    focusCurrentTab();
}

void PanelCalculTariffs::dropTypedInput()
{
    clearTabs(-1);
}

void PanelCalculTariffs::clearTabs(int shown)
{
    // The question weighed every tab: what it named goes from each, so that the next Esc
    // finds nothing typed.
    if (shown == ConstTab || partsHoldInput(pnlConstExps, true))
        pnlConstExps->operateClearing(shown == ConstTab);
    // Esc in the table takes back what was typed: the lines as stored (not at the start,
    // when the table was just read).
    if ((shown == DefectTab && !initPending()) || pnlDefectExps->hasUnsavedEdits())
        pnlDefectExps->populate();
    if (shown == ManageTab || partsHoldInput(pnlManageExps, true))
        pnlManageExps->operateClearing(shown == ManageTab);
}

void PanelCalculTariffs::operateDeletion()
{
    switch (tabExps->currentIndex()) {
    case ConstTab:
        pnlConstExps->operateDeletion();
        break;
    case DefectTab:
        pnlDefectExps->operateDeletion();
        break;
    case ManageTab:
        pnlManageExps->operateDeletion();
        break;
    default:
        break;
    }
}

void PanelCalculTariffs::showStored(const QString &kind)
{
    pnlConstExps->Area = houseArea;
    pnlDefectExps->Area = houseArea;
    pnlManageExps->Area = houseArea;
    if (kind != QLatin1String("const"))
        pnlConstExps->showStoredList();
    if (kind != QLatin1String("defect") && !pnlDefectExps->hasUnsavedEdits())
        pnlDefectExps->populate();
    if (kind != QLatin1String("manage"))
        pnlManageExps->showStoredList();
}

void PanelCalculTariffs::afterTabWrite(const QString &kind)
{
    // A write of one tab may have brought the lines of the others along (the house's area
    // changed meanwhile), and a refused one may follow another user's write.
    readHead();
    showStored(kind);
    emit tariff_changed(showWhetherUpToDate());
}
