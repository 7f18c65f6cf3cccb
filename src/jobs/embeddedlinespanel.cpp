#include "embeddedlinespanel.h"

EmbeddedLinesPanel::EmbeddedLinesPanel(QWidget *parent, int flags, const QString &initialCode)
    : QReferencePanel(parent, flags, initialCode)
{
    lblList->hide();
    cmbList->hide();
    lblName->hide();
    edName->hide();
    mainVLayout->removeItem(pbOkLayout);
    pbOk->hide();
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

void EmbeddedLinesPanel::focusAfterListing()
{
}
