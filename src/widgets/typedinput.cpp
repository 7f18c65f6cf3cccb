#include "typedinput.h"

#include "qabstractpopcombobox.h"
#include "qsellineedit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

const char *const typedProperty = "typedByUser";
const char *const watchedProperty = "typedWatched";
const char *const steppingProperty = "typedStepping";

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

// Whether a text edit's document changed by the user's edit. Every edit of the user's (a key,
// a paste, a drop, an undo) is one the document can undo, and leaves it modified; the
// program's fills (setPlainText, setHtml, clear) run with its undo off, and tell their change
// while the document still counts as modified, before they set it unmodified.
bool editedByUser(const QTextDocument *document)
{
    return document->isModified() && document->isUndoRedoEnabled();
}

// The events by which the user steps a spin box: its arrow and page keys, its wheel, a press
// on its arrows and the repeat of a held one (its own timer).
bool stepsSpinBox(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    }
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Timer:
        return true;
    default:
        return false;
    }
}

// A spin box's step reaches no signal of the user's own (its value changes as by the
// program's setValue): the spin box is known to be stepped from such an event until the
// events at hand are handled, and a text it shows meanwhile marks it.
class SpinStepWatch : public QObject
{
public:
    explicit SpinStepWatch(QAbstractSpinBox *spin)
        : QObject(spin)
    {
        spin->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (stepsSpinBox(event) && !watched->property(steppingProperty).toBool()) {
            watched->setProperty(steppingProperty, true);
            QTimer::singleShot(0, watched, [watched] { watched->setProperty(steppingProperty, false); });
        }
        return false;
    }
};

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
    if (auto *text = qobject_cast<QPlainTextEdit *>(input)) {
        QObject::connect(text, &QPlainTextEdit::textChanged, text, [text] {
            if (editedByUser(text->document()))
                mark(text);
        });
        return;
    }
    if (auto *text = qobject_cast<QTextEdit *>(input)) {
        QObject::connect(text, &QTextEdit::textChanged, text, [text] {
            if (editedByUser(text->document()))
                mark(text);
        });
        return;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(input)) {
        if (auto *edit = spin->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
            QObject::connect(edit, &QLineEdit::textEdited, spin, [spin] { mark(spin); });
            // The spin box shows a step with its own line edit's signals blocked: its own
            // signal tells it.
            new SpinStepWatch(spin);
            const auto stepped = [spin] {
                if (spin->property(steppingProperty).toBool())
                    mark(spin);
            };
            if (auto *whole = qobject_cast<QSpinBox *>(spin))
                QObject::connect(whole, &QSpinBox::textChanged, spin, stepped);
            else if (auto *figure = qobject_cast<QDoubleSpinBox *>(spin))
                QObject::connect(figure, &QDoubleSpinBox::textChanged, spin, stepped);
            else if (auto *date = qobject_cast<QDateTimeEdit *>(spin))
                QObject::connect(date, &QDateTimeEdit::dateTimeChanged, spin, stepped);
        }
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

void onTypedChange(QLineEdit *field, QObject *receiver, const std::function<void()> &changed)
{
    if (!field || !receiver)
        return;
    // Typed since the field was entered or since `changed` last ran: the user's edits only
    // (textEdited), never the program's texts. A form loaded or cleared meanwhile unmarks
    // the field (forget): what was typed before it is no change of what it shows.
    watch(field);
    auto typed = std::make_shared<bool>(false);
    QObject::connect(field, &QLineEdit::textEdited, receiver, [typed] { *typed = true; });
    const auto left = [field, typed, changed] {
        const bool told = *typed && typedInto(field);
        *typed = false;
        if (told)
            changed();
    };
    QObject::connect(field, &QLineEdit::editingFinished, receiver, left);
    // A field left with a text its validator does not accept yet (a count emptied) ends its
    // edit by its own signal only.
    if (auto *selecting = qobject_cast<QSelLineEdit *>(field))
        QObject::connect(selecting, &QSelLineEdit::textEditingFinished, receiver, left);
}

} // namespace TypedInput
