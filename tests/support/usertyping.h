#pragma once
// Typing any text (Cyrillic included) key by key, as a user does; QTest::keyClicks
// only knows Latin-1 keys. Pasting a text through the clipboard with the paste keys.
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

// Copies the text to the clipboard and presses the platform's paste keys (Ctrl+V) in
// the widget, or `keys` where given (Shift+Insert pastes too).
inline void pasteText(QWidget *widget, const QString &text,
                      const QKeySequence &keys = QKeySequence(QKeySequence::Paste))
{
    QApplication::clipboard()->setText(text);
    QTest::keySequence(widget, keys);
}
