#include "panelis.h"

#include "keyfilter.h"
#include "panelzvinspectionsheetlines.h"
#include "panelzvinspectionsheets.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qpopcombobox.h"
#include "qsumtablewidget.h"
#include "worktabs.h"

#include <QGridLayout>
#include <QTabWidget>

PanelIS::PanelIS(QWidget *parent, QString key)
    : QAbstractBasePanel(parent, DeferredInit)
    , SheetKey(key)
{
    setObjectName(QStringLiteral("PanelIS"));
    createWidgets();
    installFilterRecursive(this, this);
}

void PanelIS::createWidgets()
{
    const WorkTabs frame = createWorkTabs(this);
    gridLayout = frame.grid;
    tabWidget = frame.tabs;

    pnlInspectionSheets = new PanelZvInspectionSheets(this, QString(), false);
    tabWidget->addTab(pnlInspectionSheets, tr("Шапка"));
    pnlInspectionSheetLines = new PanelZvInspectionSheetLines(this, QString(), QString());
    tabWidget->addTab(pnlInspectionSheetLines, tr("Состав"));

    connect(pnlInspectionSheets, SIGNAL(GoToWorkPlan(QString)), this, SLOT(GoWorkPlan_received(QString)));
    connect(pnlInspectionSheets, SIGNAL(SheetKeyChanged(QString, bool, QString)), this,
            SLOT(ChangeSheetKey(QString, bool, QString)));
    connect(pnlInspectionSheets, SIGNAL(SheetLeft()), this, SLOT(dropLines()));
    connect(pnlInspectionSheetLines, SIGNAL(GoToWorkPlan(QString)), this, SLOT(GoWorkPlan_received(QString)));
    connect(tabWidget, SIGNAL(currentChanged(int)), this, SLOT(operateTabChanged()));
    // Another sheet chosen in the head reads the lines again: their unsaved changes are
    // asked about first.
    pnlInspectionSheets->unsavedLinesSheet = [this]() {
        return pnlInspectionSheetLines->hasUnsavedLines() ? pnlInspectionSheetLines->cmbSheet->currentText() : QString();
    };
}

QString PanelIS::unsavedInputWords()
{
    return pnlInspectionSheets->unsavedSheetWords();
}

QString PanelIS::unsavedInputText()
{
    return pnlInspectionSheets->unsavedSheetText();
}

bool PanelIS::keepsUnsavedLines(const QString &SheetKey) const
{
    return pnlInspectionSheetLines->SheetKey == SheetKey && pnlInspectionSheetLines->hasUnsavedLines();
}

// ---- no record of its own --------------------------------------------------------------------

void PanelIS::fillFields(QSqlQuery)
{
}

void PanelIS::beforeInsert()
{
}

QString PanelIS::updateQuery()
{
    return QString();
}

QString PanelIS::insertQuery()
{
    return QString();
}

QString PanelIS::selectQuery()
{
    return QString();
}

QString PanelIS::deleteQuery()
{
    return QString();
}

QString PanelIS::listQuery()
{
    return QString();
}

// ---- the two tabs --------------------------------------------------------------------------------

void PanelIS::enableLines()
{
    tabWidget->setTabEnabled(1, !pnlInspectionSheets->cmbList->currentCode().isEmpty());
}

void PanelIS::focusHeadDate()
{
    pnlInspectionSheets->edDate->edDate->setFocus();
}

void PanelIS::operateClearing(bool changeFocus)
{
    if (tabWidget->currentIndex() == 0)
        pnlInspectionSheets->operateClearing(changeFocus);
    else if (tabWidget->currentIndex() == 1)
        pnlInspectionSheetLines->operateClearing(changeFocus);
    enableLines();
}

void PanelIS::operateClearing()
{
    operateClearing(true);
}

void PanelIS::operateSelection()
{
    switch (tabWidget->currentIndex()) {
    case 0:
        // The head's sheet is read again (a new sheet being typed is left as it is).
        if (pnlInspectionSheets->cmbList->currentIndex() >= 0)
            pnlInspectionSheets->operateSelection(pnlInspectionSheets->cmbList->currentIndex());
        focusHeadDate();
        break;
    case 1:
        // The lines of the same sheet keep what the user changed and has not saved yet.
        if (!keepsUnsavedLines(pnlInspectionSheetLines->SheetKey))
            pnlInspectionSheetLines->populateTable();
        break;
    default:
        break;
    }
}

void PanelIS::operateTabChanged()
{
    // The tab shown takes the keyboard, on either tab: a field left in another work tab is
    // left (a refused one says so and comes back), so that no key goes to a window not shown.
    if (tabWidget->currentIndex() == 0) {
        focusHeadDate();
    } else if (tabWidget->currentIndex() == 1) {
        QSumTableWidget *table = pnlInspectionSheetLines->tblReference;
        table->setCurrentCell(0, PanelZvInspectionSheetLines::DefectColumn);
        table->setFocus(Qt::OtherFocusReason);
    }
}

void PanelIS::ChangeSheetKey(QString SheetKey, bool ChangeFocus, QString PlanKey)
{
    this->SheetKey = SheetKey;
    InitPnlLines(this->SheetKey, PlanKey);
    if (ChangeFocus)
        GoToLines();
    else
        focusHeadDate();
}

void PanelIS::dropLines()
{
    SheetKey.clear();
    InitPnlLines(SheetKey, QString());
}

void PanelIS::InitPnlLines(QString SheetKey, QString PlanKey)
{
    // The sheet announced again (its head saved, a double click on it): its lines keep
    // what the user changed and has not saved yet.
    if (keepsUnsavedLines(SheetKey)) {
        pnlInspectionSheetLines->PlanKey = PlanKey;
        pnlInspectionSheetLines->showPlanButton();
        enableLines();
        emit ISChanged(SheetKey);
        return;
    }
    pnlInspectionSheetLines->SheetKey = SheetKey;
    pnlInspectionSheetLines->populateComboBox();
    pnlInspectionSheetLines->cmbSheet->select(SheetKey);
    pnlInspectionSheetLines->cmbSheet->setEnabled(false);
    pnlInspectionSheetLines->PlanKey = PlanKey;
    pnlInspectionSheetLines->populateTable();
    enableLines();
    emit ISChanged(SheetKey);
}

void PanelIS::GoToLines()
{
    // A sheet saved outside the month shown is not the head's current sheet: its lines
    // stay out of reach like those of no sheet.
    if (!tabWidget->isTabEnabled(1))
        return;
    tabWidget->setCurrentIndex(1);
    operateSelection();
}

void PanelIS::GoWorkPlan_received(QString SheetKey)
{
    emit GoToWorkPlan(SheetKey);
}
