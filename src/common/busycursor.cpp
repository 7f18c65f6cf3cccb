/*
 * Each guard pushes a wait cursor on Qt's override-cursor stack and pops it when destroyed. The
 * first guard also installs an application-wide event filter that pushes an arrow when a modal
 * window shows; the last one deletes it. The count and filter pointer are unlocked globals, so
 * guards belong on the GUI thread.
 */
#include "busycursor.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// While a guard lives: the ordinary cursor over each modal window that is shown, until
// it hides again (or the last guard goes).
class ModalWindowsCursor : public QObject
{
public:
    ~ModalWindowsCursor() override
    {
        for (int i = 0; i < shownModal.size(); ++i)
            QApplication::restoreOverrideCursor();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow())
            return false;
        const int shownAt = shownModal.indexOf(widget);
        // A repeated Show of a listed window pushes no second arrow, since its one Hide pops only
        // one.
        if (event->type() == QEvent::Show && widget->isModal() && shownAt < 0) {
            shownModal.append(widget);
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        } else if (event->type() == QEvent::Hide && shownAt >= 0) {
            shownModal.removeAt(shownAt);
            QApplication::restoreOverrideCursor();
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> shownModal;
};

int guards = 0;
ModalWindowsCursor *modalWindows = nullptr;

} // namespace

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (guards++ == 0 && qApp) {
        modalWindows = new ModalWindowsCursor;
        qApp->installEventFilter(modalWindows);
    }
}

BusyCursor::~BusyCursor()
{
    if (--guards == 0) {
        // Comes before the restore below: the filter's destructor pops the arrows of windows still
        // open, leaving this guard's wait cursor on top.
        delete modalWindows;
        modalWindows = nullptr;
    }
    QApplication::restoreOverrideCursor();
}
