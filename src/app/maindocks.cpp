// The work-panel docks of the main window: opening, raising, closing and the relays of
// keys and focus between the panels.
#include "mainwindow.h"

#include "panelzvinspectionsheets.h"

#include "qabstractbasepanel.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QDockWidget>
#include <QTabBar>
#include <QVariant>

namespace {

// Shared by all the docks made here; setDockTitleColors uses it as the selector of its style
// sheet.
const char *const dockObjectName = "summarityDock";

// The identity text of a dock's panel.
QString panelIdentity(const QWidget *panel)
{
    // The address as a decimal number; a null panel gives "0". tabCloseClicked compares it with
    // the value noted when the dock was made.
    return QString::number(reinterpret_cast<quintptr>(panel));
}

} // namespace

// The title is more than decoration: dockOfTab falls back on it to find a dock, and
// workPlansInputLost names the window by it. An unknown code gives an empty title.
QString dockTitle(const QString &code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("Ведомости осмотров");
    if (code == QLatin1String("2"))
        return QStringLiteral("Планы работ");
    if (code == QLatin1String("3"))
        return isRequestDeskUser() ? QStringLiteral("Заявки") : QStringLiteral("Наряд-заказы");
    if (code == QLatin1String("4"))
        return QStringLiteral("Акты выполненных работ");
    if (code == QLatin1String("5"))
        return QStringLiteral("Сметы");
    if (code == QLatin1String("6"))
        return QStringLiteral("Наряды для регулярных работ");
    if (code == QLatin1String("7"))
        return QStringLiteral("Журнал заявок");
    return QString();
}

QString orderInfoKey(const QString &planKey, const QString &planLineType, const QString &planLineKey,
                     const QString &orderKey)
{
    // Four fields in fixed places, so an empty key keeps its separator: "12", "", "34", "7" give
    // "12;;34;7". The single arg call with all the texts fills the places at once, so a percent
    // sign inside a key is not taken for a place.
    return QStringLiteral("%1;%2;%3;%4").arg(planKey, planLineType, planLineKey, orderKey);
}

// Keeps one dock for each code. A panel already open gets the new key by signal, which is done
// only for codes 2 and 3; for the others the dock is just raised. A new panel gets its key when it
// is created, and a code the registry does not know changes nothing.
void MainWindow::openPanel(const QString &code, const QString &key)
{
    QDockWidget *dock = nullptr;
    const int index = panelCodes.indexOf(code);
    if (index >= 0) {
        if (code == QLatin1String("2"))
            emit ChangePlan(key);
        else if (code == QLatin1String("3"))
            emit ChangeOrder(key);
        dock = dockWidgets.at(index);
    } else {
        if (!WorkPanels::has(code))
            return;
        dock = createPanelDock(code, key);
    }
    dock->show();
    dock->raise();
    // Qt creates tab bars as docks are tabbed together, so they are looked up again after each
    // opening.
    connectTabBar();
}

// The position in dockWidgets, panelCodes and panelIds ties a dock to its code and panel, so each
// list must gain exactly one entry here, in the same order.
QDockWidget *MainWindow::createPanelDock(const QString &code, const QString &key)
{
    auto *dock = new QDockWidget(QString(), this);
    dock->setObjectName(QLatin1String(dockObjectName));
    dock->setAllowedAreas(Qt::LeftDockWidgetArea);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // Its own close button asks first where typed input would be lost (eventFilter).
    dock->installEventFilter(this);
    // Must come before the append: last() is still the previous dock here, and the new one joins
    // its tabs.
    if (!dockWidgets.isEmpty())
        tabifyDockWidget(dockWidgets.last(), dock);
    dockWidgets.append(dock);
    panelCodes.append(code);

    dock->setWindowTitle(dockTitle(code));
    // Panels 4 and 7 are created with an empty key, whatever key the caller gave.
    const WorkPanel parts = WorkPanels::create(code, this, code == QLatin1String("4") || code == QLatin1String("7")
                                                                ? QString() : key);
    dock->setWidget(parts.panel);
    // Without a panel the dock stays in the lists, empty and with the identity "0".
    if (parts.panel) {
        connectPanel(code, parts);
        if (code == QLatin1String("6"))
            QMetaObject::invokeMethod(parts.panel, "setFocusFromMain", Qt::DirectConnection);
    }
    panelIds.append(panelIdentity(dock->widget()));
    return dock;
}

