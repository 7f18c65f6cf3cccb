#pragma once
// Typing helpers for widget tests: QTest::keyClicks handles only ASCII, the forms
// of the program are typed in Russian.
#include <QApplication>
#include <QString>
#include <QWidget>
#include <QtTest>

#include "usertyping.h"

namespace PopTesting {

using ::typeText;

// Presses a key on the widget that has the focus now.
inline void pressOnFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (target)
        QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

} // namespace PopTesting

#include <QAbstractItemView>
#include <QComboBox>

namespace PopTesting {

// Opens the combo's list and clicks the row whose text is `text`, as a user picks.
inline bool pickFromPopup(QComboBox *combo, const QString &text)
{
    const int row = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0)
        return false;
    combo->setFocus();
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    if (!view->isVisible())
        return false;
    view->scrollTo(view->model()->index(row, combo->modelColumn()));
    const QRect rect = view->visualRect(view->model()->index(row, combo->modelColumn()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
    // The offscreen platform does not hand activation back when the list closes.
    QApplication::setActiveWindow(combo->window());
    QApplication::processEvents();
    return combo->currentIndex() == row;
}

} // namespace PopTesting
