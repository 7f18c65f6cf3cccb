#pragma once
// Typing any text (Cyrillic included) key by key, as a user does; QTest::keyClicks
// only knows Latin-1 keys. What a field (a line or a text edit) holds selected and typed
// over. Pasting a text through the clipboard with the paste keys. A key pressed as the
// keyboard gives it.
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QString>
#include <QtTest>

inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

// What was in the field selected and typed over, key by key.
inline void typeOver(QWidget *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    typeText(field, text);
    QApplication::processEvents();
}

// Copies the text to the clipboard and presses the platform's paste keys (Ctrl+V) in
// the widget, or `keys` where given (Shift+Insert pastes too).
inline void pasteText(QWidget *widget, const QString &text,
                      const QKeySequence &keys = QKeySequence(QKeySequence::Paste))
{
    QApplication::clipboard()->setText(text);
    QTest::keySequence(widget, keys);
}

// A key as the keyboard gives it to `target` (the Latin letter of a layout, or the Cyrillic
// one of the Russian layout on the same key), released where the focus is then.
inline void pressKey(QWidget *target, int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, modifiers);
    if (QWidget *still = QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::Release, still, Qt::Key(key), text, modifiers);
    QApplication::processEvents();
}

// The key given to the widget that has the focus (the test fails where none has it).
inline void pressInFocus(int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    pressKey(focused, key, text, modifiers);
}