// The connections go by signature text because the panel is known here only as a QWidget. Qt
// matches these names at run time: a renamed signal or slot still compiles, but the connection
// fails with a warning.
void MainWindow::connectPanel(const QString &code, const WorkPanel &parts)
{
    QWidget *panel = parts.panel;
    const int c = code.toInt();
    switch (c) {
    case 1:
        connect(this, SIGNAL(SetFocusIS()), panel, SLOT(operateTabChanged()));
        connect(panel, SIGNAL(GoToWorkPlan(QString)), this, SLOT(GoToWorkPlanPanel(QString)));
        // The slot takes only the first argument, the key; Qt drops the rest.
        if (parts.sheetHead)
            connect(parts.sheetHead, SIGNAL(SheetKeyChanged(QString,bool,QString)), this, SLOT(ChangeWorkPlanPanel(QString)));
        if (auto *head = qobject_cast<PanelZvInspectionSheets *>(parts.sheetHead)) {
            // These callbacks let the sheets' head ask the open work-plan panels what input would
            // be lost, whether they may follow to another sheet, and tell them that it was agreed.
            // They hold this window's pointer, so they must not be called after it is gone.
            head->followers.inputLost = [this](const QString &SheetKey) { return workPlansInputLost(SheetKey); };
            head->followers.mayGo = [this](const QString &SheetKey) { return workPlansMayFollow(SheetKey); };
            head->followers.agree = [this](const QString &SheetKey) { workPlansAgreed(SheetKey); };
        }
        break;
    case 2:
        connect(this, SIGNAL(ChangePlan(QString)), panel, SLOT(ChangeSheetPlanKeyFromMain(QString)));
        connect(this, SIGNAL(SetFocusWP()), panel, SLOT(operateTabChanged()));
        if (parts.planHead) {
            connect(parts.planHead, SIGNAL(PlanKeyChanged(QString,bool)), this, SLOT(ChangeOrderPanel(QString)));
            connect(parts.planHead, SIGNAL(GoToOrder(QString,QString,QString,QString)),
                    this, SLOT(GoToOrderPanel(QString,QString,QString,QString)));
        }
        for (QObject *expenses : parts.expensePanels)
            connect(expenses, SIGNAL(GoToOrder(QString,QString,QString,QString)),
                    this, SLOT(GoToOrderPanel(QString,QString,QString,QString)));
        break;
    case 3:
        connect(this, SIGNAL(ChangeOrder(QString)), panel, SLOT(ChangeOrderKeyFromMain(QString)));
        connect(this, SIGNAL(setFocusOrders()), panel, SLOT(operateTabChanged()));
        break;
    case 4:
        connect(this, SIGNAL(setFocusSumActs()), panel, SLOT(SetFocusFromMain()));
        break;
    case 5:
        connect(this, SIGNAL(setFocusSmeta()), panel, SLOT(operateTabChanged()));
        break;
    case 6:
        connect(this, SIGNAL(setFocusRegularWork()), panel, SLOT(setFocusFromMain()));
        break;
    case 7:
        connect(this, SIGNAL(setFocusOrderLog()), panel, SLOT(SetFocusFromMain()));
        break;
    default:
        break;
    }
}

// Looks only at direct children of the window, where Qt keeps the tab bars of docks; tab bars
// inside the panels are not touched. With several bars lastTabBar ends as the last one found.
void MainWindow::connectTabBar()
{
    for (QObject *child : children()) {
        auto *tabBar = qobject_cast<QTabBar *>(child);
        if (!tabBar)
            continue;
        lastTabBar = tabBar;
        tabBar->setTabsClosable(true);
        // Once each: one close request closes one panel.
        connect(tabBar, SIGNAL(currentChanged(int)), this, SLOT(setFocusFromSignal(int)), Qt::UniqueConnection);
        connect(tabBar, SIGNAL(tabCloseRequested(int)), this, SLOT(tabCloseClicked(int)), Qt::UniqueConnection);
    }
}

// Compares addresses without following them, so dockOfTab can pass a pointer that may not belong
// to a dock. The result is -1 when it is not in the list.
int MainWindow::registryIndexOf(const QDockWidget *dock) const
{
    for (int i = 0; i < dockWidgets.size(); ++i) {
        if (dockWidgets.at(i) == dock)
            return i;
    }
    return -1;
}

