// The lines of the estimate read anew (Alt+R, "Обновить").
#include "panelsmetalines.h"

#include "listpositiondelegate.h"
#include "qsumtablewidget.h"

bool PanelSmetaLines::editsUnsaved()
{
    // The cell typed just before Alt+R is recalculated to be counted, and the cursor stays
    // where the user left it: "Нет" keeps everything as it was.
    const QPersistentModelIndex current = tblReference->currentIndex();
    const bool unsaved = hasUnsavedInput();
    if (current.isValid() && current != tblReference->currentIndex())
        tblReference->setCurrentIndex(current);
    return unsaved;
}

void PanelSmetaLines::noteShownRecord()
{
    // Noted before the head is read anew (which fills the lines again): the current cell
    // stays on its line.
    const int row = tblReference->currentRow();
    QStringList name;
    if (row >= 0) {
        for (const QString &text : {cellText(row, ColJobNumber), jobDelegate->shownName(tblReference->model()->index(row, ColJob))}) {
            if (!text.isEmpty())
                name << text;
        }
    }
    shownCell.note(tblReference, {ColLineKey}, name.join(QLatin1Char(' ')));
}

QString PanelSmetaLines::showStoredAnew()
{
    // Without an estimate (another user deleted it: the head has said so) there are no
    // lines.
    if (smetaKey.isEmpty())
        return QString();
    populateTable();
    // The estimate itself gone: the head tells it, not one of its lines.
    if (!loadedHead.found)
        return QString();
    return shownCell.restore(tblReference) ? QString() : shownCell.goneText();
}
