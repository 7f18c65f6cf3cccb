#include "panelwp.h"

#include "appglobals.h"
#include "database.h"
#include "keyfilter.h"
#include "panelcalcultariffs.h"
#include "panelworkplanconstexps.h"
#include "panelworkplan.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "planfiguresnews.h"
#include "preparedstatement.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "refbookdates.h"
#include "unsavedwords.h"
#include "worktabs.h"

#include <QKeyEvent>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

const int headTab = 0;
const int linesTab = 1;

} // namespace

PanelWP::PanelWP(QWidget *parent, QString SheetKey)
    : RecordlessPanel(parent, DeferredInit)
    , SheetKey(SheetKey)
{
    hideOkRow();
    setObjectName(QStringLiteral("PanelWP"));
    createWidgets();
    installFilterRecursive(this, this);
    createActions();
}

PanelWP::~PanelWP() = default;

void PanelWP::createWidgets()
{
    const WorkTabs frame = createWorkTabs(this);
    grid = frame.grid;
    tabWidget = frame.tabs;

    pnlWorkPlan = new PanelWorkPlan(this, QString(), true, SheetKey);
    tabWidget->addTab(pnlWorkPlan, tr("Шапка"));
    pnlCalculTariffs = new PanelCalculTariffs(this, pnlWorkPlan->PlanKey);
    tabWidget->addTab(pnlCalculTariffs, tr("Состав"));

    connect(pnlWorkPlan, SIGNAL(PlanKeyChanged(QString,bool)), this, SLOT(ChangeSheetPlanKey(QString,bool)));
    connect(pnlCalculTariffs->pnlConstExps, SIGNAL(ChangeConstExps(QString,QString,QString,bool)), pnlCalculTariffs,
            SLOT(EditInfo(QString,QString,QString,bool)));
    connect(pnlCalculTariffs->pnlDefectExps, SIGNAL(ChangeDefectExps(QString,QString,QString,bool)), pnlCalculTariffs,
            SLOT(EditInfo(QString,QString,QString,bool)));
    connect(pnlCalculTariffs->pnlManageExps, SIGNAL(ChangeManageExps(QString,QString,QString,bool)), pnlCalculTariffs,
            SLOT(EditInfo(QString,QString,QString,bool)));
    connect(pnlCalculTariffs, SIGNAL(tariff_changed(QString)), this, SLOT(from_tariff_changed()));
    connect(tabWidget, SIGNAL(currentChanged(int)), this, SLOT(operateTabChanged()));
    connect(pnlWorkPlan, SIGNAL(saveRefused()), this, SLOT(followStored()));
    connect(PlanFiguresNews::instance(), SIGNAL(houseAreaStored(QString)), this, SLOT(followStoredUnasked()));
    tabWidget->setTabEnabled(linesTab, !pnlWorkPlan->PlanKey.isEmpty());
}

void PanelWP::enableLinesByList()
{
    tabWidget->setTabEnabled(linesTab, !pnlWorkPlan->cmbList->currentCode().isEmpty());
}

void PanelWP::ChangeSheetPlanKey(QString PlanKey, bool NeedFocusChange)
{
    // Another plan shown (the question before it weighed "Состав" too): what was typed in
    // the tabs goes with the plan left. The plan shown saved or read again: the tabs follow
    // its head, keeping what was typed in them.
    if (PlanKey != pnlCalculTariffs->PlanKey) {
        pnlCalculTariffs->dropTypedInput();
        pnlCalculTariffs->PlanKey = PlanKey;
        pnlCalculTariffs->initInfo();
    } else {
        pnlCalculTariffs->followSavedHead();
    }
    tabWidget->setTabEnabled(linesTab, !PlanKey.isEmpty());
    if (NeedFocusChange)
        GoToLines();
}

void PanelWP::GoToLines()
{
    tabWidget->setTabEnabled(linesTab, true);
    tabWidget->setCurrentIndex(linesTab);
    // What is typed in "Состав" stays as it is; without it the tabs start from their first
    // line.
    if (!partsHoldInput(pnlCalculTariffs, true))
        operateSelection();
}

void PanelWP::operateSelection()
{
    switch (tabWidget->currentIndex()) {
    case headTab:
        pnlWorkPlan->operateSelection(-1);
        break;
    case linesTab:
        pnlCalculTariffs->initInfo();
        pnlCalculTariffs->operateSelection();
        break;
    default:
        break;
    }
}

void PanelWP::operateClearing(bool)
{
    if (tabWidget->currentIndex() == headTab)
        pnlWorkPlan->operateClearing(true);
    else if (tabWidget->currentIndex() == linesTab)
        pnlCalculTariffs->operateClearing(true);
    enableLinesByList();
}

void PanelWP::operateClearing()
{
    operateClearing(true);
}

void PanelWP::ChangeSheetPlanKeyFromMain(QString SheetKey)
{
    // Another sheet chosen, or none (the sheets' tab opened or closed): the head takes the
    // sheet's plan, and "Состав" follows it. What is typed and not saved in either tab goes
    // only after a question, asked before the sheets' window moved (mayFollowSheet) or here;
    // "Нет" keeps the plan shown, its input and its sheet.
    const bool agreed = !agreedSheet.isNull() && agreedSheet == SheetKey;
    agreedSheet = QString();
    // The sheet followed announced again (saved, double-clicked): what is typed stays.
    if (!agreed && SheetKey == this->SheetKey && partsHoldInput(this, true))
        return;
    if (!agreed && !askToFollow(SheetKey))
        return;
    // What was typed in "Состав" goes with the plan left, in every tab.
    pnlCalculTariffs->dropTypedInput();
    this->SheetKey = SheetKey;
    pnlWorkPlan->SheetKey = SheetKey;
    pnlWorkPlan->operateClearing(true);
    pnlWorkPlan->populate();
    pnlWorkPlan->initFromInspectionSheet();
    pnlCalculTariffs->PlanKey = pnlWorkPlan->PlanKey;
    pnlCalculTariffs->initInfo();
    enableLinesByList();
}

