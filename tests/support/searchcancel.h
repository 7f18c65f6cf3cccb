#pragma once
// A context search ("Поиск" beside a house or a job) opened by its button and cancelled
// as a user does: "Отмена", or Esc on the empty fragment.
#include "dlgcontextsearch.h"
#include "panelcontextsearch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace SearchCancel {

// The context-search window on the screen, if one is open.
inline DlgContextSearch *openSearch()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *search = qobject_cast<DlgContextSearch *>(widget);
        if (search && search->isVisible())
            return search;
    }
    return nullptr;
}

// Clicks `button`, waits for the search, cancels it; true once its window is gone.
inline bool cancel(QAbstractButton *button, bool escape)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QPointer<DlgContextSearch> search;
    if (!QTest::qWaitFor([&search] { return (search = openSearch()) != nullptr; }, 5000))
        return false;
    if (escape)
        QTest::keyClick(search->panel->edSearch, Qt::Key_Escape);
    else
        QTest::mouseClick(search->panel->pbCancel, Qt::LeftButton);
    return QTest::qWaitFor([&search] { return search.isNull(); }, 5000);
}

} // namespace SearchCancel
