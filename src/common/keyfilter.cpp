#include "keyfilter.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool noClickByEnter(QObject *object)
{
    return object->property("buttonNoClickByEnter").toBool();
}

// A pop-up (a combo's list, a completer's list, a menu) is open, or the key arrives in
// one: Esc belongs to it and closes it, the form under it stays as it is.
bool popupTakesEscape(QObject *watched)
{
    if (QApplication::activePopupWidget())
        return true;
    const auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window()->windowType() == Qt::Popup;
}

void sendKey(QObject *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent replacement(type, key, modifiers, text);
    QApplication::sendEvent(target, &replacement);
}

} // namespace

int enterKeyFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return KeyNotHandled;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
    const bool ctrlOrAlt = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    const bool onlyAlt = (modifiers & ~Qt::KeypadModifier) == Qt::AltModifier;
    auto *button = qobject_cast<QPushButton *>(watched);

    if (event->type() == QEvent::KeyPress) {
        if (isEnterKey(key)) {
            if (ctrlOrAlt)
                return KeyNotHandled;
            if (button && !noClickByEnter(button)) {
                sendKey(watched, QEvent::KeyPress, Qt::Key_Space, modifiers, QStringLiteral(" "));
                return KeyHandled;
            }
            if (auto *combo = qobject_cast<QComboBox *>(watched)) {
                const QLineEdit *edit = combo->lineEdit();
                if (edit && edit->hasSelectedText() && edit->selectionStart() > 0)
                    return KeyNotHandled;
            }
            sendKey(watched, QEvent::KeyPress, Qt::Key_Tab, modifiers, QString());
            return KeyHandled;
        }
        if (key == Qt::Key_Escape)
            return popupTakesEscape(watched) ? KeyNotHandled : KeyClear;
        if (onlyAlt && (key == Qt::Key_D || key == 0x412))
            return KeyDelete;
        if (onlyAlt && (key == Qt::Key_R || key == 0x41A))
            return KeyRefresh;
        if (key == Qt::Key_F11 || (onlyAlt && key == Qt::Key_F1))
            return KeyHelp;
        return KeyNotHandled;
    }

    // Key release: complete the click begun by the press of Enter on a button.
    if (isEnterKey(key) && !ctrlOrAlt && button && !noClickByEnter(button)) {
        sendKey(watched, QEvent::KeyRelease, Qt::Key_Space, modifiers, QStringLiteral(" "));
        return KeyHandled;
    }
    return KeyNotHandled;
}

static void installOnChildren(QObject *filter, QObject *parent)
{
    const QObjectList children = parent->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            child->installEventFilter(filter);
        installOnChildren(filter, child);
    }
}

void installFilterRecursive(QObject *filter, QWidget *root)
{
    if (filter && root)
        installOnChildren(filter, root);
}
