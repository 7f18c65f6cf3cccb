#pragma once
// Typing helpers for widget tests: QTest::keyClicks handles only ASCII, the forms
// of the program are typed in Russian.
#include <QApplication>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace PopTesting {

// Types every character of `text` into `widget` as a key press and release.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const Qt::Key key = ch.unicode() < 128 && ch.isLetterOrNumber()
            ? Qt::Key(ch.toUpper().unicode())
            : (ch.isLetter() ? Qt::Key(ch.toUpper().unicode()) : Qt::Key(ch.unicode()));
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

// Presses a key on the widget that has the focus now.
inline void pressOnFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (target)
        QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

} // namespace PopTesting
