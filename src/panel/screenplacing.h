#pragma once
// A window kept within the screen it is on: no larger than the screen's available area
// (its height leaves room for the title bar), and moved, once the window manager has put
// its frame around it, so that the frame stands within that area. Where the window with
// its frame is wider or higher than the area, the window itself stays on it (below its
// title bar) and only the frame's edges go past.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The area of the window's screen (or of the primary screen) that windows may take: the
// desktop without its task bars.
QRect availableScreenArea(const QWidget *window);

// The largest part of `wanted` that the window's screen has room for.
QSize sizeWithinScreen(const QWidget *window, const QSize &wanted);

// Moves the window, with the frame the window manager gave it, within the available area.
void keepFrameWithinScreen(QWidget *window);

// Gives a window not yet shown its place and size, as far as its screen has room for
// them; its frame is kept within the screen when the window first appears.
void placeWithinScreen(QWidget *window, const QPoint &place, const QSize &wanted);
