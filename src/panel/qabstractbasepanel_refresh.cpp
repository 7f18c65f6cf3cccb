// Alt+R and "Обновить": a window shows what is stored now. Another user may have changed
// or deleted what it shows since it was read; the user reads it anew whenever they wish
// (and is told to after a save refused for such a change), in every window alike.
#include "qabstractbasepanel.h"

#include "keyfilter.h"
#include "qabstractpopcombobox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

QAbstractBasePanel *QAbstractBasePanel::outermostPanel()
{
    QAbstractBasePanel *outermost = this;
    for (QWidget *widget = parentWidget(); widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (auto *panel = qobject_cast<QAbstractBasePanel *>(widget))
            outermost = panel;
    }
    return outermost;
}

void QAbstractBasePanel::operateRefreshing()
{
    // A head and its lines, the tabs of a dock: the window is read anew as a whole, whichever
    // part the user is in, so that no part shows what another no longer holds.
    QAbstractBasePanel *whole = outermostPanel();
    if (whole != this) {
        whole->operateRefreshing();
        return;
    }
    refreshWithParts();
}

void QAbstractBasePanel::refreshWithParts()
{
    // What an open cell editor holds is typed input like the rest: it goes into its cell
    // first (the question counts it, "Нет" keeps it there), and no editor stays open over
    // lines read anew.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        finishCellEdit(focused);
    QList<QAbstractBasePanel *> parts{this};
    parts += findChildren<QAbstractBasePanel *>();
    bool unsaved = false;
    for (QAbstractBasePanel *part : qAsConst(parts))
        unsaved = unsaved || part->editsUnsaved();
    if (unsaved
        && !confirmed(tr("Изменения в окне не сохранены. Показать то, что записано в базе данных, и отказаться "
                         "от них?")))
        return;
    // The field the user was in keeps the focus (a head loaded anew moves it to its first
    // field, also from the tab of its lines).
    const QPointer<QWidget> focused = QApplication::focusWidget();
    for (QAbstractBasePanel *part : qAsConst(parts))
        part->noteShownRecord();
    // The lists of choices too: a record read anew may name what was added since.
    QAbstractPopComboBox::readListsAgainWithin(this);
    QString gone;
    for (QAbstractBasePanel *part : qAsConst(parts)) {
        const QString told = part->showStoredAnew();
        if (gone.isEmpty())
            gone = told;
    }
    if (focused && focused->isVisible() && focused->isEnabled() && isAncestorOf(focused))
        focused->setFocus(Qt::OtherFocusReason);
    // Lines of a deleted head are gone with it: the user is told once, of the outermost.
    if (!gone.isEmpty())
        QMessageBox::information(this, tr("Внимание!"), gone, QMessageBox::Ok);
}

bool QAbstractBasePanel::editsUnsaved()
{
    if (!needUpdate())
        // A new record typed below a head whose record is read anew goes with the head's form
        // (a member of a brigade, a document of a status): it is at stake too. Anywhere else
        // reading anew keeps it.
        return belowShownRecord() && shownInputs.changedIn(this);
    if (!recordShown)
        return false;
    return shownInputs.changedIn(this) || (!shownStatement.isEmpty() && updateQuery() != shownStatement);
}

bool QAbstractBasePanel::belowShownRecord() const
{
    for (QWidget *widget = parentWidget(); widget && !widget->isWindow(); widget = widget->parentWidget()) {
        auto *panel = qobject_cast<QAbstractBasePanel *>(widget);
        if (panel && panel->recordShown && panel->needUpdate())
            return true;
    }
    return false;
}

void QAbstractBasePanel::takeInputsAsShown()
{
    shownInputs = FormInputs::read(this, choosingInputs());
}

QList<const QWidget *> QAbstractBasePanel::choosingInputs() const
{
    return {};
}

void QAbstractBasePanel::noteShownRecord()
{
}

QString QAbstractBasePanel::showStoredAnew()
{
    return QString();
}

void QAbstractBasePanel::keyPressEvent(QKeyEvent *event)
{
    // Enter is the fields' own (the filter would move on from the panel itself).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && enterKeyFilter(this, event) == KeyRefresh) {
        event->accept();
        operateRefreshing();
        return;
    }
    QBasePanel::keyPressEvent(event);
}
