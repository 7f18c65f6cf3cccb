// Alt+R and "Обновить": a window shows what is stored now. Another user may have changed
// or deleted what it shows since it was read; the user reads it anew whenever they wish
// (and is told to after a save refused for such a change), in every window alike.
#include "qabstractbasepanel.h"

#include "keyfilter.h"
#include "qabstractpopcombobox.h"
#include "qpoptableview.h"
#include "typedinput.h"
#include "windowmessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>

int QAbstractBasePanel::weighing = 0;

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

bool QAbstractBasePanel::partsHoldInput(QAbstractBasePanel *whole, bool newRecords)
{
    // What an open cell editor holds is typed input like the rest: it goes into its cell
    // first (the question counts it, "Нет" keeps it there), and no editor stays open over
    // what is shown anew.
    if (QWidget *focused = QApplication::focusWidget(); focused && whole->isAncestorOf(focused))
        finishCellEdit(focused);
    struct Weighing {
        Weighing() { ++weighing; }
        ~Weighing() { --weighing; }
    } weighs;
    QList<QAbstractBasePanel *> parts{whole};
    parts += whole->findChildren<QAbstractBasePanel *>();
    for (QAbstractBasePanel *part : qAsConst(parts)) {
        // A panel still to be set up shows nothing typed yet.
        if (part->initPending())
            continue;
        if (part->editsUnsaved() || (newRecords && part->newRecordTyped()))
            return true;
    }
    return false;
}

namespace {

// Asks `question` over `asker` ("Нет" preselected), with `details` behind the box's button
// where given: true for "Да". A text typed into the combo holding the focus is not checked
// as the focus goes to the question: it is part of what the question names, or waits, as
// typed, for the answer.
bool askedToDrop(QWidget *asker, const QString &question, const QString &details = QString())
{
    QPointer<QAbstractPopComboBox> combo;
    for (QWidget *widget = QApplication::focusWidget(); widget && !combo; widget = widget->parentWidget()) {
        combo = qobject_cast<QAbstractPopComboBox *>(widget);
        if (widget->isWindow())
            break;
    }
    if (combo)
        combo->setUncheckedWhileAsked(true);
    QMessageBox *box = WindowMessage::make(asker, QMessageBox::Question, QAbstractBasePanel::tr("Внимание!"), question,
                                           QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::No);
    if (!details.isEmpty())
        box->setDetailedText(details);
    const bool yes = WindowMessage::exec(box) == QMessageBox::Yes;
    if (combo)
        combo->setUncheckedWhileAsked(false);
    return yes;
}

// `question` with its first sentence (what is not saved) in the words of `panel`, where it
// has words of its own.
QString namedQuestion(QAbstractBasePanel *panel, const QString &question)
{
    const QString named = panel->unsavedInputText();
    const int end = question.indexOf(QLatin1String(". "));
    if (named.isEmpty() || end < 0)
        return question;
    // A question that names the window (a tab closed, the program quit) keeps naming it.
    const int open = question.indexOf(QChar(0x00AB));
    const int close = open < 0 ? -1 : question.lastIndexOf(QChar(0x00BB), end);
    if (open < 0 || close < open)
        return named + question.mid(end);
    return QAbstractBasePanel::tr("В окне %1 %2")
               .arg(question.mid(open, close - open + 1), named.left(1).toLower() + named.mid(1))
           + question.mid(end);
}

} // namespace

QString QAbstractBasePanel::unsavedInputText()
{
    return QString();
}

QString QAbstractBasePanel::unsavedInputWords()
{
    return QString();
}

QList<QAbstractBasePanel *> QAbstractBasePanel::outermostPanelsOf(QWidget *window)
{
    QList<QAbstractBasePanel *> panels;
    if (auto *panel = qobject_cast<QAbstractBasePanel *>(window))
        panels << panel;
    panels += window->findChildren<QAbstractBasePanel *>();
    QList<QAbstractBasePanel *> outermost;
    for (QAbstractBasePanel *panel : qAsConst(panels)) {
        if (panel->outermostPanel() == panel)
            outermost << panel;
    }
    return outermost;
}

