#include "qabstractbasepanel.h"

#include "database.h"
#include "errdialog.h"
#include "guifunctions.h"
#include "helpwindow.h"
#include "sqlquerywithlog.h"

#include <QMenu>
#include <QMessageBox>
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
    createActions();
    operateClearing(!(flags & NoFirstFocus));
    afterInit();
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
    pbOk->setEnabled(false);
    if (fineFields() && saveRecord()) {
        operateClearing(true);
        if (flags & EmitSignals)
            emit saved();
    }
    // Usable again whatever happened, also after a refused required-field check.
    pbOk->setEnabled(true);
}

bool QAbstractBasePanel::saveRecord()
{
    if (!beginTransaction())
        return false;
    if (beforeSave() && writeRecord() && postSave()) {
        if (!commitTransaction())
            return false;
        if (needAfterCommit())
            afterCommit();
        return true;
    }
    rollbackTransaction();
    return false;
}

bool QAbstractBasePanel::writeRecord()
{
    QSqlQueryWithLog query(mainDatabase);
    bool result = false;
    if (mode == 1) {
        if (needUpdate()) {
            result = query.exec(updateQuery());
        } else {
            beforeInsert();
            result = query.exec(insertQuery());
        }
    } else if (mode == 2) {
        result = query.exec(deleteQuery());
        if (result && writeAfterDelete()) {
            beforeInsert();
            result = query.exec(insertQuery());
        }
    }
    errorMessage(query, 1);
    return result;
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
    QSqlQuery query(mainDatabase);
    if (query.exec(selectQuery())) {
        if (query.next()) {
            fillFields(query);
            afterClear();
        } else {
            clearForNew();
        }
    }
    errorMessage(query, 2);
}

void QAbstractBasePanel::fillFields(QSqlQuery)
{
}

void QAbstractBasePanel::operateClearing(bool)
{
    clearFields();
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
    if (!okToDelete())
        return;
    if (!deleteQuestion.isEmpty() && !confirmed(deleteQuestion))
        return;
    if (!removeRecord())
        return;
    operateClearing(true);
    if (flags & EmitSignals)
        emit deleted();
}

bool QAbstractBasePanel::removeRecord()
{
    if (!beginTransaction())
        return false;
    if (beforeDelete() && deleteRecord() && afterDelete())
        return commitTransaction();
    rollbackTransaction();
    return false;
}

bool QAbstractBasePanel::beforeDelete()
{
    return true;
}

bool QAbstractBasePanel::deleteRecord()
{
    QSqlQueryWithLog query(mainDatabase);
    const bool result = query.exec(deleteQuery());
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

bool QAbstractBasePanel::writeAfterDelete()
{
    return true;
}

bool QAbstractBasePanel::confirmed(const QString &question)
{
    return QMessageBox::question(this, tr("Внимание!"), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

// ---- copy, refresh, help -------------------------------------------------------------

void QAbstractBasePanel::operateCopying()
{
}

void QAbstractBasePanel::operateRefreshing()
{
}

void QAbstractBasePanel::operateHelp()
{
    showHelp(objectName());
}

// ---- transactions ----------------------------------------------------------------

bool QAbstractBasePanel::beginTransaction()
{
    if (mainDatabase.transaction())
        return true;
    reportDatabaseError(mainDatabase.lastError(), QStringLiteral("BEGIN"));
    return false;
}

bool QAbstractBasePanel::commitTransaction()
{
    if (mainDatabase.commit())
        return true;
    const QSqlError error = mainDatabase.lastError();
    mainDatabase.rollback();
    reportDatabaseError(error, QStringLiteral("COMMIT"));
    return false;
}

void QAbstractBasePanel::rollbackTransaction()
{
    mainDatabase.rollback();
}

void QAbstractBasePanel::reportDatabaseError(const QSqlError &error, const QString &statement)
{
    // The same report as a failed statement's: debug output and a modeless dialog
    // that is freed when the user closes it.
    debugSqlFailure(statement, error.text());
    auto *dialog = new QErrDialog(this, statement + QLatin1String("\n\n") + error.text());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
