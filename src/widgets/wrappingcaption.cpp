/*
 * Measures the text unwrapped, adds the frame and margins of both sides, then takes the height
 * that fits that width.
 */
#include "wrappingcaption.h"

WrappingCaption::WrappingCaption(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

QSize WrappingCaption::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int frameAndMargins = margins.left() + margins.right() + 2 * margin();
    const int line = fontMetrics().size(0, text()).width() + frameAndMargins;
    return QSize(line, heightForWidth(line));
}
