#include "qabstractbasepanel.h"

#include "connectionrecovery.h"
#include "database.h"
#include "guardedwrite.h"
#include "guifunctions.h"
#include "helpwindow.h"
#include "maintransaction.h"
#include "qsellineedit.h"
#include "rowlocks.h"
#include "sqlquerywithlog.h"
#include "transactionowner.h"
#include "windowmessage.h"

#include <QMenu>
#include <QSqlRecord>
#include <QMessageBox>
#include <QPointer>
#include <QTimerEvent>

QAbstractBasePanel::QAbstractBasePanel(QWidget *parent, int flags)
    : QBasePanel(parent)
    , flags(flags)
{
    setObjectName(QStringLiteral("QAbstractBasePanel"));
    connect(pbOk, SIGNAL(clicked()), this, SLOT(operateSaving()));
    if (flags & DeferredInit) {
        initTimerId = startTimer(100, Qt::CoarseTimer);
    } else {
        // The derived parts do not exist yet: only this class's own steps run here.
        QAbstractBasePanel::createActions();
        QAbstractBasePanel::clearFields();
    }
}

void QAbstractBasePanel::timerEvent(QTimerEvent *event)
{
    if (initTimerId == 0 || event->timerId() != initTimerId) {
        QBasePanel::timerEvent(event);
        return;
    }
    killTimer(initTimerId);
    initTimerId = 0;
    // A message the initialisation shows (a register missing) may see the window closed and
    // the panel gone before it returns.
    const QPointer<QAbstractBasePanel> alive(this);
    // Where the keyboard is, also in a window not active now.
    const QPointer<QWidget> keyboard = window()->focusWidget();
    createActions();
    operateClearing(!(flags & NoFirstFocus));
    if (alive)
        afterInit();
    // What the initialisation put into the form (a record chosen, a default) is the program's.
    if (alive)
        takeInputsAsShown();
    // A panel the user no longer sees as it is initialised (its work tab left for another one
    // within the moment: a field refused on the way brought its own tab back) takes no
    // keyboard from a field the user sees.
    QWidget *taken = alive ? window()->focusWidget() : nullptr;
    if (taken && keyboard && taken != keyboard && isAncestorOf(taken) && !seenByUser(this) && seenByUser(keyboard))
        keyboard->setFocus(Qt::OtherFocusReason);
}

void QAbstractBasePanel::showEvent(QShowEvent *event)
{
    QBasePanel::showEvent(event);
    // Nothing can have been typed into a form never on the screen: whatever it shows at its
    // first showing the program put there.
    if (!shownOnce) {
        shownOnce = true;
        takeInputsAsShown();
    }
}

void QAbstractBasePanel::createActions()
{
    actDelete = new QAction(tr("Удалить"), this);
    connect(actDelete, SIGNAL(triggered()), this, SLOT(operateDeletion()));
    actCopy = new QAction(tr("Скопировать"), this);
    connect(actCopy, SIGNAL(triggered()), this, SLOT(operateCopying()));
    actRefresh = new QAction(tr("Обновить"), this);
    connect(actRefresh, SIGNAL(triggered()), this, SLOT(operateRefreshing()));
}

void QAbstractBasePanel::formContextMenu(QMenu *menu)
{
    if (!menu)
        return;
    for (QAction *action : {actDelete, actCopy, actRefresh}) {
        if (action)
            menu->addAction(action);
    }
}

void QAbstractBasePanel::afterInit()
{
}

// ---- save ---------------------------------------------------------------------

void QAbstractBasePanel::operateSaving()
{
    // A form emptied for a record not read whole is refused at once; a record its list could
    // not read (formRefusal) after the form's own checks, which may tell it in their words.
    if (unreadRecord && !formReadWhole())
        return;
    pbOk->setEnabled(false);
    if (fineFields() && saveRecord()) {
        operateClearing(true);
        // What the form shows now (cleared, or the record saved shown again) is as stored.
        takeInputsAsShown();
        if (flags & EmitSignals)
            emit saved();
    }
    // Usable again whatever happened, also after a refused required-field check.
    pbOk->setEnabled(true);
}

