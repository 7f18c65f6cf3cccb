#include "forminputs.h"

#include "qabstractpopcombobox.h"
#include "qdoubleedit.h"
#include "textlimits.h"
#include "typedinput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// What an input shows, as one text; false for a widget that is no input.
bool shownValue(const QWidget *widget, QString *value)
{
    if (auto *combo = qobject_cast<const QComboBox *>(widget)) {
        // A list filled anew may put the same choice in another row: the choice is its text
        // and code.
        QString code;
        if (auto *pop = qobject_cast<const QAbstractPopComboBox *>(combo))
            code = const_cast<QAbstractPopComboBox *>(pop)->currentCode();
        else
            code = combo->currentIndex() < 0 ? QString() : QStringLiteral("#");
        *value = combo->currentText() + QLatin1Char('\n') + code;
        return true;
    }
    // A figure is the number it reads as: "4" typed over "4,0000" shows the same figure, also
    // before the field is left and writes it out; one the field cannot hold stays as typed.
    if (auto *figure = qobject_cast<const QDoubleEdit *>(widget)) {
        const QString typed = figure->text();
        *value = figure->figureRefusal(typed.trimmed()).isEmpty() ? figure->dbText() : typed;
        return true;
    }
    if (auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        *value = edit->text();
        return true;
    }
    if (auto *text = qobject_cast<const QPlainTextEdit *>(widget)) {
        *value = TextLimits::typedText(text);
        return true;
    }
    if (auto *text = qobject_cast<const QTextEdit *>(widget)) {
        *value = TextLimits::typedText(text);
        return true;
    }
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget)) {
        *value = spin->text();
        return true;
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (!button->isCheckable())
            return false;
        *value = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    return false;
}

// Whether `widget` is an input of `panel`'s own form (see the header).
bool ofForm(const QWidget *panel, const QWidget *widget, const QList<const QWidget *> &choosing)
{
    for (const QWidget *part = widget; part && part != panel; part = part->parentWidget()) {
        if (part->isWindow() || choosing.contains(part) || qobject_cast<const QAbstractItemView *>(part))
            return false;
        if (part == widget)
            continue;
        if (part->inherits("QBasePanel") || qobject_cast<const QComboBox *>(part)
            || qobject_cast<const QAbstractSpinBox *>(part))
            return false;
    }
    return true;
}

// Whether the user can type into the input now.
bool typeable(const QWidget *panel, const QWidget *widget)
{
    if (!widget->isVisibleTo(panel) || !widget->isEnabledTo(panel))
        return false;
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    return true;
}

// Whether `widget` is one of `parts` or lies within one of them.
bool within(const QWidget *widget, const QList<const QWidget *> &parts)
{
    for (const QWidget *part : parts) {
        if (part && (part == widget || part->isAncestorOf(widget)))
            return true;
    }
    return false;
}

} // namespace

FormInputs FormInputs::read(const QWidget *panel, const QList<const QWidget *> &choosing)
{
    FormInputs inputs;
    for (const QWidget *widget : panel->findChildren<QWidget *>()) {
        QString value;
        if (ofForm(panel, widget, choosing) && shownValue(widget, &value)) {
            inputs.shown.append({widget, value});
            TypedInput::watch(const_cast<QWidget *>(widget));
        }
    }
    return inputs;
}

bool FormInputs::changedIn(const QWidget *panel) const
{
    return changedIn(panel, {panel});
}

bool FormInputs::changedIn(const QWidget *panel, const QList<const QWidget *> &among) const
{
    for (const auto &input : shown) {
        const QWidget *widget = input.first.data();
        QString value;
        if (widget && within(widget, among) && typeable(panel, widget) && TypedInput::typedInto(widget)
            && shownValue(widget, &value) && value != input.second)
            return true;
    }
    return false;
}

bool FormInputs::typedIn(const QWidget *panel) const
{
    for (const auto &input : shown) {
        const QWidget *widget = input.first.data();
        if (widget && typeable(panel, widget) && TypedInput::typedInto(widget))
            return true;
    }
    return false;
}

void FormInputs::forgetTyping() const
{
    for (const auto &input : shown) {
        if (QWidget *widget = const_cast<QWidget *>(input.first.data()))
            TypedInput::forget(widget);
    }
}

void FormInputs::retake(const QList<const QWidget *> &inputs)
{
    for (auto &input : shown) {
        const QWidget *widget = input.first.data();
        if (widget && within(widget, inputs))
            shownValue(widget, &input.second);
    }
}
