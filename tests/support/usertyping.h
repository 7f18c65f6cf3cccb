#pragma once
// Typing any text (Cyrillic included) key by key, as a user does; QTest::keyClicks
// only knows Latin-1 keys.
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
