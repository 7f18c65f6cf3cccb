#include "guifunctions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>

#include "columnfigures.h"
#include "qabstractpopcombobox.h"
#include "qdatelineedit.h"
#include "qdoubleedit.h"
#include "qpoplistwidget.h"
#include "storabletext.h"
#include "textlimits.h"
#include "windowmessage.h"

// Blanks, and the marks that take no room on the screen: zero-width spaces and joiners,
// direction marks, a byte-order mark (format characters) and control characters.
bool showsNothing(const QString &text)
{
    for (const QChar ch : text) {
        const QChar::Category category = ch.category();
        if (!ch.isSpace() && category != QChar::Other_Format && category != QChar::Other_Control)
            return false;
    }
    return true;
}

namespace {

// Object names of the composite inputs.
const QLatin1String comboWithRefDialog("QPopComboBoxWithRefDialog");
const QLatin1String addressLineEdit("QAddressLineEdit");
const QLatin1String fiasAddressLineEdit("QFIASAddressLineEdit");
const QLatin1String pathLineEdit("QPathLineEdit");
const QLatin1String identityCardEdit("QIdentityCardEdit");
const QLatin1String popListWidget("QPopListWidget");
const QLatin1String editWithButton("QEditWithButton");
const QLatin1String dateWithCalendar("QDateLineEditWithCalendar");

template <typename T>
T *innerInput(QWidget *composite)
{
    return composite->findChild<T *>(QString(), Qt::FindDirectChildrenOnly);
}

// The most derived clear() slot, so that a QSelLineEdit forgets its saved text too.
void invokeSlot(QObject *object, const char *slot)
{
    if (object)
        QMetaObject::invokeMethod(object, slot, Qt::DirectConnection);
}

// A combo of the system forgets a name typed that it did not hold as well.
void clearCombo(QComboBox *combo)
{
    if (auto *pop = qobject_cast<QAbstractPopComboBox *>(combo))
        pop->select(-1);
    else if (combo)
        combo->setCurrentIndex(-1);
}

void clearInput(QWidget *widget)
{
    if (qobject_cast<QLineEdit *>(widget)) {
        invokeSlot(widget, "clear");
    } else if (auto *pop = qobject_cast<QAbstractPopComboBox *>(widget)) {
        pop->select(-1);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->setCurrentIndex(-1);
    } else if (auto *text = qobject_cast<QTextEdit *>(widget)) {
        text->clear();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        plain->clear();
    } else if (auto *date = qobject_cast<QDateEdit *>(widget)) {
        date->setDate(QDate());
    } else if (auto *time = qobject_cast<QTimeEdit *>(widget)) {
        time->setTime(QTime::fromString(QStringLiteral("00:00:00"), QStringLiteral("hh:mm:ss")));
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        check->setChecked(false);
    } else if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
        tree->clearSelection();
    } else {
        const QString name = widget->objectName();
        if (name == comboWithRefDialog) {
            clearCombo(innerInput<QComboBox>(widget));
        } else if (name == addressLineEdit || name == fiasAddressLineEdit || name == identityCardEdit) {
            invokeSlot(widget, "clear");
        } else if (name == popListWidget) {
            invokeSlot(widget, "clearSelection");
        } else if (name == pathLineEdit || name == editWithButton || name == dateWithCalendar) {
            invokeSlot(innerInput<QLineEdit>(widget), "clear");
        }
    }
}

bool innerLineEditEmpty(QWidget *composite)
{
    const QLineEdit *edit = innerInput<QLineEdit>(composite);
    return edit && showsNothing(edit->text());
}

bool isEmptyInput(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return showsNothing(edit->text());
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentIndex() == -1;
    if (auto *text = qobject_cast<QTextEdit *>(widget))
        return showsNothing(text->toPlainText());
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return showsNothing(plain->document()->toPlainText());
    if (auto *date = qobject_cast<QDateEdit *>(widget))
        return !date->date().isValid();
    if (auto *time = qobject_cast<QTimeEdit *>(widget))
        return !time->time().isValid();

    const QString name = widget->objectName();
    if (name == popListWidget) {
        auto *list = qobject_cast<QPopListWidget *>(widget);
        return list && list->checkedKeys(false).isEmpty();
    }
    if (name == comboWithRefDialog) {
        const QComboBox *combo = innerInput<QComboBox>(widget);
        return combo && combo->currentIndex() == -1;
    }
    if (name == addressLineEdit || name == fiasAddressLineEdit || name == pathLineEdit || name == editWithButton
        || name == dateWithCalendar)
        return innerLineEditEmpty(widget);
    return false;
}

