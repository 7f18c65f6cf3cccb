// The house passport read anew (Alt+R, "Обновить"): its rows, the row shown and the
// house's area.
#include "panelzvhouseconstructions.h"

#include "qdoubleedit.h"

bool PanelZvHouseConstructions::editsUnsaved()
{
    return areaTyped() || QReferencePanel::editsUnsaved();
}

QString PanelZvHouseConstructions::showStoredAnew()
{
    const QString told = QReferencePanel::showStoredAnew();
    if (!cmbHouse->currentCode().isEmpty())
        GetTotalArea();
    return told;
}
