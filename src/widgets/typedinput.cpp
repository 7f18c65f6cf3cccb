#include "typedinput.h"

#include "qabstractpopcombobox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const char *const typedProperty = "typedByUser";
const char *const watchedProperty = "typedWatched";

// The mark is set by the user's signals only: a line edit's isModified() alone would also
// take the program's clear() for an edit.
bool markedItself(const QWidget *input)
{
    return input->property(typedProperty).toBool();
}

void unmarkItself(QWidget *input)
{
    if (input->property(typedProperty).toBool())
        input->setProperty(typedProperty, false);
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        edit->setModified(false);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(input))
        text->document()->setModified(false);
    else if (auto *text = qobject_cast<QTextEdit *>(input))
        text->document()->setModified(false);
}

} // namespace

namespace TypedInput {

void watch(QWidget *input)
{
    if (!input || input->property(watchedProperty).toBool())
        return;
    input->setProperty(watchedProperty, true);
    if (auto *combo = qobject_cast<QComboBox *>(input)) {
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [combo] { mark(combo); });
        // A pop combo's choice by its keys, its wheel or its list, and its typed name taken
        // when the field is left.
        if (auto *pop = qobject_cast<QAbstractPopComboBox *>(combo))
            QObject::connect(pop, QOverload<int>::of(&QComboBox::currentIndexChanged), pop, [pop] {
                if (pop->changedByUser())
                    mark(pop);
            });
        if (QLineEdit *edit = combo->lineEdit())
            QObject::connect(edit, &QLineEdit::textEdited, combo, [combo] { mark(combo); });
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(input)) {
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { mark(edit); });
        return;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(input)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [button] { mark(button); });
        return;
    }
    // A text edit's document is modified by the user's edits only: setPlainText leaves it
    // unmodified.
    if (auto *text = qobject_cast<QPlainTextEdit *>(input)) {
        QObject::connect(text, &QPlainTextEdit::textChanged, text, [text] {
            if (text->document()->isModified())
                mark(text);
        });
        return;
    }
    if (auto *text = qobject_cast<QTextEdit *>(input)) {
        QObject::connect(text, &QTextEdit::textChanged, text, [text] {
            if (text->document()->isModified())
                mark(text);
        });
        return;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(input)) {
        if (auto *edit = spin->findChild<QLineEdit *>())
            QObject::connect(edit, &QLineEdit::textEdited, spin, [spin] { mark(spin); });
        return;
    }
}

void mark(QWidget *input)
{
    if (!input)
        return;
    input->setProperty(typedProperty, true);
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        edit->setModified(true);
}

bool typedInto(const QWidget *input)
{
    if (!input)
        return false;
    if (markedItself(input))
        return true;
    for (const QWidget *part : input->findChildren<QWidget *>()) {
        if (markedItself(part))
            return true;
    }
    return false;
}

void forget(QWidget *input)
{
    if (!input)
        return;
    unmarkItself(input);
    for (QWidget *part : input->findChildren<QWidget *>())
        unmarkItself(part);
}

} // namespace TypedInput
