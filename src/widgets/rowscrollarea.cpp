#include "rowscrollarea.h"

#include "plainscrollarea.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

RowScrollArea::RowScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    makePlainScrollArea(this, new QWidget);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showFocused(now); });
}

QWidget *RowScrollArea::contents() const
{
    return widget();
}

bool RowScrollArea::scrolls() const
{
    return contents()->minimumSizeHint().width() > width();
}

int RowScrollArea::rowHeight() const
{
    const int inputs = contents()->sizeHint().height();
    return scrolls() ? inputs + horizontalScrollBar()->sizeHint().height() : inputs;
}

QSize RowScrollArea::sizeHint() const
{
    return QSize(contents()->sizeHint().width(), rowHeight());
}

QSize RowScrollArea::minimumSizeHint() const
{
    return QSize(horizontalScrollBar()->minimumSizeHint().width(), rowHeight());
}

void RowScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The scroll bar comes or goes: the row's height follows.
    if (scrolls() != scrolled) {
        scrolled = scrolls();
        updateGeometry();
    }
}

bool RowScrollArea::viewportEvent(QEvent *event)
{
    // The inputs asked for another size (a list filled, a caption changed).
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

void RowScrollArea::showFocused(QWidget *focused)
{
    if (!focused || !contents()->isAncestorOf(focused))
        return;
    // The whole input (a combo with its arrow, a field with its button), not only its
    // text cursor as ensureWidgetVisible would.
    const QRect place(focused->mapTo(contents(), QPoint(0, 0)), focused->size());
    ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1, place.height() / 2 + 1);
}
