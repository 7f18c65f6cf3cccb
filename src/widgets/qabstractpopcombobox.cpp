#include "qabstractpopcombobox.h"

#include "keyfilter.h"
#include "linetextbeginnings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Wide characters (Qt's measure, "X") of a name that a combo narrowed by its layout
// still shows: the first four or five letters.
const int shownCharacters = 3;

// Marks the item of a code that the list does not hold.
const int UnlistedRole = Qt::UserRole + 730;

} // namespace

QAbstractPopComboBox::QAbstractPopComboBox(QWidget *parent, bool clearInvalidateText)
    : QComboBox(parent)
    , clearInvalidateText(clearInvalidateText)
{
    setEditable(true);
    // A typed text never becomes an item of the coded list; Enter on the exact name
    // of an item (as the inline completion leaves it) selects that item.
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &QAbstractPopComboBox::selectTypedName);
    // The check of the typed text at focus-out decides alone what the combo selects;
    // the base class would otherwise pick a row of the typed name on its own.
    disconnect(lineEdit(), SIGNAL(editingFinished()), this, SLOT(_q_editingFinished()));
    setMaxVisibleItems(30);
    // The least width shows the start of a name (minimumSizeHint); the size the combo
    // asks for is still that of its longest name.
    setMinimumContentsLength(shownCharacters);
    installFilterRecursive(this, this);
    // Connected first: the item of an unlisted code is gone before any form hears of the change.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QAbstractPopComboBox::currentItemChanged);
    // The item taken from the open list has been told: what comes after is no longer its.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this] { listClosing = false; });
}

QAbstractPopComboBox::~QAbstractPopComboBox()
{
    deleteModel();
}

void QAbstractPopComboBox::setModel(QAbstractItemModel *model)
{
    QComboBox::setModel(model);
    setCurrentIndex(-1);
}

QString QAbstractPopComboBox::codeAt(int row) const
{
    const QAbstractItemModel *shown = model();
    if (!shown || row < 0 || row >= shown->rowCount() || shown->columnCount() < 2)
        return QString();
    return shown->index(row, 1).data(Qt::DisplayRole).toString();
}

QString QAbstractPopComboBox::currentCode()
{
    if (!model() || currentIndex() == -1)
        return QString();
    return codeAt(currentIndex());
}

int QAbstractPopComboBox::rowOfCode(const QString &code) const
{
    const int rows = model() ? model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (codeAt(row) == code)
            return row;
    }
    return -1;
}

bool QAbstractPopComboBox::readsItsList() const
{
    return false;
}

bool QAbstractPopComboBox::readListAgain()
{
    return false;
}

int QAbstractPopComboBox::listedRow(const QString &code)
{
    dropUnlistedRows();
    const int row = rowOfCode(code);
    if ((row >= 0 && !isUnlistedRow(row)) || readingAgain || !readsItsList())
        return row;
    // A row added since the list was read (by another user, in another window), or a list
    // that could not be read then.
    readingAgain = true;
    readListAgain();
    readingAgain = false;
    return rowOfCode(code);
}

void QAbstractPopComboBox::select(const QString &code)
{
    unmatchedText.clear();
    if (code.isEmpty() || !model()) {
        setCurrentIndex(-1);
        return;
    }
    int row = listedRow(code);
    if (row < 0 && readsItsList())
        row = holdUnlisted(code, QString());
    setCurrentIndex(row);
    showUnlistedState();
}

bool QAbstractPopComboBox::selectIfListed(const QString &code)
{
    unmatchedText.clear();
    const int row = code.isEmpty() || !model() ? -1 : listedRow(code);
    setCurrentIndex(isUnlistedRow(row) ? -1 : row);
    return currentIndex() >= 0;
}

void QAbstractPopComboBox::readAgainKeepingChoice()
{
    if (!readsItsList())
        return;
    const QString code = currentCode();
    const int row = currentIndex();
    const QString name = itemText(row);
    const QString text = lineEdit() ? lineEdit()->text() : name;
    const int cursor = lineEdit() ? lineEdit()->cursorPosition() : 0;
    {
        const QSignalBlocker blocker(this);
        readListAgain();
        int now = -1;
        if (!code.isEmpty()) {
            now = rowOfCode(code);
            if (now < 0)
                now = holdUnlisted(code, name);
        } else if (row >= 0) {
            // A list of names without codes: the same name.
            now = findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        }
        setCurrentIndex(now);
        // A text being typed stays as typed, also a name chosen from a list without codes;
        // a name shown of a code follows the list.
        if (lineEdit() && (text != name || code.isEmpty()) && lineEdit()->text() != text) {
            lineEdit()->setText(text);
            lineEdit()->setCursorPosition(cursor);
        }
        if (focusInIndex == row && row >= 0) {
            focusInIndex = now;
            focusInItemText = itemText(now);
        }
    }
    showUnlistedState();
}

