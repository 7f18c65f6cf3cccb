#pragma once
// A window's form driven as the user drives it: its deferred fills awaited, Esc pressed in a
// field (typed over with typeOver, usertyping.h), a row of its list clicked, a part brought
// into view and the fields of a part a text can be typed into; what a field shows, and the
// words of the question asked before typed input goes, and whether it names the record shown.
#include "formreading.h"
#include "usertyping.h"

#include "qabstractbasepanel.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"
#include "qreferencepanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QValidator>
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

inline void pressEsc(QWidget *field)
{
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_Escape);
    QApplication::processEvents();
}

// Whether the question names the record the list showed as `listed`: by that text, or a
// dated, numbered record ("03.12.2026, №1 / …") by its number and date.
inline bool namesRecord(const QString &question, const QString &listed)
{
    if (question.contains(listed))
        return true;
    static const QRegularExpression dated(QStringLiteral("^(\\d\\d\\.\\d\\d\\.\\d{4}), №\\s*([^ /]+)"));
    const QRegularExpressionMatch match = dated.match(listed);
    if (!match.hasMatch())
        return false;
    const QRegularExpression named(QStringLiteral("№\\s?%1 от %2")
                                       .arg(QRegularExpression::escape(match.captured(2)),
                                            QRegularExpression::escape(match.captured(1))));
    return question.contains(named);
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

// The tabs and docks above `widget` turned to it, outermost first, so that it is shown.
inline void bringIntoView(QWidget *widget)
{
    QList<QWidget *> path;
    for (QWidget *each = widget; each && !each->isWindow(); each = each->parentWidget())
        path.prepend(each);
    for (QWidget *each : qAsConst(path)) {
        if (auto *dock = qobject_cast<QDockWidget *>(each))
            dock->raise();
        QWidget *stack = each->parentWidget();
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && qobject_cast<QStackedWidget *>(stack) && tabs->indexOf(each) >= 0)
            tabs->setCurrentWidget(each);
    }
    QApplication::processEvents();
}

// The nearest panel that holds `widget`.
inline QAbstractBasePanel *panelOf(QWidget *widget)
{
    for (QWidget *each = widget->parentWidget(); each; each = each->parentWidget()) {
        if (auto *panel = qobject_cast<QAbstractBasePanel *>(each))
            return panel;
    }
    return nullptr;
}

inline bool within(QWidget *widget, const char *className)
{
    for (QWidget *each = widget; each; each = each->parentWidget()) {
        if (each->inherits(className))
            return true;
    }
    return false;
}

// The text typed into a field in trials: a figure for a figure's field, a text cut to the
// field's limit.
inline QString typedFor(QWidget *field)
{
    if (qobject_cast<QDoubleEdit *>(field))
        return QStringLiteral("7");
    const QString text = QStringLiteral("Проверка клавиш");
    auto *line = qobject_cast<QLineEdit *>(field);
    return line ? text.left(line->maxLength()) : text;
}

// Whether the line edit takes the text typed whole (no figure's or code's validator refuses it).
inline bool takesText(QLineEdit *edit)
{
    if (!edit->validator())
        return true;
    QString text = typedFor(edit);
    int position = text.size();
    return edit->validator()->validate(text, position) == QValidator::Acceptable;
}

// The text fields of the panel's own form, notes first: those a text may be typed into.
inline QList<QWidget *> typeableFields(QAbstractBasePanel *panel)
{
    const auto usable = [panel](QWidget *field) {
        return field->isVisible() && field->isEnabled() && panelOf(field) == panel;
    };
    QList<QWidget *> fields;
    for (QPlainTextEdit *edit : panel->findChildren<QPlainTextEdit *>()) {
        if (usable(edit) && !edit->isReadOnly())
            fields << edit;
    }
    for (QLineEdit *edit : panel->findChildren<QLineEdit *>()) {
        if (usable(edit) && !edit->isReadOnly() && !within(edit, "QComboBox") && !within(edit, "PanelPeriodEdit")
            && !within(edit, "QDateLineEdit") && !within(edit, "QDoubleEdit") && !within(edit, "QAbstractItemView")
            && takesText(edit))
            fields << edit;
    }
    // A form of figures alone: a figure typed.
    for (QDoubleEdit *edit : panel->findChildren<QDoubleEdit *>()) {
        if (usable(edit) && !edit->isReadOnly())
            fields << edit;
    }
    return fields;
}

} // namespace FormDriving
