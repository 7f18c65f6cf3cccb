#pragma once
// A window's form as a test reads it: whether its panels have started, the inputs a user can
// type into now and what each holds, and the rows of a book's list.
#include "qabstractbasepanel.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qreferencepanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace FormReading {

// Whether a panel of the window still waits for its deferred fills.
inline bool initialising(QWidget *window)
{
    for (QAbstractBasePanel *panel : window->findChildren<QAbstractBasePanel *>()) {
        if (panel->initPending())
            return true;
    }
    return false;
}

// What the input holds: a number field's number (shown with its decimals once it is left),
// a text's text, a combo's shown text, whether a mark is set.
inline QString heldValue(QWidget *input)
{
    if (auto *number = qobject_cast<QDoubleEdit *>(input))
        return number->dbText();
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        return edit->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(input))
        return text->toPlainText();
    if (auto *text = qobject_cast<QTextEdit *>(input))
        return text->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(input))
        return combo->currentText();
    if (auto *mark = qobject_cast<QAbstractButton *>(input))
        return mark->isChecked() ? QStringLiteral("отмечено") : QStringLiteral("не отмечено");
    return QString();
}

// The inputs below `root`, in its window, a user can type into or mark now: text, number and
// date fields (not the one inside a combo), texts, combos other than the lists a record is
// chosen in, check marks and radio buttons.
inline QList<QWidget *> shownInputs(QWidget *root)
{
    QList<QWidget *> inputs;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->window() != root->window() || !widget->isVisible() || !widget->isEnabled()
            || widget->focusPolicy() == Qt::NoFocus || widget->objectName() == QLatin1String("cmbList"))
            continue;
        bool part = false;
        for (QWidget *above = widget->parentWidget(); above && !part; above = above->parentWidget())
            part = qobject_cast<QComboBox *>(above) || qobject_cast<QAbstractItemView *>(above);
        if (part)
            continue;
        auto *edit = qobject_cast<QLineEdit *>(widget);
        auto *text = qobject_cast<QPlainTextEdit *>(widget);
        auto *rich = qobject_cast<QTextEdit *>(widget);
        auto *mark = qobject_cast<QAbstractButton *>(widget);
        if ((edit && !edit->isReadOnly()) || (text && !text->isReadOnly()) || (rich && !rich->isReadOnly())
            || qobject_cast<QComboBox *>(widget) || (mark && mark->isCheckable()))
            inputs << widget;
    }
    return inputs;
}

// The row of the list that holds the record `key`; -1 when it holds none.
inline int listRow(QReferencePanel *panel, const QString &key)
{
    for (int row = 0; row < panel->cmbList->count(); ++row) {
        if (panel->cmbList->codeAt(row) == key)
            return row;
    }
    return -1;
}

// The shortest beginning of the name of the record `key` that the list's combo completes to
// that name (the first name that begins so is its); empty when there is none.
inline QString completingBeginning(QReferencePanel *panel, const QString &key)
{
    const QComboBox *list = panel->cmbList;
    const int row = listRow(panel, key);
    const QString name = list->itemText(row);
    for (int length = 1; row >= 0 && length <= name.size(); ++length) {
        const int first = list->findText(name.left(length), Qt::MatchStartsWith);
        if (first == row)
            return name.left(length);
        if (list->itemText(first).compare(name, Qt::CaseInsensitive) == 0)
            break;
    }
    return QString();
}

} // namespace FormReading