void QAbstractPopComboBox::readListsAgainWithin(QWidget *within)
{
    if (!within)
        return;
    const QList<QAbstractPopComboBox *> combos = within->findChildren<QAbstractPopComboBox *>();
    for (QAbstractPopComboBox *combo : combos)
        combo->readAgainKeepingChoice();
}

int QAbstractPopComboBox::holdUnlisted(const QString &code, const QString &name)
{
    auto *items = qobject_cast<QStandardItemModel *>(model());
    if (!items || items != popModel)
        return -1;
    if (items->columnCount() < 2)
        items->setColumnCount(2);
    QList<QStandardItem *> cells;
    for (int column = 0; column < items->columnCount(); ++column)
        cells << new QStandardItem;
    cells[0]->setData(name, Qt::EditRole);
    cells[0]->setData(true, UnlistedRole);
    cells[1]->setData(code, Qt::EditRole);
    items->appendRow(cells);
    return items->rowCount() - 1;
}

bool QAbstractPopComboBox::isUnlistedRow(int row) const
{
    const QAbstractItemModel *shown = model();
    if (!shown || row < 0 || row >= shown->rowCount())
        return false;
    return shown->index(row, 0).data(UnlistedRole).toBool();
}

bool QAbstractPopComboBox::showsUnlistedCode() const
{
    return isUnlistedRow(currentIndex());
}

void QAbstractPopComboBox::dropUnlistedRows()
{
    QAbstractItemModel *shown = model();
    if (!shown || shown != popModel)
        return;
    for (int row = shown->rowCount() - 1; row >= 0; --row) {
        if (row != currentIndex() && isUnlistedRow(row))
            shown->removeRow(row);
    }
}

void QAbstractPopComboBox::currentItemChanged(int)
{
    // Another item chosen, or none: a name typed before is no longer what the field holds.
    unmatchedText.clear();
    dropUnlistedRows();
    showUnlistedState();
}

bool QAbstractPopComboBox::showsUnlistedWithoutName() const
{
    return showsUnlistedCode() && itemText(currentIndex()).isEmpty();
}

QString QAbstractPopComboBox::shownText() const
{
    return showsUnlistedWithoutName() ? tr("нет в списке") : currentText();
}

void QAbstractPopComboBox::showUnlistedState()
{
    const bool hint = showsUnlistedWithoutName();
    if (!lineEdit() || hint == unlistedHint)
        return;
    unlistedHint = hint;
    lineEdit()->setPlaceholderText(hint ? shownText() : QString());
}

void QAbstractPopComboBox::select(int row)
{
    unmatchedText.clear();
    setCurrentIndex(row < 0 ? -1 : row);
}

void QAbstractPopComboBox::select(const QModelIndex &index)
{
    unmatchedText.clear();
    if (!model() || index.row() < 0 || index.column() < 0) {
        setCurrentIndex(-1);
        return;
    }
    setCurrentIndex(index.row());
}

bool QAbstractPopComboBox::selectSingle()
{
    unmatchedText.clear();
    if (!model())
        return false;
    setCurrentIndex(-1);
    if (model()->rowCount() != 1)
        return false;
    setCurrentIndex(0);
    return true;
}

void QAbstractPopComboBox::clear()
{
    unmatchedText.clear();
    if (popModel)
        popModel->clear();
}

void QAbstractPopComboBox::selectByName(const QString &name)
{
    unmatchedText.clear();
    if (name.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    int row = findText(name, Qt::MatchStartsWith);
    if (row == -1)
        row = findText(name, Qt::MatchContains);
    setCurrentIndex(row);
}

void QAbstractPopComboBox::setClearInvalidateText(bool clearInvalidateText)
{
    this->clearInvalidateText = clearInvalidateText;
}

void QAbstractPopComboBox::selectTypedName()
{
    const QString text = lineEdit()->text();
    if (text.isEmpty())
        return;
    lineEdit()->deselect();
    lineEdit()->end(false);
    const int row = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row != -1 && row != currentIndex()) {
        ++userChanging;
        setCurrentIndex(row);
        emit activated(row);
        --userChanging;
    }
}

