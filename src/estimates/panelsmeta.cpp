/*
 * Joins an estimate's head and its lines as two tabs and keeps the lines on the estimate the head
 * announces. A SmetaKeyChanged from the head runs ChangeSmetaKey, which either leaves the lines'
 * rows as typed or has InitPnlLines load them anew and emit SmetaChanged. Three callbacks set in
 * the constructor link the panels further: through two the head learns of unsaved lines and
 * settles them before a repricing, through the third the lines have the head read again. Clearing
 * and refreshing act on the current tab.
 */
#include "panelsmeta.h"

#include "appglobals.h"
#include "database.h"
#include "panelform.h"
#include "panelsmetahead.h"
#include "panelsmetalines.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "windowmessage.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QTabWidget>

PanelSmeta::PanelSmeta(QWidget *parent, QString SmetaKey)
    : RecordlessPanel(parent, DeferredInit)
    , smetaKey(SmetaKey)
{
    setObjectName(QStringLiteral("PanelSmeta"));
    // The container has no button row of its own.
    hideOkRow();

    gridLayout = insertFormGrid(this, {0, 1});

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setFocusPolicy(Qt::NoFocus);
    gridLayout->addWidget(tabWidget, 1, 0, 1, 2);

    pnlSmetaHead = new PanelSmetaHead(tabWidget, QString(), false);
    tabWidget->addTab(pnlSmetaHead, tr("Шапка"));
    pnlSmetaLines = new PanelSmetaLines(tabWidget, QString());
    tabWidget->addTab(pnlSmetaLines, tr("Состав"));
    tabWidget->setTabEnabled(1, false);

    connect(pnlSmetaHead, SIGNAL(SmetaKeyChanged(QString,bool)), this, SLOT(ChangeSmetaKey(QString,bool)));
    // An empty result means there is nothing to ask about: the lines have no estimate, belong to
    // another one than the head's list shows, or hold no unsaved input.
    pnlSmetaHead->unsavedLinesEstimate = [this]() {
        const bool unsaved = !pnlSmetaLines->smetaKey.isEmpty()
                             && pnlSmetaLines->smetaKey == pnlSmetaHead->cmbList->currentCode()
                             && pnlSmetaLines->hasUnsavedInput();
        return unsaved ? pnlSmetaLines->cmbSmeta->currentText() : QString();
    };
    pnlSmetaHead->settleLinesBeforeRepricing = [this]() { return settleLinesBeforeRepricing(); };
    // showStoredHead blocks the head's signals while it reloads, so this call does not come back
    // through ChangeSmetaKey and refill the lines.
    pnlSmetaLines->headShownAnew = [this]() {
        if (pnlSmetaHead->cmbList->currentCode() == pnlSmetaLines->smetaKey)
            pnlSmetaHead->showStoredHead();
    };
    // Connected after both tabs are added: adding the first one already changes the current tab,
    // which would move the focus during construction.
    connect(tabWidget, SIGNAL(currentChanged(int)), this, SLOT(operateTabChanged()));
}

// ---- tabs ---------------------------------------------------------------------------------

void PanelSmeta::enableLines()
{
    tabWidget->setTabEnabled(1, !pnlSmetaHead->cmbList->currentCode().isEmpty());
}

void PanelSmeta::operateClearing(bool changeFocus)
{
    // Clearing the head also empties the lines, because the head then emits SmetaKeyChanged with
    // an empty key; clearing the lines leaves the head alone.
    if (tabWidget->currentIndex() == 0)
        pnlSmetaHead->operateClearing(changeFocus);
    else if (tabWidget->currentIndex() == 1)
        pnlSmetaLines->operateClearing(changeFocus);
    enableLines();
}

void PanelSmeta::operateClearing()
{
    operateClearing(true);
}

void PanelSmeta::operateSelection()
{
    if (tabWidget->currentIndex() == 0) {
        pnlSmetaHead->operateSelection(0);
        pnlSmetaHead->edSmetaDate->edDate->setFocus();
    } else if (tabWidget->currentIndex() == 1) {
        pnlSmetaLines->populateTable();
    }
}

