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
    const int row = tblReference->currentRow();
    const int column = tblReference->currentColumn();
    populateTable();
    if (row >= 0 && row < tblReference->rowCount())
        tblReference->setCurrentCell(row, column);
    return QString();
}
