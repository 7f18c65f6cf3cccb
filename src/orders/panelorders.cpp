#include "panelorders.h"

#include "orderinfokey.h"
#include "panelhierarchy.h"
#include "panelorderhead.h"
#include "panelorderlines.h"
#include "plainscrollarea.h"
#include "qdatelineedit.h"
#include "qdatelineeditwithcalendar.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "worktabs.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QTabWidget>

namespace {

const int headTab = 0;
const int linesTab = 1;

// A tab page that holds the panel: on a desktop narrower than the panel's fields the
// page scrolls instead of widening the main window past the screen.
QScrollArea *scrollingPage(QWidget *panel, const QString &name)
{
    auto *page = new QScrollArea(panel->parentWidget());
    page->setObjectName(name);
    makePlainScrollArea(page, panel);
    return page;
}

} // namespace

PanelOrders::PanelOrders(QWidget *parent, QString infoKey)
    : QAbstractBasePanel(parent, DeferredInit)
{
    setObjectName(QStringLiteral("PanelOrders"));
    GetInfoFromInfoKey(infoKey);

    const WorkTabs frame = createWorkTabs(this);
    gridLayout = frame.grid;
    tabs = frame.tabs;

    head = new PanelOrderHead(this, QString(), true, planKey, orderKey);
    tabs->addTab(scrollingPage(head, QStringLiteral("headPage")), tr("Шапка"));
    lines = new PanelOrderLines(this, QString(), false, head->orderKey, head->orderDateText());
    tabs->addTab(scrollingPage(lines, QStringLiteral("linesPage")), tr("Состав"));

    connect(head, SIGNAL(OrderKeyChanged(QString,bool)), this, SLOT(ChangePlanOrderKey(QString,bool)));
    connect(lines, SIGNAL(updateSum(QString,QString)), this, SLOT(FromUpdateSum(QString,QString)));
    connect(tabs, SIGNAL(currentChanged(int)), this, SLOT(operateTabChanged()));
}

QString PanelOrders::updateQuery() { return QString(); }
QString PanelOrders::insertQuery() { return QString(); }
QString PanelOrders::selectQuery() { return QString(); }
QString PanelOrders::deleteQuery() { return QString(); }
QString PanelOrders::listQuery() { return QString(); }
void PanelOrders::fillFields(QSqlQuery) {}
void PanelOrders::beforeInsert() {}

QString PanelOrders::unsavedInputText()
{
    return head->unsavedOrderText();
}

QString PanelOrders::unsavedInputWords()
{
    return head->unsavedOrderWords();
}

void PanelOrders::GetInfoFromInfoKey(QString InfoKey)
{
    const OrderInfoKey parts = OrderInfoKey::parse(InfoKey);
    planKey = parts.planKey;
    orderKey = parts.orderKey;
}

void PanelOrders::enableLinesForChosenOrder()
{
    tabs->setTabEnabled(linesTab, !head->cmbList->currentCode().isEmpty());
}

void PanelOrders::ChangeOrderKeyFromMain(QString InfoKey)
{
    GetInfoFromInfoKey(InfoKey);
    if (head->inputAtStake()) {
        // A plan chosen in its own panel (or the dock asked for again) takes nothing the
        // user typed here and has not saved: the head keeps it and follows at its clearing.
        head->awaitContext(planKey, orderKey);
        return;
    }
    head->forgetAwaitedContext();
    head->planKey = planKey;
    head->orderKey = orderKey;
    if (planKey.isEmpty() && orderKey.isEmpty()) {
        // The menu: a new order of the accounting period, as when the dock opens.
        head->operateClearing(true);
    } else {
        head->initFromPlan();
    }
    lines->orderKey = head->cmbList->currentCode();
    lines->orderDate = head->orderDateText();
    lines->populate();
    enableLinesForChosenOrder();
}

void PanelOrders::ChangePlanOrderKey(QString OrderKey, bool NeedFocusChange)
{
    lines->orderKey = OrderKey;
    lines->orderDate = head->orderDateText();
    // Also when the head names no order any more (cleared, another period or list): the
    // jobs of the order it showed go with it, and nothing typed for them stays behind in a
    // tab that names no order.
    lines->populate();
    tabs->setTabEnabled(linesTab, !OrderKey.isEmpty());
    if (NeedFocusChange)
        GoToLines();
}

void PanelOrders::GoToLines()
{
    tabs->setTabEnabled(linesTab, true);
    tabs->setCurrentIndex(linesTab);
    operateSelection();
}

void PanelOrders::operateSelection()
{
    if (tabs->currentIndex() == headTab)
        head->populate();
    else
        lines->populate();
}

void PanelOrders::operateClearing()
{
    operateClearing(true);
}

void PanelOrders::operateClearing(bool)
{
    if (tabs->currentIndex() == headTab)
        head->operateClearing(false);
    else
        lines->operateClearing(false);
    enableLinesForChosenOrder();
}

void PanelOrders::operateTabChanged()
{
    if (tabs->currentIndex() == headTab)
        head->edOrderDate->edDate->QWidget::setFocus(Qt::OtherFocusReason);
    else
        lines->jobHierarchy->cmbName[0]->setFocus();
}

void PanelOrders::FromUpdateSum(QString SumFact, QString SumPlan)
{
    Q_UNUSED(SumFact)
    Q_UNUSED(SumPlan)
    // The list keeps its criteria and the order, which is loaded with its new sums under
    // the input typed into the head and not saved.
    head->followStoredOrder();
}
