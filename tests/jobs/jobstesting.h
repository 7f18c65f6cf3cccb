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

// What the shared checks of the harness need to know of a book of this subsystem.
inline RefBookTest::BookSpec bookSpec(const RefBookTest::WindowFactory &open, const QString &table,
                                      const QString &keyColumn, const QString &nameColumn,
                                      const QString &nameField = QString(), const QString &nameMessage = QString())
{
    RefBookTest::BookSpec spec;
    spec.open = open;
    spec.table = table;
    spec.keyColumn = keyColumn;
    spec.nameColumn = nameColumn;
    spec.nameField = nameField;
    spec.nameMessage = nameMessage;
    return spec;
}

// Picks from a combo's list like a user and gives the window its activation back,
// which the offscreen platform does not when the list closes: without it the field
// typed into next would never see the focus leave.
inline bool choose(QComboBox *combo, const QString &text)
{
    const bool picked = RefBookTest::RefBook::pick(combo, text);
    if (combo)
        QApplication::setActiveWindow(combo->window());
    QApplication::processEvents();
    return picked;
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

// Clicks the row of `table` whose column `keyColumn` holds `key`, as a user does (only
// where the user sees it).
inline bool clickRow(QPopTableView *table, int keyColumn, const QString &key)
{
    QAbstractItemModel *model = table->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, keyColumn).data().toString() != key)
            continue;
        return RefBookTest::RefBook::clickRow(table, row);
    }
    qWarning("no row of key %s", qPrintable(key));
    return false;
}

// Texts of one column of a table.
inline QStringList columnOf(QPopTableView *table, int column)
{
    QStringList texts;
    QAbstractItemModel *model = table->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// A stored number equals the expected decimal text, whatever the database keeps of its
// trailing zeros.
inline bool sameNumber(const QString &stored, const QString &expected)
{
    return !stored.isEmpty() && compareNumbers(stored, QStringLiteral("="), expected);
}

} // namespace JobsTesting
