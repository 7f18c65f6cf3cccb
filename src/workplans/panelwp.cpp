#include "panelwp.h"

#include "keyfilter.h"
#include "panelcalcultariffs.h"
#include "panelworkplanconstexps.h"
#include "panelworkplan.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "worktabs.h"

#include <QTabWidget>

namespace {

const int headTab = 0;
const int linesTab = 1;

} // namespace

PanelWP::PanelWP(QWidget *parent, QString SheetKey)
    : RecordlessPanel(parent, DeferredInit)
    , SheetKey(SheetKey)
{
    hideOkRow();
    setObjectName(QStringLiteral("PanelWP"));
    createWidgets();
    installFilterRecursive(this, this);
    createActions();
}

PanelWP::~PanelWP() = default;

void PanelWP::createWidgets()
{
    const WorkTabs frame = createWorkTabs(this);
    grid = frame.grid;
    tabWidget = frame.tabs;

    pnlWorkPlan = new PanelWorkPlan(this, QString(), true, SheetKey);
    tabWidget->addTab(pnlWorkPlan, tr("Шапка"));
    pnlCalculTariffs = new PanelCalculTariffs(this, pnlWorkPlan->PlanKey);
    tabWidget->addTab(pnlCalculTariffs, tr("Состав"));

    connect(pnlWorkPlan, SIGNAL(PlanKeyChanged(QString,bool)), this, SLOT(ChangeSheetPlanKey(QString,bool)));
    connect(pnlCalculTariffs->pnlConstExps, SIGNAL(ChangeConstExps(QString,QString,QString,bool)), pnlCalculTariffs,
            SLOT(EditInfo(QString,QString,QString,bool)));
    connect(pnlCalculTariffs->pnlDefectExps, SIGNAL(ChangeDefectExps(QString,QString,QString,bool)), pnlCalculTariffs,
            SLOT(EditInfo(QString,QString,QString,bool)));
    connect(pnlCalculTariffs->pnlManageExps, SIGNAL(ChangeManageExps(QString,QString,QString,bool)), pnlCalculTariffs,
            SLOT(EditInfo(QString,QString,QString,bool)));
    connect(pnlCalculTariffs, SIGNAL(tariff_changed(QString)), this, SLOT(from_tariff_changed()));
    connect(tabWidget, SIGNAL(currentChanged(int)), this, SLOT(operateTabChanged()));
    tabWidget->setTabEnabled(linesTab, !pnlWorkPlan->PlanKey.isEmpty());
}

void PanelWP::enableLinesByList()
{
    tabWidget->setTabEnabled(linesTab, !pnlWorkPlan->cmbList->currentCode().isEmpty());
}

void PanelWP::ChangeSheetPlanKey(QString PlanKey, bool NeedFocusChange)
{
    if (headShowsStoredTariff)
        return;
    pnlWorkPlan->showTariffSource();
    pnlCalculTariffs->PlanKey = PlanKey;
    pnlCalculTariffs->initInfo();
    tabWidget->setTabEnabled(linesTab, !PlanKey.isEmpty());
    if (NeedFocusChange)
        GoToLines();
}

void PanelWP::GoToLines()
{
    tabWidget->setTabEnabled(linesTab, true);
    tabWidget->setCurrentIndex(linesTab);
    operateSelection();
}

void PanelWP::operateSelection()
{
    switch (tabWidget->currentIndex()) {
    case headTab:
        pnlWorkPlan->operateSelection(-1);
        break;
    case linesTab:
        pnlCalculTariffs->initInfo();
        pnlCalculTariffs->operateSelection();
        break;
    default:
        break;
    }
}

void PanelWP::operateClearing(bool)
{
    if (tabWidget->currentIndex() == headTab)
        pnlWorkPlan->operateClearing(true);
    else if (tabWidget->currentIndex() == linesTab)
        pnlCalculTariffs->operateClearing(true);
    enableLinesByList();
}

void PanelWP::operateClearing()
{
    operateClearing(true);
}

void PanelWP::ChangeSheetPlanKeyFromMain(QString SheetKey)
{
    this->SheetKey = SheetKey;
    pnlWorkPlan->SheetKey = SheetKey;
    pnlWorkPlan->operateClearing(true);
    pnlWorkPlan->populate();
    pnlWorkPlan->initFromInspectionSheet();
    pnlCalculTariffs->PlanKey = pnlWorkPlan->PlanKey;
    pnlCalculTariffs->initInfo();
    enableLinesByList();
}

void PanelWP::ChangeSheetPlanKeyFromMain()
{
    ChangeSheetPlanKeyFromMain(QString());
}

void PanelWP::from_tariff_changed()
{
    const QString current = pnlWorkPlan->cmbList->currentCode();
    headShowsStoredTariff = true;
    pnlWorkPlan->populate();
    pnlWorkPlan->cmbList->select(current);
    headShowsStoredTariff = false;
    pnlWorkPlan->showTariffSource();
    // A plan another user deleted meanwhile is no longer shown anywhere.
    if (pnlWorkPlan->PlanKey != pnlCalculTariffs->PlanKey)
        ChangeSheetPlanKey(pnlWorkPlan->PlanKey, false);
}

void PanelWP::operateTabChanged()
{
    if (tabWidget->currentIndex() == headTab) {
        if (pnlWorkPlan->edDate->isEnabled()) {
            pnlWorkPlan->edDate->setFocus();
        } else {
            pnlWorkPlan->edTariffSum->setFocus();
            pnlWorkPlan->edTariffSum->selectAll();
        }
    } else if (tabWidget->currentIndex() == linesTab) {
        pnlCalculTariffs->operateTabChanged();
    }
}
