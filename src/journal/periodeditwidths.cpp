#include "periodeditwidths.h"

#include "panelperiodedit.h"
#include "qpopnamelistcombobox.h"
#include "qsellineedit.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionFrame>

int fourDigitEditWidth(const QLineEdit *edit)
{
    // Text margins of QLineEdit (2 on each side) and its cursor, wrapped in the frame the
    // style draws around the contents.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QFontMetrics metrics(edit->font());
    const QMargins margins = edit->textMargins();
    const QSize contents(metrics.horizontalAdvance(QStringLiteral("0000")) + 4 + 1 + margins.left() + margins.right(),
                         metrics.height());
    // The style's size of the contents leaves out the frame it takes off them again
    // when it lays out the text.
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width() + 2 * option.lineWidth;
}

void limitPeriodEditWidths(PanelPeriodEdit *period)
{
    const int year = fourDigitEditWidth(period->edYear);
    period->edYear->setMinimumWidth(year);
    period->edYear->setMaximumWidth(qMax(40, year));
    period->cmbMonth->setMaximumWidth(80);
}
