#pragma once
// The windows of the jobs subsystem as their openers make them, for the reference-book
// harness, and small readers of the tests.
#include "refbookharness.h"

#include "decimaltext.h"
#include "dlgzvjobticketelements.h"

#include <QWidget>

namespace JobsTesting {

// The elements window of one kind, opened like a reference book.
inline RefBookTest::WindowFactory elementsWindow(int elementType)
{
    return [elementType](QWidget *parent, const QString &code, bool notifySaved) -> QModMainWindow * {
        return new DlgZvJobTicketElements(parent, elementType, code, notifySaved);
    };
}

// Names of the widgets among `names` that the form shows.
inline QStringList shownOf(QWidget *form, const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names) {
        QWidget *widget = form->findChild<QWidget *>(name);
        if (widget && widget->isVisibleTo(form))
            shown << name;
    }
    return shown;
}

// A stored number equals the expected decimal text, whatever the database keeps of its
// trailing zeros.
inline bool sameNumber(const QString &stored, const QString &expected)
{
    return !stored.isEmpty() && compareNumbers(stored, QStringLiteral("="), expected);
}

} // namespace JobsTesting
