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
    // The lines asked for anew: a read that fails again is told again (once for the whole
    // refreshing, in which the head's sheet read anew reads the lines too).
    failureToldOf.clear();
    choicesFailureTold = false;
}

QString PanelZvInspectionSheetLines::showStoredAnew()
{
    // Without a sheet (another user deleted it: the head has said so) there are no lines.
    if (SheetKey.isEmpty())
        return QString();
    // The defects and units as stored now (another user's new or renamed ones), as every
    // drop-down reads its list again.
    readCellChoices();
    populateTable();
    // Lines not read say nothing of the line that was current: the failure was told.
    if (!linesRead)
        return QString();
    return shownCell.restore(tblReference) ? QString() : shownCell.goneText();
}