bool QAbstractBasePanel::saveRecord()
{
    if (!formReadWhole())
        return false;
    if (!beginTransaction())
        return false;
    // The values a failed save wrote go with its rollback: the loaded ones stay.
    const ProtocolRecord kept = loaded;
    loadedRecordWritten = false;
    insertedRecord = false;
    if (beforeSave() && referencesStand() && writeRecord() && postSave()) {
        // What this save leaves stored is what a next save of the shown record expects; a
        // record inserted is no longer the one loaded.
        if (loadedRecordWritten)
            rememberLoadedRecord(loaded.statement);
        else if (insertedRecord)
            loaded = ProtocolRecord();
        if (commitTransaction()) {
            if (needAfterCommit())
                afterCommit();
            takeInputsAsShown();
            return true;
        }
        loaded = kept;
        return false;
    }
    // A lost server connection has been told by the rollback: its failure is told once.
    if (rollbackTransaction())
        refusal.clear();
    loaded = kept;
    showRefusal();
    return false;
}

bool QAbstractBasePanel::writeRecord()
{
    QSqlQueryWithLog query(mainDatabase);
    bool result = false;
    if (needUpdate()) {
        result = updateLoadedRecord(query, updateQuery());
    } else {
        result = insertRecord(query);
        insertedRecord = result;
    }
    errorMessage(query, 1);
    return result;
}

bool QAbstractBasePanel::insertRecord(QSqlQueryWithLog &query)
{
    // The savepoint keeps the transaction usable after a refused INSERT (PostgreSQL
    // voids a transaction at its first failed statement) and takes back whatever the
    // first beforeInsert() wrote.
    QSqlQuery savepoint(mainDatabase);
    const bool guarded = savepoint.exec(QStringLiteral("SAVEPOINT protocol_insert"));
    // A new key that could not be taken has been told: nothing is sent without it.
    MainTransaction::newKeyFailure() = false;
    beforeInsert();
    if (MainTransaction::newKeyFailure())
        return false;
    bool result = query.exec(insertQuery());
    if (!result && guarded && isDuplicateKey(query.lastError())
        && savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT protocol_insert"))) {
        beforeInsert();
        if (MainTransaction::newKeyFailure())
            return false;
        result = query.exec(insertQuery());
    }
    if (result && guarded)
        savepoint.exec(QStringLiteral("RELEASE SAVEPOINT protocol_insert"));
    return result;
}

bool QAbstractBasePanel::updateLoadedRecord(QSqlQueryWithLog &query, const QString &statement)
{
    const UpdateStatement update = UpdateStatement::parse(statement);
    // A record loaded whose row this statement does not write: the form does not show what
    // the statement would write over (the list was moved to another record while its read
    // failed). Nothing is written.
    if (update.isValid() && loaded.statement.isValid() && !update.sameRecord(loaded.statement)) {
        refusal = tr("Запись не сохранена: форма показывает не ту запись, которую сохранение записало бы, или "
                     "запись не удалось прочитать. Выберите запись в списке снова.");
        return false;
    }
    // The columns this statement sets, as they were loaded; none when no record was loaded,
    // and then the statement runs as it stands.
    LoadedRow expected;
    if (update.sameRecord(loaded.statement)) {
        for (const QString &column : update.columns()) {
            if (loaded.values.contains(column))
                expected.set(column, loaded.values.value(column));
        }
    }
    const bool guarded = !expected.isEmpty();
    if (!query.exec(guarded ? update.guarded(expected.unchangedCondition()) : statement))
        return false;
    if (query.numRowsAffected() == 0) {
        refusal = guarded ? refusalText(missingRowState(update.table(), update.condition()))
                          : deletedMeanwhileText();
        return false;
    }
    loadedRecordWritten = guarded;
    return true;
}

bool QAbstractBasePanel::referencesStand()
{
    QList<RecordReference> references = savedReferences();
    if (references.isEmpty())
        return true;
    // A key that the loaded record holds in that column stays as it is stored: what an
    // earlier release left naming no record is kept, not refused.
    const bool loadedWritten = !loaded.values.isEmpty() && needUpdate()
        && UpdateStatement::parse(updateQuery()).sameRecord(loaded.statement);
    for (RecordReference &reference : references) {
        if (loadedWritten && !reference.column.isEmpty() && loaded.values.contains(reference.column)
            && variantText(loaded.values.value(reference.column)) == reference.key)
            reference.held = true;
    }
    refusal = RecordReferences::refusal(references);
    return refusal.isEmpty();
}

QList<RecordReference> QAbstractBasePanel::savedReferences()
{
    return {};
}

bool QAbstractBasePanel::needUpdate()
{
    return true;
}

bool QAbstractBasePanel::beforeSave()
{
    return true;
}

bool QAbstractBasePanel::postSave()
{
    return true;
}

void QAbstractBasePanel::beforeInsert()
{
}

void QAbstractBasePanel::afterCommit()
{
}

bool QAbstractBasePanel::needAfterCommit()
{
    return true;
}