bool focusGoesToProxy(const QString &name)
{
    return name == comboWithRefDialog || name == fiasAddressLineEdit || name == addressLineEdit
           || name == pathLineEdit || name == dateWithCalendar;
}

bool isUsable(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisible();
}

// The combo of an input of a form: the input itself, or the combo of a composite with a
// reference button.
QAbstractPopComboBox *popComboOf(QWidget *input)
{
    if (auto *combo = qobject_cast<QAbstractPopComboBox *>(input))
        return combo;
    if (input->objectName() == comboWithRefDialog)
        return innerInput<QAbstractPopComboBox>(input);
    return nullptr;
}

// A caption as one line: its line breaks (and the hyphens that break a word) and the
// marks of a shortcut gone, without a closing colon.
QString oneLineCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("-\n"), QString());
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

} // namespace

void clearWidgets(QWidget *container, QObject *first, QObject *last)
{
    if (!container)
        return;
    const QObjectList children = container->children();
    const int start = first ? children.indexOf(first) : 0;
    const int end = last ? children.indexOf(last) + 1 : children.size();
    if (start < 0 || end <= 0)
        return;
    for (int i = start; i < end; ++i) {
        if (children.at(i)->isWidgetType())
            clearInput(static_cast<QWidget *>(children.at(i)));
    }
}