bool QAbstractBasePanel::confirmed(const QString &question)
{
    // A name typed into the list's combo is not taken as a choice while the question waits.
    return askedToDrop(this, question);
}

bool QAbstractBasePanel::mayShowAnother(QAbstractBasePanel *whole)
{
    if (!partsHoldInput(whole ? whole : this, true))
        return true;
    return confirmed(anotherRecordQuestion());
}

QString QAbstractBasePanel::anotherRecordQuestion() const
{
    return tr("Изменения в окне не сохранены. Показать другую запись и отказаться от них?");
}

QString QAbstractBasePanel::closingQuestion()
{
    return tr("Изменения в окне не сохранены. Закрыть окно и отказаться от них?");
}

QString QAbstractBasePanel::quittingQuestion()
{
    return tr("Изменения в окне «%1» не сохранены. Выйти из программы и отказаться от них?");
}

bool QAbstractBasePanel::windowInputMayGo(QWidget *window, const QString &question)
{
    if (!window)
        return true;
    for (QAbstractBasePanel *panel : outermostPanelsOf(window)) {
        if (partsHoldInput(panel, true))
            return askedToDrop(panel, namedQuestion(panel, question));
    }
    return true;
}

QString QAbstractBasePanel::windowUnsavedWords(QWidget *window)
{
    if (!window)
        return QString();
    QStringList words;
    for (QAbstractBasePanel *panel : outermostPanelsOf(window)) {
        if (!partsHoldInput(panel, true))
            continue;
        QString own = panel->unsavedInputWords();
        if (own.isEmpty())
            own = tr("изменения");
        if (!words.contains(own))
            words << own;
    }
    return words.join(QStringLiteral(", "));
}

QString QAbstractBasePanel::inWindowWords(const QString &title, const QString &words)
{
    return tr("в окне «%1» — %2").arg(title, words);
}

QString QAbstractBasePanel::windowsQuestion(const QStringList &inWindows, const QString &action)
{
    return tr("Не сохранены: %1. %2").arg(inWindows.join(QStringLiteral("; ")), action);
}

bool QAbstractBasePanel::windowsInputMayGo(QWidget *asker, const QList<QPair<QWidget *, QString>> &windows,
                                           const QString &question)
{
    QList<QPair<QWidget *, QString>> holding;
    QStringList named;
    for (const auto &window : windows) {
        const QString words = windowUnsavedWords(window.first);
        if (words.isEmpty())
            continue;
        holding << window;
        named << inWindowWords(window.second, words);
    }
    if (holding.isEmpty())
        return true;
    if (holding.size() == 1)
        return windowInputMayGo(holding.first().first, question.arg(holding.first().second));
    const int end = question.indexOf(QLatin1String(". "));
    const QString action = end < 0 ? question : question.mid(end + 2);
    // A box of many windows would grow past a small screen: the first ones are named in it,
    // with how many more, and every one in its details.
    const int namedAtMost = 5;
    if (named.size() <= namedAtMost)
        return askedToDrop(asker, windowsQuestion(named, action));
    QStringList shown = named.mid(0, namedAtMost - 1);
    const int more = named.size() - shown.size();
    const bool one = more % 10 == 1 && more % 100 != 11;
    shown << (one ? tr("и ещё в %1 окне (все окна названы в подробностях)")
                  : tr("и ещё в %1 окнах (все окна названы в подробностях)"))
                 .arg(more);
    return askedToDrop(asker, windowsQuestion(shown, action), named.join(QStringLiteral(";\n")) + QLatin1Char('.'));
}

