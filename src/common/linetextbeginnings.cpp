#include "linetextbeginnings.h"

#include "lineeditwidths.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QList>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>

namespace {

// Marks a field whose text the program put in while its window was not shown yet: how
// much of it shows is known once it is laid out.
const char filledUnshown[] = "_velmora_filledUnshown";
// Marks a field whose text the program put in (or the user chose from a list) and the user
// has not worked in since: where it holds its cursor is the program's choice.
const char programText[] = "_velmora_programText";

bool showsWhole(const QLineEdit *edit)
{
    return lineEditWholeTextWidth(edit, edit->displayText()) <= edit->width();
}

// A text put into the field the user works in (by the program, or chosen from a list):
// typing follows a text that fits; a longer one shows its beginning and is replaced by
// what is typed.
void showPutText(QLineEdit *edit)
{
    if (showsWhole(edit))
        edit->setCursorPosition(edit->text().size());
    else
        selectWholeText(edit);
}

// Keys that hand the work on (to the next field, to the window: Enter, Tab, Esc, the
// function keys and the Alt commands of the windows) rather than edit the field.
bool handsOn(const QKeyEvent *event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab
           || key == Qt::Key_Escape || (key >= Qt::Key_F1 && key <= Qt::Key_F35)
           || (event->modifiers() & Qt::AltModifier);
}

// Watches every line edit from its polishing on (before it is first shown, with the text
// it was given while built), every loss of the focus, and the mouse, the keys and the
// drags on line edits.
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
        case QEvent::Show:
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                shown(edit);
            break;
        case QEvent::Resize:
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                resized(edit);
            break;
        case QEvent::FocusIn:
            entered(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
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
        // A key typed into the field (also one that makes the program rewrite the field, as
        // a list that follows the typing does) edits it where its cursor stands.
        case QEvent::KeyPress:
            if (!handsOn(static_cast<QKeyEvent *>(event)))
                typedInto(static_cast<QWidget *>(watched));
            break;
        case QEvent::InputMethod:
            typedInto(static_cast<QWidget *>(watched));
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
    // The line edits the mouse, a key or a drag works in while the event that does it is
    // being handled: forgotten as soon as the event loop goes on.
    QSet<const QObject *> underUserHand;

    void follow(QLineEdit *edit)
    {
        connect(edit, &QLineEdit::cursorPositionChanged, this, &LineTextBeginnings::cursorMoved,
                Qt::UniqueConnection);
        connect(edit, &QLineEdit::textEdited, this, &LineTextBeginnings::textTyped, Qt::UniqueConnection);
        connect(edit, &QLineEdit::textChanged, this, &LineTextBeginnings::textPut, Qt::UniqueConnection);
        // A name chosen from a combo box's list (or completed and taken with Enter) replaces
        // the field's text whole: the user placed no cursor in it.
        auto *combo = qobject_cast<QComboBox *>(edit->parentWidget());
        if (combo && combo->lineEdit() == edit)
            connect(combo, QOverload<int>::of(&QComboBox::activated), this, &LineTextBeginnings::nameChosen,
                    Qt::UniqueConnection);
        keepBeginning(edit);
    }

    void nameChosen()
    {
        auto *combo = qobject_cast<QComboBox *>(sender());
        if (combo && combo->lineEdit()) {
            combo->lineEdit()->setProperty(programText, true);
            showPutText(combo->lineEdit());
        }
    }

    void userWorksIn(QLineEdit *edit)
    {
        edit->setProperty(programText, QVariant());
        if (underUserHand.isEmpty())
            QMetaObject::invokeMethod(this, [this]() { underUserHand.clear(); }, Qt::QueuedConnection);
        underUserHand.insert(edit);
    }

    // The line edit a key goes to: the widget itself, or the line edit of a combo box or a
    // spin box, which takes the keys for it.
    void typedInto(QWidget *widget)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            userWorksIn(edit);
            return;
        }
        for (QLineEdit *edit : widget->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (edit->focusProxy() == widget)
                userWorksIn(edit);
        }
    }

    void textTyped()
    {
        if (auto *edit = qobject_cast<QLineEdit *>(sender()))
            userWorksIn(edit);
    }

    // The text changed: by the user (typed, pasted, dropped) or in answer to the user's key
    // or mouse in the field, where the cursor stays as it is; otherwise the program put it
    // in. A field the user is not working in shows its beginning (cursorMoved).
    void textPut()
    {
        auto *edit = qobject_cast<QLineEdit *>(sender());
        if (!edit || underUserHand.contains(edit))
            return;
        edit->setProperty(programText, true);
        if (edit->hasSelectedText() || !isWindowFocusField(edit))
            return;
        if (!edit->isVisible()) {
            edit->setProperty(filledUnshown, true);
            return;
        }
        showPutText(edit);
    }

    void shown(QLineEdit *edit)
    {
        if (!edit->property(filledUnshown).toBool())
            return;
        edit->setProperty(filledUnshown, QVariant());
        if (isWindowFocusField(edit) && !edit->hasSelectedText() && edit->cursorPosition() == edit->text().size())
            showPutText(edit);
    }

    // A field narrowed by its layout (a window that opens smaller, a picker that gives
    // room to its next level) keeps showing the beginning of the program's text: the text
    // that fitted with the cursor after it is selected whole, its beginning in view.
    void resized(QLineEdit *edit)
    {
        if (!edit->property(programText).toBool() || underUserHand.contains(edit) || edit->hasSelectedText()
            || !isWindowFocusField(edit) || edit->cursorPosition() != edit->text().size() || showsWhole(edit))
            return;
        selectWholeText(edit);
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

    // The line edits `widget` shows its text in: itself, or those of a combo box or a spin
    // box, whose focus proxy it is and to which it hands its focus events directly.
    static QList<QLineEdit *> textFieldsOf(QWidget *widget)
    {
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            return {edit};
        QList<QLineEdit *> fields;
        for (QLineEdit *edit : widget->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (edit->focusProxy() == widget)
                fields << edit;
        }
        return fields;
    }

    // The user came into `widget` with a key (Tab, Shift+Tab, a shortcut): the line edit
    // selects its whole text, and a text longer than the field shows its beginning, the
    // cursor at its start. Done before the line edit's own handling, which keeps a
    // selection it finds.
    static void entered(QWidget *widget, Qt::FocusReason reason)
    {
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
            return;
        for (QLineEdit *edit : textFieldsOf(widget)) {
            if (edit->inputMask().isEmpty() && !edit->text().isEmpty() && !edit->hasSelectedText())
                selectWholeText(edit);
        }
    }

    // The user left `widget`: a line edit, or a widget that keeps the focus for the line
    // edit it shows its text in (a combo box's or a spin box's, whose focus proxy it is
    // and to which it hands its focus events directly). A pop-up or another window takes
    // the focus only for a while. A field left is no longer worked in, also when the keys
    // that leave it come in one go with the last ones typed into it: what the program puts
    // into it on the way out (a name completed) shows from its beginning.
    void left(QWidget *widget, Qt::FocusReason reason)
    {
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return;
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            underUserHand.remove(edit);
            edit->setCursorPosition(0);
            return;
        }
        for (QLineEdit *edit : widget->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (edit->focusProxy() == widget) {
                underUserHand.remove(edit);
                edit->setCursorPosition(0);
            }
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

void selectWholeText(QLineEdit *edit)
{
    const int length = edit->text().size();
    if (showsWhole(edit))
        edit->selectAll();
    else
        edit->setSelection(length, -length);
}

void selectWholeTextInView(QLineEdit *edit)
{
    // The character at either edge of the edit, as it shows its text now.
    const int length = edit->text().size();
    const int y = edit->height() / 2;
    const bool beginningInView = edit->cursorPositionAt(QPoint(0, y)) == 0;
    const bool endInView = edit->cursorPositionAt(QPoint(edit->width() - 1, y)) == length;
    if (beginningInView && !endInView)
        edit->setSelection(length, -length);
    else
        edit->selectAll();
}
