#include "lineeditwidths.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace {

// What a line edit keeps around the room it draws its text in: the frame and padding the
// style keeps inside a wide edit (QLineEdit draws its text in the rest: its contents
// rectangle less the text margins and 2 px on either side), the text margins and the
// contents margins.
int aroundLineEditText(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const int wide = 1000;
    option.rect = QRect(0, 0, wide, qMax(edit->height(), 1));
    const int frame = wide - edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width();
    const QMargins contents = edit->contentsMargins();
    const QMargins margins = edit->textMargins();
    const int ownMargins = 2 * 2;
    return contents.left() + contents.right() + frame + margins.left() + margins.right() + ownMargins;
}

// The natural width of the text as QLineEdit lays out its line.
int laidOutTextWidth(const QLineEdit *edit, const QString &text)
{
    QTextLayout layout(text, edit->font());
    QTextOption textOption = layout.textOption();
    textOption.setTextDirection(edit->layoutDirection());
    textOption.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(textOption);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return qRound(line.naturalTextWidth());
}

} // namespace

int lineEditWholeTextWidth(const QLineEdit *edit, const QString &text)
{
    const QFontMetrics metrics(edit->font());
    const int cursor = 1;
    const int overhangs = qMax(0, -metrics.minLeftBearing()) + qMax(0, -metrics.minRightBearing());
    return aroundLineEditText(edit) + laidOutTextWidth(edit, text) + cursor + overhangs;
}

int lineEditBeginningWidth(const QLineEdit *edit, const QString &beginning)
{
    if (beginning.isEmpty())
        return aroundLineEditText(edit);
    const QFontMetrics metrics(edit->font());
    const int overhangs = qMax(0, -metrics.leftBearing(beginning.front())) + qMax(0, -metrics.rightBearing(beginning.back()));
    return aroundLineEditText(edit) + laidOutTextWidth(edit, beginning) + overhangs;
}
