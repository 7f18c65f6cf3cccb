#include "linetextbeginnings.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>

namespace {

// Watches every line edit from its polishing on (before it is first shown, with the text
// it was given while built), every loss of the focus, and the mouse and the drags on line
// edits.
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
        switch (event->type()) {
        case QEvent::Polish:
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                follow(edit);
            break;
        case QEvent::FocusOut:
            left(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
            break;
        // The mouse places the cursor where it points (a press, the selection it drags, a
        // double click on a word), and so does a text dragged over the field and dropped.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                userWorksIn(edit);
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton) {
                if (auto *edit = qobject_cast<QLineEdit *>(watched))
                    userWorksIn(edit);
            }
            break;
        // A text dragged away again leaves the field as it showed before.
        case QEvent::DragLeave:
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                keepBeginning(edit);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The line edits the mouse or a drag works in while the event that does it is being
    // handled: forgotten as soon as the event loop goes on.
    QSet<const QObject *> underUserHand;

    void follow(QLineEdit *edit)
    {
        connect(edit, &QLineEdit::cursorPositionChanged, this, &LineTextBeginnings::cursorMoved,
                Qt::UniqueConnection);
        // A name chosen from a combo box's list (or completed and taken with Enter) replaces
        // the field's text whole: the user placed no cursor in it, so it shows from its
        // beginning also in the combo box the user is in.
        auto *combo = qobject_cast<QComboBox *>(edit->parentWidget());
        if (combo && combo->lineEdit() == edit)
            connect(combo, QOverload<int>::of(&QComboBox::activated), this, &LineTextBeginnings::nameChosen,
                    Qt::UniqueConnection);
        keepBeginning(edit);
    }

    void nameChosen()
    {
        auto *combo = qobject_cast<QComboBox *>(sender());
        if (combo && combo->lineEdit() && !combo->lineEdit()->hasSelectedText())
            combo->lineEdit()->setCursorPosition(0);
    }

    void userWorksIn(QLineEdit *edit)
    {
        if (underUserHand.isEmpty())
            QMetaObject::invokeMethod(this, [this]() { underUserHand.clear(); }, Qt::QueuedConnection);
        underUserHand.insert(edit);
    }

    void cursorMoved()
    {
        if (auto *edit = qobject_cast<QLineEdit *>(sender()))
            keepBeginning(edit);
    }

    void keepBeginning(QLineEdit *edit)
    {
        if (edit->cursorPosition() == 0 || edit->hasSelectedText() || underUserHand.contains(edit)
            || isWindowFocusField(edit))
            return;
        edit->setCursorPosition(0);
    }

    // The field has the focus, or its window gives the focus to it when it is active again
    // or first shown: the widget that takes the focus for it (a combo box or a spin box for
    // its line edit) is its window's focus widget.
    static bool isWindowFocusField(QLineEdit *edit)
    {
        if (edit->hasFocus())
            return true;
        QWidget *taker = edit;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        return taker->window()->focusWidget() == taker;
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
