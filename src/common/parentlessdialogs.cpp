#include "parentlessdialogs.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Gives each dialog without a parent, as it is shown, the window it belongs to: the
// window that had the focus last and is still on the screen (the print dialog that opened
// a preview is gone by then), a plain window or a dialog, not a pop-up.
class ParentlessDialogOwner : public QObject
{
public:
    explicit ParentlessDialogOwner(QApplication *application)
        : QObject(application)
    {
        connect(application, &QGuiApplication::focusWindowChanged, this, &ParentlessDialogOwner::remember);
        remember(QGuiApplication::focusWindow());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window is shown to the window system after its show event, so the window it
        // belongs to is known in time.
        if (event->type() == QEvent::Show && watched->isWidgetType())
            attach(static_cast<QWidget *>(watched));
        return false;
    }

private:
    // The windows that had the focus, the latest first.
    QList<QPointer<QWindow>> focused;

    void remember(QWindow *window)
    {
        if (!window)
            return;
        focused.removeAll(window);
        focused.removeAll(nullptr);
        focused.prepend(window);
        while (focused.size() > 16)
            focused.removeLast();
    }

    QWindow *ownerOf(const QWindow *dialog) const
    {
        for (const QPointer<QWindow> &window : focused) {
            if (window && window != dialog && window->isVisible()
                && (window->type() == Qt::Window || window->type() == Qt::Dialog))
                return window;
        }
        return nullptr;
    }

    void attach(QWidget *dialog) const
    {
        if (dialog->windowType() != Qt::Dialog || dialog->parentWidget())
            return;
        QWindow *window = dialog->windowHandle();
        if (!window || window->transientParent())
            return;
        if (QWindow *owner = ownerOf(window))
            window->setTransientParent(owner);
    }
};

} // namespace

void keepParentlessDialogsAboveTheirWindow(QApplication &application)
{
    static QPointer<QObject> owner;
    if (owner && owner->parent() == &application)
        return;
    owner = new ParentlessDialogOwner(&application);
    application.installEventFilter(owner);
}
