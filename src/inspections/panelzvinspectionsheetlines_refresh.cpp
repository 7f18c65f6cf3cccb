// The lines of the inspection sheet read anew (Alt+R, "Обновить").
#include "panelzvinspectionsheetlines.h"

#include "qsumtablewidget.h"

bool PanelZvInspectionSheetLines::editsUnsaved()
{
    return hasUnsavedLines();
}

QString PanelZvInspectionSheetLines::showStoredAnew()
{
    // Without a sheet (another user deleted it: the head has said so) there are no lines.
    if (SheetKey.isEmpty())
        return QString();
    const int row = tblReference->currentRow();
    const int column = tblReference->currentColumn();
    populateTable();
    if (row >= 0 && row < tblReference->rowCount())
        tblReference->setCurrentCell(row, column);
    return QString();
}
