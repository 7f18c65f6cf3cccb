#include "qsellineedit.h"

#include "linetextbeginnings.h"
#include "windowmessage.h"

#include <QApplication>
#include <QDockWidget>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

QSelLineEdit::QSelLineEdit(QWidget *parent, int textFlags)
    : QLineEdit(parent), m_textFlags(textFlags)
{
}

void QSelLineEdit::setText(QString text)
{
    m_savedText = text;
    QLineEdit::setText(text);
}

void QSelLineEdit::setFocus()
{
    QLineEdit::setFocus(Qt::OtherFocusReason);
    selectWholeText(this);
}

void QSelLineEdit::clear()
{
    m_savedText.clear();
    QLineEdit::clear();
    // Emptied by the program: nothing the user typed (QLineEdit counts a clearing as an edit).
    setModified(false);
}

void QSelLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->pos();
        m_pressPosition = cursorPositionAt(event->pos());
        m_dragging = false;
    }
    selectWholeTextInView(this);
}

void QSelLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressPosition >= 0 && !m_dragging) {
        // A hand that trembles while clicking keeps the whole text selected.
        if ((event->pos() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        setCursorPosition(m_pressPosition);
    }
    QLineEdit::mouseMoveEvent(event);
}

void QSelLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressPosition = -1;
}

void QSelLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_pressPosition = -1;
    QLineEdit::mouseDoubleClickEvent(event);
}

void QSelLineEdit::focusInEvent(QFocusEvent *event)
{
    // Back from the field's own context menu the field was never left: the text
    // at the real focus-in still counts as unchanged.
    const bool backFromOwnPopup = m_ownPopupOpen && event->reason() == Qt::PopupFocusReason;
    m_ownPopupOpen = false;
    if (!backFromOwnPopup && !m_keepSavedText)
        m_savedText = text();
    m_keepSavedText = false;
    QLineEdit::focusInEvent(event);
}

bool QSelLineEdit::focusOutToOwnPopup(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        return false;
    const QWidget *popup = QApplication::activePopupWidget();
    if (!popup || popup->parentWidget() != this)
        return false;
    m_ownPopupOpen = true;
    QLineEdit::focusOutEvent(event);
    return true;
}

bool QSelLineEdit::finishEditing()
{
    if (text() == m_savedText)
        return false;
    // Tidied, a text the user typed stays the user's (isModified).
    const bool usersText = isModified();
    if (m_textFlags & CapitalFirstLetter) {
        QString tidied = text();
        if (!tidied.isEmpty())
            tidied = tidied.left(1).toUpper() + tidied.mid(1);
        m_savedText = tidied;
        QLineEdit::setText(tidied);
    }
    if (m_textFlags & SimplifiedSpaces) {
        const QString tidied = text().simplified();
        m_savedText = tidied;
        QLineEdit::setText(tidied);
    }
    setModified(usersText);
    emit textEditingFinished();
    return true;
}

void QSelLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (focusOutToOwnPopup(event))
        return;
    finishEditing();
    completeFocusOut(event);
}

void QSelLineEdit::completeFocusOut(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
}

namespace {

// The work tab (dock) holding `widget`, else its window.
const QWidget *workTabOf(const QWidget *widget)
{
    for (const QWidget *part = widget; part; part = part->parentWidget()) {
        if (qobject_cast<const QDockWidget *>(part) || part->isWindow())
            return part;
    }
    return nullptr;
}

} // namespace

bool seenByUser(const QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    for (const QWidget *part = widget; !part->isWindow(); part = part->parentWidget()) {
        const QWidget *holder = part->parentWidget();
        if (holder && !holder->rect().intersects(part->geometry()))
            return false;
    }
    return true;
}

void QSelLineEdit::takeFocusBack()
{
    if (seenByUser(this)) {
        setFocus();
        return;
    }
    const QPointer<QSelLineEdit> field(this);
    QTimer::singleShot(0, this, [field] {
        if (!field || !field->isEnabled())
            return;
        for (QWidget *part = field; part && !part->isWindow(); part = part->parentWidget()) {
            QWidget *holder = part->parentWidget();
            if (auto *stack = qobject_cast<QStackedWidget *>(holder)) {
                if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                    tabs->setCurrentWidget(part);
                else
                    stack->setCurrentWidget(part);
            }
            if (auto *dock = qobject_cast<QDockWidget *>(part))
                dock->raise();
        }
        // A field still out of sight takes no key: the keyboard stays with the window shown.
        if (seenByUser(field))
            field->setFocus();
    });
}

bool QSelLineEdit::refuseAfterStep(QFocusEvent *event, const std::function<QString()> &refusal)
{
    const QWidget *taker = QApplication::focusWidget();
    if (!taker || taker == this || workTabOf(taker) == workTabOf(this))
        return false;
    // Not left yet: nothing of the edit is announced, as when it is refused at once.
    event->ignore();
    const QPointer<QSelLineEdit> field(this);
    QTimer::singleShot(0, this, [field, refusal] {
        // Back in the field meanwhile, the user is told on leaving it.
        if (!field || field->hasFocus())
            return;
        const QString message = refusal();
        if (message.isEmpty())
            return;
        WindowMessage::critical(field, tr("Ошибка ввода"), message);
        if (field)
            field->takeFocusBack();
    });
    return true;
}
