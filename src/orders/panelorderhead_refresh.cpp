// The order head read anew (Alt+R, "Обновить"): the order shown as stored now, then the
// list of the period and its totals row.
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
        const QString told = QReferencePanel::showStoredAnew();
        GetTableSumAdd();
        return told;
    }
    // The head's house, firms, reason and sums filter the list: they are read first, so
    // that the order another user changed stays in the list it now belongs to.
    operateSelection(cmbList->currentIndex());
    populate2();
    return QString();
}
