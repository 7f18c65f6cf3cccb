// The lines of the estimate read anew (Alt+R, "Обновить").
#include "panelsmetalines.h"

#include "qsumtablewidget.h"

bool PanelSmetaLines::editsUnsaved()
{
    return hasUnsavedInput();
}

QString PanelSmetaLines::showStoredAnew()
{
    // Without an estimate (another user deleted it: the head has said so) there are no
    // lines.
    if (smetaKey.isEmpty())
        return QString();
    tblReference->refillKeepingCurrentCell([this] { populateTable(); });
    return QString();
}
