// The lines of the inspection sheet read anew (Alt+R, "Обновить").
#include "panelzvinspectionsheetlines.h"

#include "qsumtablewidget.h"

#include <QTableWidgetItem>

bool PanelZvInspectionSheetLines::editsUnsaved()
{
    return hasUnsavedLines();
}

void PanelZvInspectionSheetLines::noteShownRecord()
{
    // Noted before the head is read anew (which fills the lines again): the current cell
    // is found again by its line's key, or by its construction's where the row has no line.
    const int row = tblReference->currentRow();
    QStringList name;
    for (int column : {ElementColumn, MaterialColumn}) {
        const QTableWidgetItem *item = row >= 0 ? tblReference->item(row, column) : nullptr;
        if (item && !item->text().isEmpty())
            name << item->text();
    }
    shownCell.note(tblReference, {LineKeyColumn, ConstructionKeyColumn}, name.join(QStringLiteral(", ")));
}

QString PanelZvInspectionSheetLines::showStoredAnew()
{
    // Without a sheet (another user deleted it: the head has said so) there are no lines.
    if (SheetKey.isEmpty())
        return QString();
    populateTable();
    return shownCell.restore(tblReference) ? QString() : shownCell.goneText();
}