bool PanelWP::mayFollowSheet(const QString &SheetKey)
{
    agreedSheet = QString();
    if (SheetKey == this->SheetKey)
        return true;
    if (!askToFollow(SheetKey))
        return false;
    agreedSheet = SheetKey.isNull() ? QStringLiteral("") : SheetKey;
    return true;
}

QString PanelWP::inputLostFollowing(const QString &SheetKey)
{
    return SheetKey == this->SheetKey ? QString() : windowUnsavedWords(this);
}

QString PanelWP::unsavedInputWords()
{
    const QString plan = pnlWorkPlan->shownPlanName();
    return plan.isEmpty() ? tr("новый план работ") : tr("изменения %1").arg(plan);
}

QString PanelWP::unsavedInputText()
{
    return pnlWorkPlan->shownPlanName().isEmpty() ? QString() : UnsavedWords::sentence(unsavedInputWords());
}

void PanelWP::agreeToFollow(const QString &SheetKey)
{
    agreedSheet = SheetKey.isNull() ? QStringLiteral("") : SheetKey;
}

bool PanelWP::askToFollow(const QString &key)
{
    followedSheetName = QStringLiteral("-");
    if (!key.isEmpty()) {
        QSqlQuery sheet(mainDatabase);
        if (!execPrepared(sheet,
                          QStringLiteral("SELECT sheet_number, sheet_date FROM %1zv_inspection_sheets "
                                         "WHERE sheet_key = ?")
                              .arg(tablePrefix),
                          {key.toLongLong()})) {
            // Told, and never taken for a plan without a sheet: no question follows.
            ::errorMessage(this, sheet);
            return false;
        }
        if (sheet.next())
            followedSheetName = tr("№%1 от %2").arg(variantText(sheet.value(0)), RefBookDates::shownText(sheet.value(1)));
    }
    followedSheetAsked = true;
    const bool may = mayShowAnother();
    followedSheetAsked = false;
    return may;
}

QString PanelWP::anotherRecordQuestion() const
{
    const QString plan = pnlWorkPlan->shownPlanName();
    const QString unsaved = plan.isEmpty() ? tr("Новый план работ не сохранен.")
                                           : tr("Изменения %1 не сохранены.").arg(plan);
    const QString drop = plan.isEmpty() ? tr("отказаться от него") : tr("отказаться от них");
    if (!followedSheetAsked)
        return tr("%1 Показать другой план работ и %2?").arg(unsaved, drop);
    if (followedSheetName == QLatin1String("-"))
        return tr("%1 Показать план работ без ведомости осмотра и %2?").arg(unsaved, drop);
    return tr("%1 Перейти к плану работ ведомости осмотра %2 и %3?").arg(unsaved, followedSheetName, drop);
}

void PanelWP::ChangeSheetPlanKeyFromMain()
{
    ChangeSheetPlanKeyFromMain(QString());
}

void PanelWP::from_tariff_changed()
{
    // The head's list and tariff as stored; what the user typed in the head stays.
    pnlWorkPlan->showStoredFigures();
}

void PanelWP::operateTabChanged()
{
    if (tabWidget->currentIndex() == headTab) {
        pnlWorkPlan->focusFirstField();
    } else if (tabWidget->currentIndex() == linesTab) {
        // A hidden tab is not told of changes elsewhere: it follows them when shown.
        pnlCalculTariffs->followStoredFigures();
        pnlCalculTariffs->operateTabChanged();
    }
}

bool PanelWP::followStored()
{
    // The figures are not read once the list could not be.
    return pnlWorkPlan->showStoredFigures() && pnlCalculTariffs->followStoredFigures();
}

void PanelWP::followStoredUnasked()
{
    followPending = false;
    if (mayReadUnasked())
        noteUnaskedRead(followStored());
}

void PanelWP::followStoredLater()
{
    if (followPending)
        return;
    followPending = true;
    QMetaObject::invokeMethod(this, "followStoredUnasked", Qt::QueuedConnection);
}

bool PanelWP::event(QEvent *event)
{
    const bool handled = RecordlessPanel::event(event);
    // The window is told when it becomes the active one, and the dock when it is shown
    // again (the tab "Состав" is told neither while it is not the visible tab).
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        followStoredLater();
    return handled;
}

bool PanelWP::eventFilter(QObject *watched, QEvent *event)
{
    // Alt+R anywhere in the dock reads both tabs anew (operateRefreshing reads the dock's
    // panel with every panel within it): this filter, installed after those of the tabs'
    // panels, is asked first. Only keys with Alt are looked at here, so that the
    // keyboard filter's moves on Enter are made once, by the panels.
    if (event->type() == QEvent::KeyPress && (static_cast<QKeyEvent *>(event)->modifiers() & Qt::AltModifier)
        && enterKeyFilter(watched, event) == KeyRefresh) {
        operateRefreshing();
        return true;
    }
    return RecordlessPanel::eventFilter(watched, event);
}
