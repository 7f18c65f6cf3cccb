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
    // The list not read: the form keeps its row as shown, the house's area with it.
    if (!cmbHouse->currentCode().isEmpty() && !listUnread())
        GetTotalArea();
    return told;
}
