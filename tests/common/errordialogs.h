#pragma once
// The database-error dialogs that a test has made the code under test open.
#include "errdialog.h"

#include <QApplication>
#include <QList>

// The error dialogs open as top-level windows (opened without a parent).
inline QList<QErrDialog *> errorDialogs()
{
    QList<QErrDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QErrDialog *>(widget))
            dialogs << dialog;
    }
    return dialogs;
}

// The number of error dialogs opened since the previous call: each dialog counts once.
inline int newErrorDialogs()
{
    int count = 0;
    for (QErrDialog *dialog : errorDialogs()) {
        if (!dialog->property("counted").toBool()) {
            dialog->setProperty("counted", true);
            ++count;
        }
    }
    return count;
}

inline void deleteErrorDialogs()
{
    qDeleteAll(errorDialogs());
}
