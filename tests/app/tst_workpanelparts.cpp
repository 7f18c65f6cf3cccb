// The inner panels of a work-panel container found by the signals they declare, and the
// relays the main window makes over them.
#include "mainwindow.h"
#include "workpanelregistry.h"

#include <QDockWidget>
#include <QtTest>

namespace {

// Checks that the inner widgets of a container are recognised by their signals, and that
// MainWindow passes plan lines and plan keys on to an orders panel. The small widget classes stand
// in for real panels, so their signal and slot signatures are what matters and must keep their
// names and parameters. In the window test, panels are registered under codes, the window opens
// them by code, and signals emitted by hand must arrive in the keys that OrdersPanel records.
class SheetHead : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void SheetKeyChanged(QString SheetKey, bool FocusNeedChange, QString PlanKey);
};

class PlanHead : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void PlanKeyChanged(QString PlanKey, bool FocusNeedChange);
    // ExpensePanel declares the same signal, so GoToOrder alone does not mark an expense panel.
    // PlanKeyChanged sets the head apart, and the test expects three expense panels, not four.
    void GoToOrder(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey);
};

class ExpensePanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void GoToOrder(QString PlanKey, QString TypePlanLine, QString PlanLineKey, QString OrderKey);
};

class OrdersPanel : public QWidget
{
    Q_OBJECT
public:
    // Keys from the constructor and from the slot go into one list, so a test sees each delivery
    // in order, and also one that came twice.
    OrdersPanel(QWidget *parent, const QString &key) : QWidget(parent) { keys << key; }
    QStringList keys;
public slots:
    void ChangeOrderKeyFromMain(QString InfoKey) { keys << InfoKey; }
    void operateTabChanged() {}
};

// A work-plan container: the head on its first tab, the three expense panels inside the
// second tab's panel.
QWidget *makePlanContainer(QWidget *parent)
{
    auto *container = new QWidget(parent);
    new PlanHead(container);
    // Puts the expense panels one level deeper than the head, so they are found only if the search
    // goes below the direct children.
    auto *tariffs = new QWidget(container);
    for (int i = 0; i < 3; ++i)
        new ExpensePanel(tariffs);
    return container;
}

} // namespace

class TestWorkPanelParts : public QObject
{
    Q_OBJECT

private slots:
    void innerPanelsAreFoundBySignals()
    {
        QWidget sheets;
        auto *head = new SheetHead(new QWidget(&sheets));
        WorkPanel sheetParts = WorkPanel::ofContainer(&sheets);
        QCOMPARE(sheetParts.panel, &sheets);
        QCOMPARE(sheetParts.sheetHead, head);
        QVERIFY(!sheetParts.planHead);
        QVERIFY(sheetParts.expensePanels.isEmpty());

        // This container has no parent to delete it, so the scoped pointer does, together with its
        // children.
        QScopedPointer<QWidget> plan(makePlanContainer(nullptr));
        const WorkPanel planParts = WorkPanel::ofContainer(plan.data());
        QVERIFY(qobject_cast<PlanHead *>(planParts.planHead));
        QCOMPARE(planParts.expensePanels.size(), 3);
        for (QObject *expenses : planParts.expensePanels)
            QVERIFY(qobject_cast<ExpensePanel *>(expenses));
        // A null container is accepted and gives a WorkPanel without a panel.
        QVERIFY(!WorkPanel::ofContainer(nullptr).panel);
    }

    void expenseLinesOfAFoundContainerReachTheOrders()
    {
        // The registry outlives the window and the test, so both codes are registered before the
        // window opens a panel and cleared at the end.
        WorkPanels::registerPanel(QStringLiteral("2"), [](QWidget *parent, const QString &) {
            return WorkPanel::ofContainer(makePlanContainer(parent));
        });
        WorkPanels::registerPanel(QStringLiteral("3"), [](QWidget *parent, const QString &key) {
            WorkPanel parts;
            parts.panel = new OrdersPanel(parent, key);
            return parts;
        });
        MainWindow window(nullptr);
        window.openPanel(QStringLiteral("2"), QString());
        // The middle one of the three is taken, to show that the relay is not limited to the first
        // expense panel.
        auto *expenses = window.dockWidgets.first()->widget()->findChildren<ExpensePanel *>().at(1);
        emit expenses->GoToOrder(QStringLiteral("12"), QStringLiteral("defect"), QStringLiteral("5"), QString());
        // Panel "3" was never opened by the test; the signal made the window open it.
        QCOMPARE(window.panelCodes, QStringList({"2", "3"}));
        auto *orders = qobject_cast<OrdersPanel *>(window.dockWidgets.last()->widget());
        QVERIFY(orders);
        // The four arguments are joined with ';', and the empty OrderKey leaves the last ';' with
        // nothing behind it. One entry means that the new panel got the key once, through its
        // constructor, and not again through the slot.
        QCOMPARE(orders->keys, QStringList({"12;defect;5;"}));
        auto *head = window.dockWidgets.first()->widget()->findChild<PlanHead *>();
        emit head->PlanKeyChanged(QStringLiteral("13"), false);
        // The orders panel is already open, so the plan key reaches it through its slot and is
        // added as a second entry.
        QCOMPARE(orders->keys, QStringList({"12;defect;5;", "13"}));
        WorkPanels::clear();
    }
};

QTEST_MAIN(TestWorkPanelParts)
#include "tst_workpanelparts.moc"
