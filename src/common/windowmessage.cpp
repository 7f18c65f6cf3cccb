#include "windowmessage.h"

#include <QApplication>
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

QWidget *windowOf(QWidget *widget)
{
    if (widget) {
        // A pop-up (a list that drops down) closes as the box appears: the box is its window's.
        QWidget *window = widget->window();
        while (window->windowType() == Qt::Popup && window->parentWidget())
            window = window->parentWidget()->window();
        return window;
    }
    // A plain window or a dialog: not a splash screen, a pop-up or a tool tip.
    QWidget *active = QApplication::activeWindow();
    if (!active || !(active->windowType() == Qt::Window || active->windowType() == Qt::Dialog))
        return nullptr;
    return active;
}

QMessageBox *make(QWidget *widget, QMessageBox::Icon icon, const QString &title, const QString &text,
                  QMessageBox::StandardButtons buttons)
{
    // The window is the box's parent from its making: a box given its parent later, and
    // answered in the middle of the window's own closing, closed the window with it.
    return new QMessageBox(icon, title, text, buttons, windowOf(widget));
}

QMessageBox::StandardButton show(QWidget *widget, QMessageBox::Icon icon, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox *box = make(widget, icon, title, text, buttons);
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    return exec(box);
}

QMessageBox::StandardButton exec(QMessageBox *box)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    const WindowHold hold(box->parentWidget(), box);
    // exec() frees the box once it is answered; a box freed with its window (deleted at
    // once, not held back) ends the wait untouched. Either way unanswered is 0 (NoButton).
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

} // namespace WindowMessage
