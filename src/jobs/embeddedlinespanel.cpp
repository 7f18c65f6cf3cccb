#include "embeddedlinespanel.h"

#include "database.h"
#include "refbookform.h"

EmbeddedLinesPanel::EmbeddedLinesPanel(QWidget *parent, int flags, const QString &initialCode,
                                       const LoadedRecord &record)
    : QReferencePanel(parent, flags, initialCode)
    , record(record)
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
}

bool EmbeddedLinesPanel::beforeSave()
{
    return QReferencePanel::beforeSave()
           && GuardedWrite::keepHead(headTable(), headKeyColumn() + QLatin1String(" = ") + sqlValue(headKey()),
                                     headGoneText(), &refusal);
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
