#pragma once
// A combo's list opened as the user opens it, and keys pressed as the keyboard gives them:
// through the window system to the window that has the keyboard, so that an open pop-up
// (a list, a completer, a menu) takes them before the form under it, and the release
// goes where the focus is once the pop-up has closed.
#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace PopupKeys {

inline bool popupOpen()
{
    return QApplication::activePopupWidget() != nullptr;
}

// Waits for a pop-up just asked to open, and for what its showing set going in the
// window system (its activation), as a user looks at the open list before pressing a key.
inline bool waitForPopup()
{
    if (!QTest::qWaitFor(popupOpen, 2000))
        return false;
    QApplication::processEvents();
    return popupOpen();
}

// Opens the combo's list; true once it is the open pop-up.
inline bool openList(QComboBox *combo)
{
    if (!combo)
        return false;
    combo->setFocus(Qt::OtherFocusReason);
    combo->showPopup();
    return waitForPopup();
}

// The key pressed and released on the keyboard: the open pop-up takes it, else the
// window of the focused field (else the active window).
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::activePopupWidget();
    if (!target && QApplication::focusWidget())
        target = QApplication::focusWidget()->window();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY2(target && target->windowHandle(), "no window takes the keyboard");
    QTest::keyClick(target->windowHandle(), key, modifiers);
    QApplication::processEvents();
}

} // namespace PopupKeys
