#pragma once
// Clearing, focusing and the required-field check of the inputs of a container. They
// work on the direct children of the container in the order of creation; Qt's inputs
// are recognised by class, the system's composite inputs by their object name (each
// sets it to its class name when it has none).
#include <QString>

class QObject;
class QWidget;

// Empties the inputs among the direct children of `container` from `first` through
// `last` inclusive; a null bound means from the first or to the last child.
void clearWidgets(QWidget *container, QObject *first = nullptr, QObject *last = nullptr);

// Gives the focus to the first direct child widget that is enabled and visible.
void focusFirstField(QWidget *container);

// True when every enabled, visible direct child with the property "necessary" holds a
// value (a text of blanks alone is no value); otherwise the first empty one gets the
// focus and a message box shows the property's text, and the result is false. First of
// all, checkStorableTexts, checkDateFields, checkStoredFigures and checkTypedChoices.
bool checkNecessaryFields(QWidget *container);

// True when no enabled, visible combo among the direct children of `container` (a combo
// with a reference button counted by its combo) holds a name the user typed that its list
// lacks (QAbstractPopComboBox::unmatchedTypedText); otherwise the first gets the focus, a
// message box titled "Ошибка ввода" names its field (fieldCaption) and the name, the name
// goes back into the field for the user to correct, and the result is false: a field the
// user typed into never stores "none" unseen.
bool checkTypedChoices(QWidget *container);

// The caption of an input on its form: the label whose buddy it is, else the label made
// just before it; as one line, without a closing colon. Empty when it has none.
QString fieldCaption(QWidget *input);

// True when every enabled, visible date field inside `container` (at any depth, required
// or not) is empty or holds a date; otherwise the first other one gets the focus, a message
// box titled "Ошибка ввода" says what is wrong with its text (a day that does not exist, a
// text that is no date), the text stays for the user to correct, and the result is false:
// a form never stores a date the user typed as no date at all.
bool checkDateFields(QWidget *container);

// True when the database keeps whole the figure of every visible number field inside
// `container` (at any depth) shown with a caption of its own: on SQLite at most 15 significant
// digits (ColumnFigures::keptWhole), so that no figure a form stores is rounded unseen; a
// field without a caption is its window's to check. Otherwise the field gets the focus, a
// message box titled "Ошибка ввода" names its field, the figure and the largest one its column
// keeps there (ColumnFigures::refusal), the figure stays as typed, and the result is false.
bool checkStoredFigures(QWidget *container);

// True when every text input inside `container` (at any depth: line edits, editable combo
// boxes, text edits as typed, the cells of tables) can be stored as it stands
// (StorableText::refusal): no NUL, no half of a character, and, for a field shown with a
// caption of its own, no more characters than the column its field was limited to holds
// (TextLimits::columnLength). Otherwise the input gets
// the focus (a table its cell), a message box titled "Ошибка ввода" names its field and
// what is wrong, the text stays as it is for the user to correct, and the result is false:
// nothing is cut or changed on the way into the database.
bool checkStorableTexts(QWidget *container);

// The message box of a missing required input: titled "Не введено обязательное поле",
// with `message` and the button Ok, over the window of `over` (the form checked) when given.
void showMissingInputMessage(const QString &message, QWidget *over = nullptr);

// True when the text shows nothing: it holds only blanks and marks that take no room
// (zero-width spaces, direction marks and other format or control characters). Such a
// text is no value of a required field, a name above all.
bool showsNothing(const QString &text);