void focusFirstField(QWidget *container)
{
    if (!container)
        return;
    for (QObject *child : container->children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        if (isUsable(widget)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

namespace {

// The caption that names a text field inside `container`: its own, or that of the input it
// is part of (an editable combo box, a composite input).
QString storedTextCaption(QWidget *field, QWidget *container)
{
    for (QWidget *input = field; input && input != container; input = input->parentWidget()) {
        const QString caption = fieldCaption(input);
        if (!caption.isEmpty())
            return caption;
    }
    return QString();
}

// The input the user corrects: an editable combo box for its text field.
QWidget *correctedInput(QWidget *field)
{
    auto *combo = field ? qobject_cast<QComboBox *>(field->parentWidget()) : nullptr;
    return combo ? combo : field;
}

} // namespace

bool checkStorableTexts(QWidget *container)
{
    if (!container)
        return false;
    QWidget *holder = nullptr;
    QString refusal;
    bool wholeText = true;
    const auto judge = [&](QWidget *field, const QString &text, const QString &caption, int length) {
        if (holder)
            return;
        // The length is judged here for a field shown with a caption of its own; a window
        // whose fields are parts of a composite input or of a dialog names them itself
        // (ColumnTexts, RefBookForm::textFits), by the same rule.
        if (!field->isVisible() || fieldCaption(field).isEmpty())
            length = 0;
        refusal = StorableText::refusal(caption, text, length);
        if (!refusal.isEmpty()) {
            holder = field;
            wholeText = StorableText::isWhole(text);
        }
    };
    for (QLineEdit *edit : container->findChildren<QLineEdit *>())
        judge(correctedInput(edit), edit->text(), storedTextCaption(edit, container), TextLimits::columnLength(edit));
    for (QTextEdit *edit : container->findChildren<QTextEdit *>())
        judge(edit, TextLimits::typedText(edit), storedTextCaption(edit, container), TextLimits::columnLength(edit));
    for (QPlainTextEdit *edit : container->findChildren<QPlainTextEdit *>())
        judge(edit, TextLimits::typedText(edit), storedTextCaption(edit, container), TextLimits::columnLength(edit));
    for (QTableWidget *table : container->findChildren<QTableWidget *>()) {
        for (int row = 0; !holder && row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem *item = table->item(row, column);
                // A cell has no length of its own: only a text that cannot be stored at all is
                // judged (and named), so that a table of many rows costs one pass over its texts.
                const QString text = item ? item->text() : QString();
                if (StorableText::isWhole(text))
                    continue;
                const QTableWidgetItem *header = table->horizontalHeaderItem(column);
                judge(table, text, header ? oneLineCaption(header->text()) : QString(), 0);
                if (holder) {
                    table->setCurrentCell(row, column);
                    break;
                }
            }
        }
    }
    if (!holder)
        return true;
    holder->setFocus(Qt::OtherFocusReason);
    WindowMessage::critical(holder->window(),
                          wholeText ? QCoreApplication::translate("GuiFunctions", "Ошибка ввода")
                                    : QCoreApplication::translate("GuiFunctions", "Недопустимый символ"),
                          refusal, QMessageBox::Ok);
    return false;
}

bool checkDateFields(QWidget *container)
{
    if (!container)
        return false;
    for (QDateLineEdit *date : container->findChildren<QDateLineEdit *>()) {
        if (!isUsable(date) || date->holdsDate())
            continue;
        date->setFocus();
        WindowMessage::critical(date->window(), QCoreApplication::translate("GuiFunctions", "Ошибка ввода"),
                                QDateLineEdit::dateRefusal(date->text()), QMessageBox::Ok);
        return false;
    }
    return true;
}

bool checkStoredFigures(QWidget *container)
{
    if (!container)
        return false;
    for (QDoubleEdit *figure : container->findChildren<QDoubleEdit *>()) {
        const QString number = figure->dbText();
        if (!figure->isVisible() || ColumnFigures::keptWhole(number))
            continue;
        // A field without a caption of its own (a row of a grid, a part of a composite
        // input) is named by its window's own check, by the same rule (ColumnFigures).
        const QString caption = storedTextCaption(figure, container);
        if (caption.isEmpty())
            continue;
        if (figure->isEnabled())
            figure->setFocus();
        WindowMessage::critical(figure->window(), QCoreApplication::translate("GuiFunctions", "Ошибка ввода"),
                                ColumnFigures::refusal(QStringLiteral("«%1»").arg(caption), number,
                                                       ColumnFigures::numeric(figure->digits(), figure->decimals())),
                                QMessageBox::Ok);
        return false;
    }
    return true;
}

bool checkNecessaryFields(QWidget *container)
{
    if (!container)
        return false;
    if (!checkStorableTexts(container) || !checkDateFields(container) || !checkStoredFigures(container)
        || !checkTypedChoices(container))
        return false;
    for (QObject *child : container->children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        if (!isUsable(widget))
            continue;
        const QString message = widget->property("necessary").toString();
        if (message.isEmpty() || !isEmptyInput(widget))
            continue;
        QWidget *target = widget;
        if (focusGoesToProxy(widget->objectName()) && widget->focusProxy())
            target = widget->focusProxy();
        target->setFocus(Qt::OtherFocusReason);
        showMissingInputMessage(message, container);
        return false;
    }
    return true;
}

void showMissingInputMessage(const QString &message, QWidget *over)
{
    WindowMessage::critical(over ? over->window() : nullptr,
                            QCoreApplication::translate("GuiFunctions", "Не введено обязательное поле"), message,
                            QMessageBox::Ok);
}

QString fieldCaption(QWidget *input)
{
    if (!input || !input->parentWidget())
        return QString();
    QWidget *container = input->parentWidget();
    for (QLabel *label : container->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == input)
            return oneLineCaption(label->text());
    }
    // The label made just before the input: the caption beside it on the form.
    const QObjectList children = container->children();
    for (int i = children.indexOf(input) - 1; i >= 0; --i) {
        auto *label = qobject_cast<QLabel *>(children.at(i));
        if (label && !label->text().trimmed().isEmpty())
            return oneLineCaption(label->text());
        if (children.at(i)->isWidgetType() && !label)
            break;
    }
    return QString();
}

bool checkTypedChoices(QWidget *container)
{
    if (!container)
        return false;
    for (QObject *child : container->children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        QAbstractPopComboBox *combo = popComboOf(widget);
        if (!combo || !isUsable(widget) || combo->unmatchedTypedText().isEmpty())
            continue;
        const QString typed = combo->unmatchedTypedText();
        const QString caption = fieldCaption(widget);
        const QString text = caption.isEmpty()
            ? QCoreApplication::translate("GuiFunctions",
                                          "«%1» нет в списке. Выберите значение из списка или очистите поле. "
                                          "Информация не сохранена!")
                  .arg(typed)
            : QCoreApplication::translate("GuiFunctions",
                                          "В поле «%1» введено «%2», а в его списке такого нет. Выберите значение "
                                          "из списка или очистите поле. Информация не сохранена!")
                  .arg(caption, typed);
        combo->setFocus();
        WindowMessage::critical(combo->window(), QCoreApplication::translate("GuiFunctions", "Ошибка ввода"), text,
                                QMessageBox::Ok);
        // Back in the field, as typed, for the user to correct.
        combo->showUnmatchedText();
        return false;
    }
    return true;
}