QAbstractBasePanel *QAbstractBasePanel::clearedWhole()
{
    // The nearest tab widget above this panel: the head is on its first tab, the lines that
    // follow the head's record on the others, all held by a panel of no record of its own.
    for (QWidget *widget = parentWidget(); widget && !widget->isWindow(); widget = widget->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(widget);
        if (!tabs)
            continue;
        QWidget *first = tabs->widget(0);
        const bool head = tabs->count() > 1 && first && (first == this || first->isAncestorOf(this));
        auto *holder = qobject_cast<QAbstractBasePanel *>(tabs->parentWidget());
        if (head && holder && holder->selectQuery().isEmpty())
            return holder;
        break;
    }
    return this;
}

QString QAbstractBasePanel::clearingQuestion()
{
    return tr("Изменения в окне не сохранены. Очистить форму и отказаться от них?");
}

bool QAbstractBasePanel::clearingMayGo()
{
    if (!partsHoldInput(clearedWhole(), true))
        return true;
    return askedToDrop(this, namedQuestion(clearedWhole(), clearingQuestion()));
}

void QAbstractBasePanel::clearAtUsersCommand()
{
    if (clearingMayGo())
        operateClearing(true);
}

bool QAbstractBasePanel::windowClearingMayGo(QWidget *window)
{
    if (!window)
        return true;
    for (QAbstractBasePanel *panel : outermostPanelsOf(window)) {
        if (partsHoldInput(panel, true))
            return askedToDrop(panel, namedQuestion(panel, clearingQuestion()));
    }
    return true;
}

bool QAbstractBasePanel::mayReadUnasked()
{
    QAbstractBasePanel *whole = outermostPanel();
    if (whole->unaskedReadFailed)
        return false;
    for (const QPopTableView *list : whole->findChildren<QPopTableView *>()) {
        if (list->readFailed())
            return false;
    }
    return true;
}

void QAbstractBasePanel::noteUnaskedRead(bool read)
{
    outermostPanel()->unaskedReadFailed = !read;
}

void QAbstractBasePanel::refreshWithParts()
{
    if (partsHoldInput(this, false)
        && !confirmed(namedQuestion(this, tr("Изменения в окне не сохранены. Показать то, что записано в базе "
                                             "данных, и отказаться от них?")))) {
        keepInputReadingListsAgain();
        return;
    }
    // The user reads the window: it follows what is stored by itself again once read.
    unaskedReadFailed = false;
    QList<QAbstractBasePanel *> parts{this};
    parts += findChildren<QAbstractBasePanel *>();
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
        WindowMessage::information(this, tr("Внимание!"), gone, QMessageBox::Ok);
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
    // What the save would write tells of what no input shows (a mark in a list, a key a dialog
    // chose), counted once the user typed into the form: the program's own fills never count.
    return shownInputs.changedIn(this)
           || (shownInputs.typedIn(this) && !shownStatement.isEmpty() && !writesAsShown());
}

bool QAbstractBasePanel::writesAsShown()
{
    const QString statement = updateQuery();
    const UpdateStatement now = UpdateStatement::parse(statement);
    const UpdateStatement shown = UpdateStatement::parse(shownStatement);
    if (now.isValid() && shown.isValid())
        return now.writesSame(shown);
    return statement == shownStatement;
}

bool QAbstractBasePanel::newRecordTyped()
{
    return !needUpdate() && shownInputs.changedIn(this);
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
    shownInputs.forgetTyping();
}

bool QAbstractBasePanel::typedInto(const QWidget *input)
{
    return TypedInput::typedInto(input);
}

void QAbstractBasePanel::takeProposalsAsShown(const QList<const QWidget *> &inputs)
{
    shownInputs.retake(inputs);
}

bool QAbstractBasePanel::inputsChanged(const QList<const QWidget *> &inputs) const
{
    return shownInputs.changedIn(this, inputs);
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

void QAbstractBasePanel::keepInputReadingListsAgain()
{
    QList<QAbstractBasePanel *> parts{this};
    parts += findChildren<QAbstractBasePanel *>();
    for (QAbstractBasePanel *part : qAsConst(parts))
        part->readUnreadListKeepingInput();
}

void QAbstractBasePanel::readUnreadListKeepingInput()
{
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
