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
    tblReference->refillKeepingCurrentCell([this] { populateTable(); });
    return QString();
}
