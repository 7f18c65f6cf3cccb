/*
 * An event filter swallows the window commands typed into a text question before its widgets can
 * act on them. It sits on the dialog and on the widgets inside it, and passes on whatever the
 * shared key filter does not name as refresh, delete or help.
 */
#include "questionkeys.h"

#include "keyfilter.h"

#include <QEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class WindowKeysOut : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        // Enter and Esc are not asked: the shared filter would turn Enter into a move.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            return false;
        const int command = enterKeyFilter(watched, event);
        return command == KeyRefresh || command == KeyDelete || command == KeyHelp;
    }
};

} // namespace

void keepWindowKeysOutOf(QInputDialog *question)
{
    if (!question)
        return;
    // The question owns the filter, so both are destroyed together.
    auto *filter = new WindowKeysOut(question);
    question->installEventFilter(filter);
    // Only widgets that exist at this moment get the filter.
    for (QWidget *widget : question->findChildren<QWidget *>())
        widget->installEventFilter(filter);
}