QDockWidget *MainWindow::dockOfTab(QTabBar *tabBar, int tabIndex) const
{
    if (!tabBar || tabIndex < 0 || tabIndex >= tabBar->count())
        return nullptr;
    // The main window's dock tab bars keep the dock of each tab as the tab's data.
    const auto candidate = reinterpret_cast<QDockWidget *>(tabBar->tabData(tabIndex).value<quintptr>());
    // The pointer from the tab data is used only once it is found among the registered docks;
    // otherwise the first dock with the tab's title is taken.
    if (registryIndexOf(candidate) >= 0)
        return candidate;
    const QString text = tabBar->tabText(tabIndex);
    for (QDockWidget *dock : dockWidgets) {
        if (dock->windowTitle() == text)
            return dock;
    }
    return nullptr;
}

// The tab index is not the registry index, since docks can be moved: the first tab may show the
// dock registered third. Called without a tab bar as sender, the argument is taken as the registry
// index itself.
void MainWindow::setFocusFromSignal(int tabIndex)
{
    auto *tabBar = qobject_cast<QTabBar *>(sender());
    const int index = tabBar ? registryIndexOf(dockOfTab(tabBar, tabIndex)) : tabIndex;
    if (index < 0 || index >= panelCodes.size())
        return;
    // A code that is not a number becomes 0 and emits nothing.
    const int code = panelCodes.at(index).toInt();
    switch (code) {
    case 1: emit SetFocusIS(); break;
    case 2: emit SetFocusWP(); break;
    case 3: emit setFocusOrders(); break;
    case 4: emit setFocusSumActs(); break;
    case 5: emit setFocusSmeta(); break;
    case 6: emit setFocusRegularWork(); break;
    case 7: emit setFocusOrderLog(); break;
    default: break;
    }
}

void MainWindow::tabCloseClicked(int tabIndex)
{
    auto *tabBar = qobject_cast<QTabBar *>(sender());
    const int index = tabBar ? registryIndexOf(dockOfTab(tabBar, tabIndex)) : tabIndex;
    if (index < 0 || index >= panelCodes.size())
        return;
    QDockWidget *dock = dockWidgets.at(index);
    // The dock is closed only while it still holds the panel noted at its creation.
    if (panelIdentity(dock->widget()) != panelIds.at(index))
        return;
    // Typed input not saved goes with the tab only after a question.
    if (!dockInputMayGo(dock))
        return;
    removeDock(dock, true);
}

bool MainWindow::dockInputMayGo(QDockWidget *dock)
{
    // The sheets' window asks once for itself and the work plans that follow its sheet (they
    // follow none once it is closed).
    const int index = registryIndexOf(dock);
    // When no sheets' head is found in the panel, the general question below is asked instead. A
    // false result means the dock must stay open.
    if (index >= 0 && panelCodes.at(index) == QLatin1String("1")) {
        if (auto *head = dock->widget() ? dock->widget()->findChild<PanelZvInspectionSheets *>() : nullptr)
            return head->mayCloseWindow(tabClosingQuestion(dock));
    }
    return QAbstractBasePanel::windowInputMayGo(dock->widget(), tabClosingQuestion(dock));
}

// Does nothing for a dock no longer registered, so a second call for the same dock has no effect.
void MainWindow::removeDock(QDockWidget *dock, bool now)
{
    const int index = registryIndexOf(dock);
    if (index < 0)
        return;
    const bool sheetsClosed = panelCodes.at(index) == QLatin1String("1");
    // The dock leaves the lists before it is destroyed, so lookups made during its destruction no
    // longer find it. The code was read first because the index means nothing afterwards.
    forgetDock(index);
    disconnect(dock, nullptr, this, nullptr);
    // Keeps the remaining events of the dock out of this window's eventFilter.
    dock->removeEventFilter(this);
    // A dock in the middle of its own closing goes once the closing is over.
    if (now)
        delete dock;
    else
        dock->deleteLater();
    // An open work-plan panel follows the inspection sheets' panel: with it gone, the plan
    // head is bound to no sheet any more.
    if (sheetsClosed && panelCodes.contains(QStringLiteral("2")))
        emit ChangePlan(QString());
}