bool QAbstractBasePanel::fineFields()
{
    return checkNecessaryFields(this) && checkInputExtra();
}

bool QAbstractBasePanel::checkInputExtra()
{
    return true;
}

// ---- load and clear -------------------------------------------------------------

void QAbstractBasePanel::loadRecord()
{
    const QString statement = selectQuery();
    lastRead = ReadOutcome::Shown;
    // The stored values of the columns the save writes are read once the fields are
    // filled (the filled panel names its UPDATE). The record is then read once more: when
    // another user changed it in between, it is shown anew, so that the values kept are
    // never other than the ones shown.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QSqlQuery query(mainDatabase);
        if (!execRead(query, statement)) {
            // Not read: the form still shows what it showed (a record shown anew after
            // another user's change stays as read the first time).
            if (attempt == 0)
                lastRead = ReadOutcome::Failed;
            errorMessage(query, 2);
            return;
        }
        if (!query.next()) {
            loaded = ProtocolRecord();
            shownStatement.clear();
            recordShown = false;
            unreadRecord = false;
            lastRead = ReadOutcome::NotStored;
            clearForNew();
            takeInputsAsShown();
            return;
        }
        const QSqlRecord shown = query.record();
        unreadParts.clear();
        fillFields(query);
        if (!unreadParts.isEmpty()) {
            showUnreadParts();
            return;
        }
        unreadRecord = false;
        afterClear();
        shownStatement = updateQuery();
        recordShown = true;
        takeInputsAsShown();
        rememberLoadedRecord(UpdateStatement::parse(shownStatement));
        if (!loaded.statement.isValid() || stillShown(statement, shown))
            return;
    }
}

bool QAbstractBasePanel::stillShown(const QString &statement, const QSqlRecord &shown)
{
    QSqlQuery again(mainDatabase);
    if (!execRead(again, statement) || !again.next())
        return true;  // a failure or a deletion shows at the save
    const QSqlRecord now = again.record();
    if (now.count() != shown.count())
        return false;
    for (int i = 0; i < now.count(); ++i) {
        if (now.value(i) != shown.value(i) || now.isNull(i) != shown.isNull(i))
            return false;
    }
    return true;
}

void QAbstractBasePanel::rememberLoadedRecord(UpdateStatement statement)
{
    loaded = ProtocolRecord();
    if (!statement.isValid())
        return;
    QSqlQuery query(mainDatabase);
    if (execRead(query, statement.selectStatement()) && query.next()) {
        loaded.statement = statement;
        loaded.values = LoadedRow::fromQuery(query, statement.columns());
    }
}

void QAbstractBasePanel::forgetLoadedRecord()
{
    loaded = ProtocolRecord();
    shownStatement.clear();
    recordShown = false;
    unreadRecord = false;
}

void QAbstractBasePanel::partNotRead(const QString &part)
{
    if (!unreadParts.contains(part))
        unreadParts << part;
}

void QAbstractBasePanel::showUnreadParts()
{
    const QStringList parts = unreadParts;
    unreadParts.clear();
    lastRead = ReadOutcome::Failed;
    // Nothing of the record half read stays on the form, nor is it taken for the record; what
    // chooses the record (the list) stays as it is.
    const QList<const QWidget *> choosing = choosingInputs();
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !choosing.contains(widget))
            clearWidgets(this, widget, widget);
    }
    clearForNew();
    forgetLoadedRecord();
    unreadRecord = true;
    takeInputsAsShown();
    WindowMessage::warning(this, tr("Внимание!"),
                           tr("Запись не показана: не удалось прочитать %1 из базы данных. Выберите запись в списке "
                              "снова; если ошибка повторится, обратитесь к администратору.")
                               .arg(parts.join(QStringLiteral(", "))),
                           QMessageBox::Ok);
}

bool QAbstractBasePanel::formReadWhole()
{
    if (unreadRecord)
        refusal = tr("Форма пуста: запись не удалось прочитать целиком, и ничего не сохранено и не удалено. Выберите "
                     "запись в списке снова или нажмите Esc, чтобы ввести новую.");
    else
        refusal = formRefusal();
    if (refusal.isEmpty())
        return true;
    showRefusal();
    return false;
}

QString QAbstractBasePanel::formRefusal()
{
    return QString();
}

void QAbstractBasePanel::fillFields(QSqlQuery)
{
}

void QAbstractBasePanel::operateClearing(bool)
{
    clearFields();
    // A cleared form is no input of the user's.
    unreadRecord = false;
    takeInputsAsShown();
}

void QAbstractBasePanel::operateClearing()
{
    operateClearing(true);
}