void PanelSmeta::operateTabChanged()
{
    if (tabWidget->currentIndex() == 0) {
        pnlSmetaHead->edSmetaDate->edDate->setFocus();
    } else if (tabWidget->currentIndex() == 1) {
        QSumTableWidget *table = pnlSmetaLines->tblReference;
        if (table->rowCount() > 0)
            table->setCurrentCell(0, PanelSmetaLines::ColVolume);
        table->setFocus();
    }
}

QString PanelSmeta::unsavedInputText()
{
    return pnlSmetaHead->unsavedInputText();
}

QString PanelSmeta::unsavedInputWords()
{
    return pnlSmetaHead->unsavedInputWords();
}

void PanelSmeta::GoToLines()
{
    // A real change of tab runs operateTabChanged first, which sets the focus; the refresh after
    // it reads the rows again, so typed input would be lost here.
    tabWidget->setCurrentIndex(1);
    operateSelection();
}

void PanelSmeta::InitPnlLines(QString SmetaKey)
{
    pnlSmetaLines->smetaKey = SmetaKey;
    pnlSmetaLines->populateComboBox();
    pnlSmetaLines->cmbSmeta->select(SmetaKey);
    // The box only names the estimate; the choice is made on the head.
    pnlSmetaLines->cmbSmeta->setEnabled(false);
    pnlSmetaLines->populateTable();
    enableLines();
    emit SmetaChanged(SmetaKey);
}

bool PanelSmeta::keepUnsavedLines(const QString &key)
{
    // Every road of the head to another estimate (the list, the criteria, Esc, Alt+R) has
    // asked about the lines' input with its own before anything moved: lines of another
    // estimate go with the user's answer, those of the same estimate stay as typed.
    const QString linesKey = pnlSmetaLines->smetaKey;
    // With lines of estimate 12 typed into, key 12 gives true; key 15 or an empty key gives false
    // and the rows are replaced.
    return !linesKey.isEmpty() && key == linesKey && pnlSmetaLines->hasUnsavedInput();
}

bool PanelSmeta::settleLinesBeforeRepricing()
{
    const QString estimate = pnlSmetaHead->unsavedLinesEstimate();
    if (estimate.isEmpty())
        return true;
    const QMessageBox::StandardButton answer = WindowMessage::question(
        this, tr("Состав сметы не сохранен"),
        tr("Строки сметы «%1» изменены и не сохранены. Сохранить их, прежде чем строки будут пересчитаны по новому "
           "индексу цен? «Нет» — отказаться от изменений строк.")
            .arg(estimate),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    // A failed save of the lines returns false as Cancel does, and the head then stops before
    // storing anything.
    if (answer == QMessageBox::Yes)
        // Stored at their index: the head's save brings them to the new one.
        return pnlSmetaLines->saveLines(PanelSmetaLines::IndexQuestion::Keep);
    // What was typed goes: the lines are read again once repriced.
    pnlSmetaLines->populateTable();
    return true;
}

void PanelSmeta::ChangeSmetaKey(QString SmetaKey, bool ChangeFocus)
{
    if (keepUnsavedLines(SmetaKey)) {
        // The head of the lines' estimate saved or read again here: its date, house and
        // index as stored now are the ones the lines go by.
        if (SmetaKey == pnlSmetaLines->smetaKey)
            pnlSmetaLines->readEstimateHead();
        smetaKey = pnlSmetaLines->smetaKey;
        enableLines();
        // The tab is switched directly, not by GoToLines, whose refresh would discard the rows
        // just kept. SmetaChanged is not emitted on this path.
        if (ChangeFocus && tabWidget->isTabEnabled(1))
            tabWidget->setCurrentIndex(1);
        else
            pnlSmetaHead->edSmetaDate->edDate->setFocus();
        return;
    }
    smetaKey = SmetaKey;
    InitPnlLines(smetaKey);
    if (ChangeFocus)
        GoToLines();
    else
        pnlSmetaHead->edSmetaDate->edDate->setFocus();
}
