#pragma once
// A context search ("Поиск" beside a house or a job) opened by its button, a part of the name
// typed into it as a user types (the search the active window), and what it found taken with
// "OK".
#include "searchcancel.h"
#include "usertyping.h"

namespace SearchChoice {

// Clicks `button`, waits for the search, types `fragment`, clicks "OK" once the search has
// found what it names; true once its window is gone.
inline bool choose(QAbstractButton *button, const QString &fragment)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QPointer<DlgContextSearch> search;
    if (!QTest::qWaitFor([&search] { return (search = SearchCancel::openSearch()) != nullptr; }, 5000))
        return false;
    if (!QTest::qWaitFor([&search] { return search && search->panel->edSearch; }, 5000))
        return false;
    // The search is the window the user works in, as the window system makes it.
    QApplication::setActiveWindow(search);
    search->panel->edSearch->setFocus();
    typeText(search->panel->edSearch, fragment);
    if (!QTest::qWaitFor([&search] { return search && search->panel->pbOk->isEnabled(); }, 5000))
        return false;
    QTest::mouseClick(search->panel->pbOk, Qt::LeftButton);
    return QTest::qWaitFor([&search] { return search.isNull() || !search->isVisible(); }, 5000);
}

} // namespace SearchChoice
