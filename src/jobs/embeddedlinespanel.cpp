#include "embeddedlinespanel.h"

#include "appglobals.h"
#include "database.h"
#include "loadedrow.h"
#include "refbookform.h"

EmbeddedLinesPanel::EmbeddedLinesPanel(QWidget *parent, int flags, const QString &initialCode,
                                       const LoadedRecord &record)
    : QReferencePanel(parent, flags, initialCode)
    , record(record)
    , recordBeforeHeadSave(record)
{
    lblList->hide();
    cmbList->hide();
    lblName->hide();
    edName->hide();
    mainVLayout->removeItem(pbOkLayout);
    pbOk->hide();
    // Below its head's fields the lines keep a few rows in view, whatever the head takes.
    tblReference->leastRows = 3;
    RefBookForm::rowsAsFilled(tblReference);
}

void EmbeddedLinesPanel::afterInit()
{
    QReferencePanel::afterInit();
    if (!headKey().isEmpty())
        populateList();
}

void EmbeddedLinesPanel::populate()
{
    populateList();
}

void EmbeddedLinesPanel::operateSelection(const QModelIndex &index)
{
    QReferencePanel::operateSelection(index);
    tblReference->setFocus();
}

void EmbeddedLinesPanel::operateClearing(bool changeFocus)
{
    if (changeFocus) {
        tblReference->clear();
        return;
    }
    populateList();
    cmbList->setCurrentIndex(-1);
    tblReference->clearSelection();
    focusAfterListing();
}

void EmbeddedLinesPanel::operateClearing()
{
    operateClearing(false);
}

void EmbeddedLinesPanel::operateDeletion()
{
    if (cmbList->currentCode().isEmpty() || !okToDelete())
        return;
    if (!deleteQuestion.isEmpty() && !confirmed(deleteQuestion))
        return;  // "Нет": the chosen line stays shown and chosen
    removeRecord();
    // Deleted (or found gone), the line is no longer shown: its inputs are emptied, so that
    // the head's next "Ok" does not write it anew.
    record.clear();
    clearForNew();
    operateClearing(false);
    // Nothing of the line deleted is shown or typed any more: the window holds nothing
    // unsaved of it.
    forgetLoadedRecord();
    takeInputsAsShown();
}

bool EmbeddedLinesPanel::beforeSave()
{
    return QReferencePanel::beforeSave()
           && GuardedWrite::keepHead(headTable(), headKeyColumn() + QLatin1String(" = ") + sqlValue(headKey()),
                                     headGoneText(), &refusal, window());
}

bool EmbeddedLinesPanel::writeRecord()
{
    const bool updating = needUpdate();
    const bool written = QReferencePanel::writeRecord();
    return record.afterWrite(written, updating, lineCondition(), selectQuery(), &refusal);
}

void EmbeddedLinesPanel::focusAfterListing()
{
}

bool EmbeddedLinesPanel::writeWithHead(QString *failure)
{
    refusal.clear();
    recordBeforeHeadSave = record;
    const bool updating = needUpdate();
    const bool written = beforeSave() && referencesStand() && writeRecord() && postSave();
    if (written) {
        failure->clear();
        return true;
    }
    *failure = refusal;
    refusal.clear();
    // The line another user deleted or changed is named; the head's save goes with it.
    if (updating && !failure->isEmpty() && !cmbList->currentCode().isEmpty()) {
        const StoredRowState state = missingRowState(tablePrefix + lineTable(), lineCondition());
        if (state != StoredRowState::Unchanged && refusalText(state) == *failure)
            *failure = lineGoneText(state == StoredRowState::Deleted);
    }
    return false;
}

void EmbeddedLinesPanel::headSaveUndone()
{
    record = recordBeforeHeadSave;
}

void EmbeddedLinesPanel::headSaveDone()
{
    takeInputsAsShown();
}