void QAbstractBasePanel::clearFields()
{
    clearWidgets(this, nullptr, nullptr);
}

void QAbstractBasePanel::clearForNew()
{
    afterClear();
}

void QAbstractBasePanel::afterClear()
{
}

// ---- delete -----------------------------------------------------------------------

void QAbstractBasePanel::operateDeletion()
{
    if (!formReadWhole())
        return;
    if (!okToDelete())
        return;
    if (!deleteQuestion.isEmpty() && !confirmed(deleteQuestion))
        return;
    if (!removeRecord())
        return;
    operateClearing(true);
    takeInputsAsShown();
    if (flags & EmitSignals)
        emit deleted();
}

bool QAbstractBasePanel::removeRecord()
{
    if (!formReadWhole())
        return false;
    if (!beginTransaction())
        return false;
    if (loadedRecordUnchanged() && usesAllowDeletion() && beforeDelete() && deleteRecord() && afterDelete())
        return commitTransaction();
    if (rollbackTransaction())
        refusal.clear();
    showRefusal();
    return false;
}

bool QAbstractBasePanel::loadedRecordUnchanged()
{
    // A record loaded, and the deletion names another of its table: the form does not show
    // what would be deleted (the list moved on while a read failed). Nothing is deleted.
    if (!loaded.values.isEmpty() && loaded.statement.deletesAnotherRecord(deleteQuery())) {
        refusal = tr("Запись не удалена: форма показывает не ту запись, которую удаление удалило бы, или запись "
                     "не удалось прочитать. Выберите запись в списке снова.");
        return false;
    }
    // Only where the deletion removes the very row the loaded values were read from.
    const QString condition = loaded.values.isEmpty() ? QString() : loaded.statement.deletionCondition(deleteQuery());
    if (condition.isEmpty())
        return true;
    // No row meeting the deletion's condition: the deletion itself touches none and says so
    // (in the window's own words where its condition holds loaded values of its own).
    switch (lockLoadedRowTold(loaded.statement.table(), condition, loaded.values, this)) {
    case StoredRowState::Changed:
        refusal = deletionRefusalText(false);
        return false;
    case StoredRowState::Failed:
        // Told as the failed statement it is; nothing is deleted.
        return false;
    case StoredRowState::Unchanged:
    case StoredRowState::Deleted:
        break;
    }
    return true;
}

bool QAbstractBasePanel::usesAllowDeletion()
{
    const UsedRecord record = usedRecord();
    if (!record.uses)
        return true;
    refusal = record.uses->deletionRefusal(record.key);
    return refusal.isEmpty();
}

UsedRecord QAbstractBasePanel::usedRecord()
{
    return {};
}

QString QAbstractBasePanel::deletionRefusalText(bool deleted) const
{
    return deleted ? tr("Запись не удалена: её уже удалил другой пользователь. Обновите список.")
                   : tr("Запись не удалена: её изменил другой пользователь. Обновите список.");
}

bool QAbstractBasePanel::beforeDelete()
{
    return true;
}

bool QAbstractBasePanel::deleteRecord()
{
    QSqlQueryWithLog query(mainDatabase);
    bool result = query.exec(deleteQuery());
    if (result && query.numRowsAffected() == 0) {
        refusal = deletionRefusalText(true);
        result = false;
    }
    errorMessage(query, 3);
    return result;
}

bool QAbstractBasePanel::afterDelete()
{
    return true;
}

bool QAbstractBasePanel::okToDelete()
{
    return true;
}

// ---- copy, help -------------------------------------------------------------

void QAbstractBasePanel::operateCopying()
{
}

void QAbstractBasePanel::operateHelp()
{
    showHelp(objectName());
}

// ---- transactions ----------------------------------------------------------------

bool QAbstractBasePanel::beginTransaction()
{
    return MainTransaction::begin(this);
}

bool QAbstractBasePanel::commitTransaction()
{
    // What the records of the form took as written is theirs only once it is committed.
    const bool committed = MainTransaction::commit(this);
    LoadedRecord::settleAll(committed);
    return committed;
}

bool QAbstractBasePanel::rollbackTransaction()
{
    LoadedRecord::settleAll(false);
    return MainTransaction::rollback(this);
}

void QAbstractBasePanel::reportDatabaseError(const QSqlError &error, const QString &statement)
{
    reportStatementFailure(this, statement, error);
}

void QAbstractBasePanel::showRefusal()
{
    if (refusal.isEmpty())
        return;
    const QString text = refusal;
    refusal.clear();
    WindowMessage::warning(this, tr("Внимание!"), text, QMessageBox::Ok);
}
