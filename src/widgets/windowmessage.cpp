#include "windowmessage.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Holds back the freeing of the box's window while the box waits: the code that showed the
// box, and the toolkit's code around it (a field left with Tab is in the middle of a change
// of focus), still use the window's widgets when the wait ends. A window freed meanwhile
// ends the wait at once, unanswered, and is freed after it.
class WindowHold : public QObject
{
public:
    WindowHold(QWidget *window, QMessageBox *box)
        : window(window)
        , box(box)
    {
        if (window)
            window->installEventFilter(this);
    }

    ~WindowHold() override
    {
        if (!window)
            return;
        window->removeEventFilter(this);
        if (freed)
            window->deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window || event->type() != QEvent::DeferredDelete)
            return false;
        freed = true;
        if (box)
            box->done(QMessageBox::NoButton);
        return true;
    }

private:
    QPointer<QWidget> window;
    QPointer<QMessageBox> box;
    bool freed = false;
};

} // namespace

namespace WindowMessage {

QMessageBox::StandardButton show(QWidget *widget, QMessageBox::Icon icon, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons)
{
    QWidget *window = widget ? widget->window() : nullptr;
    auto *box = new QMessageBox(icon, title, text, buttons, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const WindowHold hold(window, box);
    // exec() frees the box once it is answered; a box freed with its window (deleted at
    // once, not held back) ends the wait untouched. Either way unanswered is 0 (NoButton).
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

} // namespace WindowMessage
