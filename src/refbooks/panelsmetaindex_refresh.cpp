// The price indexes of the date shown, changed and not saved: what reading the book anew
// (Alt+R, "Обновить") would drop.
#include "panelsmetaindex.h"

#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"

bool PanelSmetaIndex::editsUnsaved()
{
    if (cmbList->currentIndex() < 0)
        return false;
    QStringList typed;
    for (QDoubleEdit *value : edValues)
        typed << value->dbText();
    return edStartDate->edDate->dbText(false) != loadedDate || typed != loadedValues;
}
