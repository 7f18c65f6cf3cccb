/*
 * Asks the primary screen anew on each call unless a width is fixed; without a screen the sizes
 * are 0, and a fixedWidth of 0 means no override.
 */
#include "desktopwidth.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

int fixedWidth = 0;

} // namespace

int availableDesktopWidth()
{
    if (fixedWidth > 0)
        return fixedWidth;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry().width();
    return 0;
}

void setAvailableDesktopWidth(int width)
{
    fixedWidth = width > 0 ? width : 0;
}

int availableDesktopHeight()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry().height();
    return 0;
}
