/*
 * Bounds two fields of a period panel by measured text widths: a year measuring 46 pixels raises
 * its 40-pixel maximum to 46.
 */
#include "periodeditwidths.h"

#include "panelperiodedit.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"
#include "textfitwidths.h"

#include <QComboBox>

void limitPeriodEditWidths(PanelPeriodEdit *period)
{
    const int year = lineEditTextWidth(period->edYear, FitText::year());
    period->edYear->setMinimumWidth(year);
    period->edYear->setMaximumWidth(qMax(40, year));
    period->cmbMonth->setMaximumWidth(qMax(80, period->cmbMonth->widestItemWidth()));
}
