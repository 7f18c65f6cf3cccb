// The order head read anew (Alt+R, "Обновить"): the list with its own criteria and its
// totals row, and the order shown as stored now.
#include "panelorderhead.h"

bool PanelOrderHead::editsUnsaved()
{
    // A new order being typed is kept by reading anew: it is no edit of a stored order.
    return !cmbList->currentCode().isEmpty() && holdsUnsavedInput();
}

QString PanelOrderHead::showStoredAnew()
{
    const QString shown = shownRecordCode();
    if (shown.isEmpty() || shownRecordGone() || cmbList->currentCode() != shown) {
        filter.shownKey.clear();
        const QString told = QReferencePanel::showStoredAnew();
        GetTableSumAdd();
        return told;
    }
    // The list keeps its own criteria (not the fields of the order shown) and the order
    // shown, which is loaded anew as another user may have stored it.
    populate2();
    return QString();
}
