/*
 * Rereads the list only when the first choice of a non-empty code missed.
 */
#include "comboselection.h"

#include "qpopcombobox.h"

void selectReadingAgain(QPopComboBox *combo, const QString &code)
{
    combo->select(code);
    if (code.isEmpty() || combo->currentCode() == code)
        return;
    combo->populate();
    combo->select(code);
}
