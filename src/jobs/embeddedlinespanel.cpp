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
    QReferencePanel::operateDeletion();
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
