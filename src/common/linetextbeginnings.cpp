#include "linetextbeginnings.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Watches every line edit from its polishing on (before it is first shown, with the text
// it was given while built) and every loss of the focus.
class LineTextBeginnings : public QObject
{
public:
    explicit LineTextBeginnings(QApplication *application)
        : QObject(application)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Polish) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                follow(edit);
        } else if (event->type() == QEvent::FocusOut) {
            left(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        }
        return false;
    }

private:
    void follow(QLineEdit *edit)
    {
        connect(edit, &QLineEdit::cursorPositionChanged, this, &LineTextBeginnings::cursorMoved,
                Qt::UniqueConnection);
        keepBeginning(edit);
    }

    void cursorMoved()
    {
        if (auto *edit = qobject_cast<QLineEdit *>(sender()))
            keepBeginning(edit);
    }

    static void keepBeginning(QLineEdit *edit)
    {
        if (edit->cursorPosition() != 0 && !edit->hasFocus() && !edit->hasSelectedText())
            edit->setCursorPosition(0);
    }

    // The user left `widget`: a line edit, or a widget that keeps the focus for the line
    // edit it shows its text in (a combo box's or a spin box's, whose focus proxy it is
    // and to which it hands its focus events directly). A pop-up or another window takes
    // the focus only for a while.
    static void left(QWidget *widget, Qt::FocusReason reason)
    {
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return;
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            edit->setCursorPosition(0);
            return;
        }
        for (QLineEdit *edit : widget->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (edit->focusProxy() == widget)
                edit->setCursorPosition(0);
        }
    }
};

} // namespace

void showLineTextBeginnings(QApplication &application)
{
    static QPointer<QObject> watcher;
    if (watcher && watcher->parent() == &application)
        return;
    watcher = new LineTextBeginnings(&application);
    application.installEventFilter(watcher);
}
