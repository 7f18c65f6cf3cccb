/*
 * Strips a scroll area of its frame, focus and background and puts the contents into it.
 */
#include "plainscrollarea.h"

#include <QScrollArea>

void makePlainScrollArea(QScrollArea *area, QWidget *contents)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(contents);
    area->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns this fill on for the contents.
    contents->setAutoFillBackground(false);
}
