// The expense tabs of the tariff summary: built, handed the plan and the house's area,
// refreshed, cleared and focused.
#include "panelcalcultariffs.h"

#include <QTabWidget>

void PanelCalculTariffs::createExpenseTabs()
{
}

void PanelCalculTariffs::handOnPlan()
{
}

void PanelCalculTariffs::operateSelection()
{
}

void PanelCalculTariffs::operateTabChanged()
{
    focusCurrentTab();
}

void PanelCalculTariffs::focusCurrentTab()
{
}

void PanelCalculTariffs::operateClearing(bool)
{
}