// Removes the same index from all three lists; taking it from only one would pair the later docks
// with wrong codes. The dock itself is not deleted here.
void MainWindow::forgetDock(int index)
{
    panelCodes.removeAt(index);
    dockWidgets.removeAt(index);
    panelIds.removeAt(index);
}

void MainWindow::GoToWorkPlanPanel(QString SheetKey)
{
    // Opens the panel if need be and raises it, while ChangeWorkPlanPanel only signals a panel
    // already open.
    openPanel(QStringLiteral("2"), SheetKey);
}

void MainWindow::GoToOrderPanel(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey)
{
    openPanel(QStringLiteral("3"), orderInfoKey(PlanKey, TypePlanLine, PlanLineKey, OrderKey));
}

// The work plans follow first; then SetFocusIS calls the sheets' panel, where the change began.
void MainWindow::ChangeWorkPlanPanel(QString SheetKey)
{
    emit ChangePlan(SheetKey);
    emit SetFocusIS();
}

// The first refusal ends the search. With no work-plan panel open, or when the call cannot be
// made, may keeps its initial true. The call must be direct, since a queued one cannot return a
// value.
bool MainWindow::workPlansMayFollow(const QString &SheetKey)
{
    for (int index = 0; index < panelCodes.size(); ++index) {
        if (panelCodes.at(index) != QLatin1String("2"))
            continue;
        bool may = true;
        QMetaObject::invokeMethod(dockWidgets.at(index)->widget(), "mayFollowSheet", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, may), Q_ARG(QString, SheetKey));
        if (!may)
            return false;
    }
    return true;
}

// An empty result means nothing would be lost. The words of each panel are put together with its
// window title, and several are joined by "; ".
QString MainWindow::workPlansInputLost(const QString &SheetKey)
{
    QStringList lost;
    for (int index = 0; index < panelCodes.size(); ++index) {
        if (panelCodes.at(index) != QLatin1String("2"))
            continue;
        QString words;
        QMetaObject::invokeMethod(dockWidgets.at(index)->widget(), "inputLostFollowing", Qt::DirectConnection,
                                  Q_RETURN_ARG(QString, words), Q_ARG(QString, SheetKey));
        if (!words.isEmpty())
            lost << QAbstractBasePanel::inWindowWords(dockWidgets.at(index)->windowTitle(), words);
    }
    return lost.join(QStringLiteral("; "));
}

void MainWindow::workPlansAgreed(const QString &SheetKey)
{
    for (int index = 0; index < panelCodes.size(); ++index) {
        if (panelCodes.at(index) == QLatin1String("2"))
            QMetaObject::invokeMethod(dockWidgets.at(index)->widget(), "agreeToFollow", Qt::DirectConnection,
                                      Q_ARG(QString, SheetKey));
    }
}

// ChangeOrder carries the plan key alone here, but the four-part text of orderInfoKey when it
// comes from GoToOrderPanel; the slot connected to it receives both forms. SetFocusWP follows
// because the change began in the work plans.
void MainWindow::ChangeOrderPanel(QString PlanKey)
{
    emit ChangeOrder(PlanKey);
    emit SetFocusWP();
}

// Finds the dock by the panel it holds; a widget that is no dock's panel changes nothing.
void MainWindow::setDockTitleColors(QWidget *widget, const QString &colourStart, const QString &colourEnd)
{
    for (QDockWidget *dock : qAsConst(dockWidgets)) {
        if (dock->widget() != widget)
            continue;
        // The colours run from left to right. The sheet is set on this one dock, so the others
        // keep their colours although they share the object name.
        dock->setStyleSheet(QStringLiteral("QDockWidget#%1::title {background-color: QLinearGradient( x1: 0, y1: 0, "
                                           "x2: 1, y2: 0,stop: 0 %2, stop: 1 %3)}")
                                .arg(dock->objectName(), colourStart, colourEnd));
        return;
    }
}

// The red title marks the panel that has the focus; childFocusOut turns it blue again.
void MainWindow::childFocusIn(QWidget *widget)
{
    setDockTitleColors(widget, QStringLiteral("#ff95a3"), QStringLiteral("#dd001c"));
}

void MainWindow::childFocusOut(QWidget *widget)
{
    setDockTitleColors(widget, QStringLiteral("#addcf8"), QStringLiteral("#20a0e6"));
}