bool QAbstractPopComboBox::changedByUser() const
{
    return userChanging > 0 || listClosing;
}

void QAbstractPopComboBox::chooseAsUser(const QString &code)
{
    ++userChanging;
    select(code);
    const int row = currentIndex();
    if (row >= 0)
        emit activated(row);
    --userChanging;
}

void QAbstractPopComboBox::setChecksBeforeFocusMoves(bool early)
{
    checksEarly = early;
}

void QAbstractPopComboBox::setRemembersUnmatchedText(bool remembers)
{
    remembersUnmatched = remembers;
    if (!remembers)
        unmatchedText.clear();
}

void QAbstractPopComboBox::showUnmatchedText()
{
    if (unmatchedText.isEmpty() || !lineEdit())
        return;
    lineEdit()->setText(unmatchedText);
    lineEdit()->selectAll();
    // The field holds the name as the user comes back to it: emptying it is the user's.
    focusInText = unmatchedText;
}

void QAbstractPopComboBox::setFocus()
{
    QWidget::setFocus(Qt::OtherFocusReason);
    if (isEnabled() && lineEdit())
        selectWholeText(lineEdit());
}

void QAbstractPopComboBox::setTextFont(const QFont &font)
{
    if (lineEdit())
        lineEdit()->setFont(font);
    if (view())
        view()->setFont(font);
}

void QAbstractPopComboBox::deleteModel()
{
    delete popModel;
    popModel = nullptr;
}

bool QAbstractPopComboBox::event(QEvent *event)
{
    // A combo that checks before the focus moves (checksBeforeFocusMoves) checks the typed
    // text while it still has the focus: what the check leads to (another record shown, a
    // question) then happens before the next widget takes the focus, not in the middle of its
    // taking it. The combo's own list and a menu taking the focus are no leaving.
    if (checksEarly && event->type() == QEvent::FocusAboutToChange && hasFocus() && !checkingTypedText
        && !uncheckedWhileAsked) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) {
            checkedBeforeLeaving = true;
            checkTypedText();
        }
    }
    const bool handled = QComboBox::event(event);
    // A least width that a style sheet of the application or of a window gives every
    // combo (Qt marks the widget it gave one) yields to the combo's own; one of the
    // combo's own style sheet stays. The style polishes before it tells the widget.
    const bool restyled = event->type() == QEvent::Polish || event->type() == QEvent::StyleChange;
    if (restyled && styleSheet().isEmpty() && property("_q_stylesheet_minw").toBool() && minimumWidth() > 0)
        setMinimumWidth(0);
    return handled;
}

bool QAbstractPopComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lineEdit() || !lineEdit())
        return QComboBox::eventFilter(watched, event);
    // A click selects the whole name, so that typing replaces it; a double click selects
    // the word under the pointer and a drag the text dragged over, as in every text field.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressPoint = mouse->pos();
            mouseSelects = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if ((mouse->buttons() & Qt::LeftButton)
            && (mouse->pos() - pressPoint).manhattanLength() >= QApplication::startDragDistance())
            mouseSelects = true;
        break;
    }
    case QEvent::MouseButtonDblClick:
        mouseSelects = true;
        break;
    case QEvent::MouseButtonRelease:
        if (!isEnabled() || mouseSelects || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        selectWholeTextInView(lineEdit());
        return true;
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}

void QAbstractPopComboBox::keyPressEvent(QKeyEvent *event)
{
    // The empty field of an unlisted code is emptied by the keys that erase.
    const bool erasing = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erasing && event->modifiers() == Qt::NoModifier && showsUnlistedCode() && currentText().isEmpty()) {
        setCurrentIndex(-1);
        event->accept();
        return;
    }
    ++userChanging;
    QComboBox::keyPressEvent(event);
    --userChanging;
}

void QAbstractPopComboBox::wheelEvent(QWheelEvent *event)
{
    ++userChanging;
    QComboBox::wheelEvent(event);
    --userChanging;
}

void QAbstractPopComboBox::focusInEvent(QFocusEvent *event)
{
    checkedBeforeLeaving = false;
    focusInIndex = currentIndex();
    focusInItemText = itemText(focusInIndex);
    focusInText = currentText();
    QComboBox::focusInEvent(event);
}

