#include "screenplacing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The height the title bar takes above a window (the frame's own is not known before the
// window is on the screen).
constexpr int titleBarRoom = 30;

// Keeps the window's frame within the screen once it is first exposed: the frame the
// window manager puts around it is known then. Goes when done, or with the window.
class FirstExposure : public QObject
{
public:
    explicit FirstExposure(QWidget *window)
        : QObject(window)
        , window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's handle is there once the window is shown.
        if (watched == window && event->type() == QEvent::Show && window->windowHandle() && !handleWatched) {
            handleWatched = true;
            window->windowHandle()->installEventFilter(this);
        } else if (watched == window->windowHandle() && event->type() == QEvent::Expose
                   && window->windowHandle()->isExposed()) {
            window->windowHandle()->removeEventFilter(this);
            window->removeEventFilter(this);
            keepFrameWithinScreen(window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *window;
    bool handleWatched = false;
};

} // namespace

QRect availableScreenArea(const QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize sizeWithinScreen(const QWidget *window, const QSize &wanted)
{
    const QRect area = availableScreenArea(window);
    if (area.isEmpty())
        return wanted;
    return QSize(qMin(wanted.width(), area.width()), qMin(wanted.height(), area.height() - titleBarRoom));
}

void keepFrameWithinScreen(QWidget *window)
{
    const QRect area = availableScreenArea(window);
    const QRect frame = window->frameGeometry();
    if (area.isEmpty() || area.contains(frame))
        return;
    // A fixed size leaves the frame out: where the two together are wider or higher than
    // the area, the window itself stays on it (below its title bar) and only the frame's
    // edges go past.
    const QRect inner = window->geometry();
    QRect placed = frame;
    if (frame.width() <= area.width())
        placed.moveLeft(qBound(area.left(), frame.left(), area.right() + 1 - frame.width()));
    else
        placed.moveLeft(area.left() - (inner.left() - frame.left()));
    if (frame.height() <= area.height())
        placed.moveTop(qBound(area.top(), frame.top(), area.bottom() + 1 - frame.height()));
    else
        placed.moveTop(area.top());
    if (placed.topLeft() != frame.topLeft())
        window->move(placed.topLeft());
}

void placeWithinScreen(QWidget *window, const QPoint &place, const QSize &wanted)
{
    const QRect area = availableScreenArea(window);
    const QSize size = sizeWithinScreen(window, wanted);
    QPoint at = place;
    if (!area.isEmpty()) {
        at.setX(qBound(area.left(), at.x(), area.right() + 1 - size.width()));
        at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - size.height()));
    }
    window->setGeometry(QRect(at, size));
    new FirstExposure(window);
}
