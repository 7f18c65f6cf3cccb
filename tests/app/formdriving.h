#pragma once
// A window's form driven as the user drives it: its deferred fills awaited, a field typed
// over key by key, Esc pressed in it, a row of its list clicked; what a field shows, and the
// words of the question asked before typed input goes.
#include "formreading.h"
#include "usertyping.h"

#include "qabstractbasepanel.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qreferencepanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace FormDriving {

using namespace FormReading;

// What the question before typed input goes says, whatever the window.
inline const QString notSaved = QStringLiteral("не сохранен");

// The window's deferred fills done and its events handled (a window gone meanwhile too).
inline bool settled(QWidget *window)
{
    const bool done = QTest::qWaitFor([window] { return !window || !initialising(window); }, 5000);
    QTest::qWait(150);
    QApplication::processEvents();
    return done;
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

inline void pressEsc(QWidget *field)
{
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_Escape);
    QApplication::processEvents();
}

// The text a line or text field shows; a mark of its own for anything else, so that it equals
// no text stored.
inline QString shownText(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        return text->toPlainText();
    return QStringLiteral("<no field>");
}

// The input of a book's form the user types into first: its name, else its first line edit
// that can be typed into and is no part of a drop-down or a list.
inline QLineEdit *firstField(QWidget *window)
{
    auto *named = window->findChild<QLineEdit *>(QStringLiteral("edName"));
    if (named && named->isVisible() && named->isEnabled() && !named->isReadOnly())
        return named;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && !qobject_cast<QComboBox *>(edit->parentWidget())
            && !edit->parentWidget()->inherits("PanelPeriodEdit"))
            return edit;
    }
    return nullptr;
}

// The panel of class `Panel` a menu entry opened: the window itself or one inside it.
template <class Panel> Panel *panelIn(QWidget *window)
{
    if (auto *panel = qobject_cast<Panel *>(window))
        return panel;
    return window ? window->findChild<Panel *>() : nullptr;
}

// A click on the list's row of the record `key`, as the user clicks it; false where the
// list holds no such row or does not show it.
inline bool clickRow(QReferencePanel *panel, const QString &key)
{
    const int row = listRow(panel, key);
    QPopTableView *table = panel->tblReference;
    if (row < 0 || !table->isVisible())
        return false;
    int column = 0;
    while (column < table->model()->columnCount() && table->isColumnHidden(column))
        ++column;
    const QModelIndex index = table->model()->index(row, column);
    table->scrollTo(index);
    const QRect cell = table->visualRect(index);
    if (cell.isEmpty())
        return false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    return true;
}

} // namespace FormDriving