// The row a typed text names: the current row when its name is the text already,
// else the first row of exactly that name, else the first whose name starts with it.
int QAbstractPopComboBox::rowOfTypedText(const QString &text, int current) const
{
    if (current >= 0 && itemText(current) == text)
        return current;
    int row = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row == -1)
        row = findText(text, Qt::MatchStartsWith);
    return row;
}

int QAbstractPopComboBox::rowOfTypedTextReadAgain(const QString &text, int current)
{
    const int row = rowOfTypedText(text, current);
    if (row >= 0 || text.isEmpty() || readingAgain || !readsItsList())
        return row;
    // An entry another user added or renamed since the list was read.
    readingAgain = true;
    readAgainKeepingChoice();
    readingAgain = false;
    return rowOfTypedText(text, currentIndex());
}

void QAbstractPopComboBox::focusOutEvent(QFocusEvent *event)
{
    // Checked as the focus was about to go, unless a step of that check moved the focus.
    if (!checkedBeforeLeaving && !checkingTypedText && !uncheckedWhileAsked)
        checkTypedText();
    checkedBeforeLeaving = false;
    QComboBox::focusOutEvent(event);
}

void QAbstractPopComboBox::checkTypedText()
{
    ++checkingTypedText;
    const int oldIndex = currentIndex();
    const QString oldItemText = itemText(oldIndex);
    const QString typed = currentText();

    int found = rowOfTypedText(typed, oldIndex);
    // An unlisted code shown without a name stays while its field is left empty.
    const bool unlistedLeft = isUnlistedRow(oldIndex) && oldItemText.isEmpty();
    const bool emptied = lineEdit() && lineEdit()->text().isEmpty() && !unlistedLeft;
    // The correction is the user's change, the focus about to go or gone (another window
    // taken): a form that asks before the user's choice moves it asks here too.
    ++userChanging;
    if (emptied) {
        setCurrentIndex(-1);
    } else if (clearInvalidateText) {
        found = rowOfTypedTextReadAgain(typed, currentIndex());
        setCurrentIndex(found);
    }
    --userChanging;
    if (clearInvalidateText && remembersUnmatched) {
        if (!emptied && found < 0 && !typed.isEmpty())
            unmatchedText = typed;
        else if (emptied && !focusInText.isEmpty())
            unmatchedText.clear();
    }

    const QString now = currentText();
    const bool unchanged = found == focusInIndex && focusInItemText == now && focusInText == now
        && oldIndex == focusInIndex && oldItemText == now && typed == now;
    if (!unchanged)
        emit selectionChanged(oldIndex, typed);
    --checkingTypedText;
}

int QAbstractPopComboBox::aroundEditField() const
{
    // Taken from a wide combo, what a style sheet adds included.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int wide = 1000;
    option.rect = QRect(0, 0, wide, qMax(height(), 1));
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return wide - field.width();
}

int QAbstractPopComboBox::widthForText(const QString &text) const
{
    // The text field's margins and its cursor besides; the style's least width of a combo
    // is left out.
    const QFontMetrics metrics = lineEdit() ? lineEdit()->fontMetrics() : fontMetrics();
    return metrics.horizontalAdvance(text) + 2 * 2 + 1 + aroundEditField();
}

int QAbstractPopComboBox::widestItemWidth() const
{
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = qMax(widest, widthForText(itemText(row)));
    return widest;
}

QSize QAbstractPopComboBox::minimumSizeHint() const
{
    QSize hint = QComboBox::minimumSizeHint();
    if (!styleSheet().isEmpty())
        return hint;
    const QString characters(qMax(1, minimumContentsLength()), QLatin1Char('X'));
    hint.setWidth(qMin(hint.width(), widthForText(characters)));
    return hint;
}

void QAbstractPopComboBox::showPopup()
{
    // An unlisted code left behind unchosen is no entry to offer.
    dropUnlistedRows();
    if (view())
        view()->setMinimumWidth(view()->sizeHintForColumn(0) + 25);
    QComboBox::showPopup();
}

void QAbstractPopComboBox::hidePopup()
{
    // The list hides itself before it hands over the item the user took in it; a list closed
    // without a choice (Esc, a click outside) leaves the mark until the events at hand are
    // handled.
    if (view() && view()->isVisible() && !listClosing) {
        listClosing = true;
        QTimer::singleShot(0, this, [this] { listClosing = false; });
    }
    QComboBox::hidePopup();
}
