// The work-panel docks of the main window: opening, raising, closing by tab and by title
// bar, focus on tab change and the relays of keys between the panels.
#include "fixturepanels.h"
#include "mainwindow.h"
#include "usersettings.h"

#include <QDockWidget>
#include <QTabBar>
#include <QtTest>

#include <memory>

// Opens fixture panels in a real MainWindow and checks the docks, tabs and log lines that result.
// Qt Test runs init() before each test and cleanup() after it, so every test works on a window
// built for it. The panels write what happens to them, such as "2 created '15'" or "1 focus", into
// one shared log, which most tests empty just before the step they judge. Panel signals are
// emitted by hand, and the window's relays show up as further log lines or docks. The window's
// lists panelCodes, dockWidgets and panelIds are expected to grow and shrink together.
class TestDocks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    static QStringList &log() { return FixturePanel::log(); }

    // QMainWindow makes the tab bars of tabbed docks its own direct children, so one pass over the
    // children finds them. Bars that Qt keeps hidden for later use are left out.
    QList<QTabBar *> tabBars() const
    {
        QList<QTabBar *> bars;
        for (QObject *child : window->children()) {
            if (auto *bar = qobject_cast<QTabBar *>(child); bar && bar->isVisible())
                bars << bar;
        }
        return bars;
    }

    // Null both without a visible bar and with several, so a check of the pointer also proves that
    // the docks form a single tab group.
    QTabBar *onlyTabBar() const
    {
        const QList<QTabBar *> bars = tabBars();
        return bars.size() == 1 ? bars.first() : nullptr;
    }

    // The code's position in panelCodes serves as the index into dockWidgets, so the two lists
    // must keep the same order. Gives null for a code that is not open.
    FixturePanel *panelOf(const QString &code) const
    {
        const int index = window->panelCodes.indexOf(code);
        return index < 0 ? nullptr : qobject_cast<FixturePanel *>(window->dockWidgets.at(index)->widget());
    }

    // The style decides on which side of a tab the close button sits, so the right side is tried
    // first, then the left. A failed QVERIFY here leaves this helper only; the calling test runs
    // on with the failure recorded.
    void clickCloseButton(QTabBar *bar, int index)
    {
        QWidget *button = bar->tabButton(index, QTabBar::RightSide);
        if (!button)
            button = bar->tabButton(index, QTabBar::LeftSide);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Opens the panels in the given order with an empty key and runs pending events once at the
    // end, so focus and tab changes have settled before the caller looks.
    void openCodes(const QStringList &codes)
    {
        for (const QString &code : codes)
            window->openPanel(code, QString());
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        registerFixturePanels();
    }

    // The user code is emptied before the window is built, because the constructor already acts on
    // it: with "7" it opens a panel itself. The log is emptied last, so nothing from the start-up
    // counts in a test.
    void init()
    {
        userOkCode.clear();
        window.reset(new MainWindow(nullptr));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        log().clear();
    }

    void cleanup()
    {
        window.reset();
    }

    // One dock alone has no tab bar. The second one brings the bar with two tabs and becomes the
    // current tab, index 1.
    void firstDockAloneThenTabbedWithClosableTabs()
    {
        window->openPanel(QStringLiteral("1"), QString());
        QCoreApplication::processEvents();
        QCOMPARE(window->panelCodes, QStringList({"1"}));
        QVERIFY(tabBars().isEmpty());
        QDockWidget *dock = window->dockWidgets.first();
        QCOMPARE(dock->windowTitle(), QStringLiteral("Ведомости осмотров"));
        QCOMPARE(dock->objectName(), QStringLiteral("summarityDock"));
        QCOMPARE(window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        QVERIFY(!(dock->features() & QDockWidget::DockWidgetFloatable));

        window->openPanel(QStringLiteral("2"), QString());
        QCoreApplication::processEvents();
        QTabBar *bar = onlyTabBar();
        QVERIFY(bar);
        QCOMPARE(bar->count(), 2);
        QVERIFY(bar->tabsClosable());
        QCOMPARE(bar->tabText(1), QStringLiteral("Планы работ"));
        QCOMPARE(bar->currentIndex(), 1);
        QCOMPARE(window->panelIds.size(), 2);
    }

    // Panel 2 is opened first and lies behind 3 when it is asked for again. The same panel object
    // must answer, take the new, empty key as "2 sheet ''" and have its tab raised, while the
    // number of docks stays 3.
    void reopeningRaisesAndRekeys()
    {
        openCodes({"2", "1", "3"});
        FixturePanel *plan = panelOf(QStringLiteral("2"));
        log().clear();
        window->openPanel(QStringLiteral("2"), QString());
        QCoreApplication::processEvents();
        QCOMPARE(panelOf(QStringLiteral("2")), plan);
        QCOMPARE(window->panelCodes.size(), 3);
        QVERIFY(log().contains(QStringLiteral("2 sheet ''")));
        QCOMPARE(onlyTabBar()->tabText(onlyTabBar()->currentIndex()), QStringLiteral("Планы работ"));
    }

    // The first request finds no plan and creates it with key 15. The second finds it open, so the
    // same object is only given key 16.
    void inspectionSheetAsksForItsWorkPlan()
    {
        openCodes({"1"});
        emit panelOf(QStringLiteral("1"))->GoToWorkPlan(QStringLiteral("15"));
        QVERIFY(log().contains(QStringLiteral("2 created '15'")));
        FixturePanel *plan = panelOf(QStringLiteral("2"));
        log().clear();
        emit panelOf(QStringLiteral("1"))->GoToWorkPlan(QStringLiteral("16"));
        QCOMPARE(panelOf(QStringLiteral("2")), plan);
        QVERIFY(log().contains(QStringLiteral("2 sheet '16'")));
    }

    // The key is the four arguments joined by semicolons, with empty ones keeping their place: 12,
    // const, 5 and an empty order give "12;const;5;".
    void workPlanAsksForOrders_data()
    {
        QTest::addColumn<int>("sender");  // -1 the plan head, else an expense panel
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("key");
        QTest::newRow("whole plan") << -1 << QStringList({"12", "", "", ""}) << "12;;;";
        QTest::newRow("constant expense without order") << 0 << QStringList({"12", "const", "5", ""}) << "12;const;5;";
        QTest::newRow("manage expense with order") << 2 << QStringList({"12", "manage", "7", "40"}) << "12;manage;7;40";
    }

    void workPlanAsksForOrders()
    {
        QFETCH(int, sender);
        QFETCH(QStringList, arguments);
        QFETCH(QString, key);
        openCodes({"2"});
        // A sender of -1 picks the head of the plan; 0 and 2 are positions in the list of expense
        // panels.
        FixturePanel *from = sender < 0 ? fixtureParts().planHead.data() : fixtureParts().expenses.at(sender).data();
        QVERIFY(from);
        emit from->GoToOrder(arguments.at(0), arguments.at(1), arguments.at(2), arguments.at(3));
        QVERIFY2(log().contains(QStringLiteral("3 created '%1'").arg(key)), qPrintable(log().join('|')));
        log().clear();
        // The same request again must reach the open order panel as "3 order" and leave a single
        // "3" in panelCodes.
        emit from->GoToOrder(arguments.at(0), arguments.at(1), arguments.at(2), arguments.at(3));
        QCOMPARE(window->panelCodes.count(QStringLiteral("3")), 1);
        QVERIFY(log().contains(QStringLiteral("3 order '%1'").arg(key)));
    }

    // Comparing the whole log checks the order too: the open plan gets its key 15 before the focus
    // goes back to panel 1. Without a plan dock the signal must not open one.
    void chosenSheetRekeysOpenPlanBeforeFocusReturns()
    {
        openCodes({"1"});
        log().clear();
        emit fixtureParts().sheetHead->SheetKeyChanged(QStringLiteral("15"), true, QString());
        QCOMPARE(log(), QStringList({"1 focus"}));  // no plan dock: only the focus comes back
        QCOMPARE(window->panelCodes, QStringList({"1"}));

        openCodes({"2"});
        log().clear();
        emit fixtureParts().sheetHead->SheetKeyChanged(QStringLiteral("15"), true, QString());
        QCOMPARE(log(), QStringList({"2 sheet '15'", "1 focus"}));
    }

    // The order panel takes key 12 first, then the plan that sent the signal gets the focus back.
    void chosenPlanRekeysOpenOrders()
    {
        openCodes({"2", "3"});
        log().clear();
        emit fixtureParts().planHead->PlanKeyChanged(QStringLiteral("12"), false);
        QCOMPARE(log(), QStringList({"3 order '12'", "2 focus"}));
    }

    void choosingATabFocusesItsPanel()
    {
        openCodes({"1", "2", "5"});
        log().clear();
        QTabBar *bar = onlyTabBar();
        QVERIFY(bar);
        // Panel 5 was opened last and is current, so going to index 0 is a real change. QTabBar
        // sends no signal when the index stays the same.
        bar->setCurrentIndex(0);
        QCOMPARE(log(), QStringList({"1 focus"}));
    }

    // The log is not emptied after opening, so the exact list shows that the panel is created
    // before its focus comes, and that the focus comes once.
    void regularWorkPanelGetsTheFocusOnce()
    {
        openCodes({"6"});
        QCOMPARE(log(), QStringList({"6 created ''", "6 focus"}));
    }

    // Panels 3 and 1 are opened twice. Were a close request handled twice, a second dock would go
    // as well and fewer than 6 would remain. Tab 2 belongs to code "3", as the tabs stand in the
    // order of opening. The guarded pointers turn null when the dock and its panel are destroyed.
    void oneCloseRequestDeletesExactlyOneDock()
    {
        openCodes({"1", "2", "3", "4", "5", "6", "7"});
        // Opening again connects the tab bars again.
        openCodes({"3", "1"});
        QTabBar *bar = onlyTabBar();
        QVERIFY(bar);
        QCOMPARE(bar->count(), 7);
        QPointer<QDockWidget> third = window->dockWidgets.at(2);
        QPointer<QWidget> thirdPanel = third->widget();
        clickCloseButton(bar, 2);
        QVERIFY(third.isNull());
        QVERIFY(thirdPanel.isNull());
        QCOMPARE(window->panelCodes, QStringList({"1", "2", "4", "5", "6", "7"}));
        QCOMPARE(window->dockWidgets.size(), 6);
        QCOMPARE(window->panelIds.size(), 6);
        QCOMPARE(onlyTabBar()->count(), 6);
    }

    void tabCloseDeletesTheDockOfThatTab()
    {
        openCodes({"1", "2", "3", "4"});
        // A dock closed by its title bar is gone from the registry and the tab group alike;
        // a tab's button closes the dock of that tab.
        window->dockWidgets.at(0)->close();
        QCoreApplication::processEvents();
        QTabBar *bar = onlyTabBar();
        QVERIFY(bar);
        QCOMPARE(bar->count(), 3);
        QCOMPARE(window->panelCodes, QStringList({"2", "3", "4"}));
        // With "1" gone the tabs stand for 2, 3 and 4, so tab 1 is now "3". An index remembered
        // from before the close would point to "2".
        const int tab = 1;
        const QString title = bar->tabText(tab);
        QCOMPARE(title, QStringLiteral("Наряд-заказы"));
        clickCloseButton(bar, tab);
        QCOMPARE(window->panelCodes, QStringList({"2", "4"}));
        for (QDockWidget *dock : window->dockWidgets)
            QVERIFY(dock->windowTitle() != title);
    }

    void onlyDockClosedByTitleBarIsGone()
    {
        openCodes({"5"});
        QPointer<QDockWidget> first = window->dockWidgets.first();
        QPointer<FixturePanel> panel = panelOf(QStringLiteral("5"));
        first->close();
        QCoreApplication::processEvents();
        QVERIFY(window->panelCodes.isEmpty());
        QVERIFY(window->dockWidgets.isEmpty());
        // The lists are empty right after the close, but the objects may be deleted later, so this
        // waits for it.
        QTRY_VERIFY(first.isNull() && panel.isNull());  // deleted, as by its tab's button
        window->openPanel(QStringLiteral("5"), QString());
        QCoreApplication::processEvents();
        QCOMPARE(window->panelCodes, QStringList({"5"}));
        // The guarded pointer is null by now, so this asks that the dock opened again holds a
        // panel.
        QVERIFY(panelOf(QStringLiteral("5")) != panel);
        QVERIFY(window->dockWidgets.first()->isVisible());
    }

    // Closed by its title bar beside another dock: gone too, and opened again afresh.
    void dockClosedByTitleBarBesideOthersIsGone()
    {
        openCodes({"1", "2"});
        QPointer<QDockWidget> plan = window->dockWidgets.at(1);
        QPointer<FixturePanel> panel = panelOf(QStringLiteral("2"));
        plan->close();
        QCoreApplication::processEvents();
        QCOMPARE(window->panelCodes, QStringList({"1"}));
        QTRY_VERIFY(plan.isNull() && panel.isNull());
        window->openPanel(QStringLiteral("2"), QString());
        QCoreApplication::processEvents();
        // A panel opened again goes to the end of the lists, here to index 1.
        QCOMPARE(window->panelCodes, QStringList({"1", "2"}));
        QVERIFY(panelOf(QStringLiteral("2")));
        QVERIFY(window->dockWidgets.at(1)->isVisible());
    }

    // The focus handlers are called directly, so the result does not hang on which window is
    // active. Red marks the dock with the focus, blue the one without. A widget outside the docks
    // must leave the blue as it is.
    void dockTitleColoursFollowTheFocus()
    {
        openCodes({"1"});
        QDockWidget *dock = window->dockWidgets.first();
        window->childFocusIn(dock->widget());
        QVERIFY(dock->styleSheet().startsWith(QStringLiteral("QDockWidget#summarityDock::title")));
        QVERIFY(dock->styleSheet().contains(QStringLiteral("stop: 0 #ff95a3, stop: 1 #dd001c")));
        window->childFocusOut(dock->widget());
        QVERIFY(dock->styleSheet().contains(QStringLiteral("stop: 0 #addcf8, stop: 1 #20a0e6")));
        QWidget stranger;
        window->childFocusIn(&stranger);
        QVERIFY(dock->styleSheet().contains(QStringLiteral("#addcf8")));
    }

    void requestDeskUserSeesRequests()
    {
        // The window from init() was built for an empty user code, so it is replaced by one built
        // after the code is set. For this user panel 3 bears the title «Заявки» instead of
        // «Наряд-заказы».
        window.reset();
        userOkCode = QStringLiteral("7");
        window.reset(new MainWindow(nullptr));
        QCOMPARE(window->panelCodes, QStringList({"7"}));
        QCOMPARE(window->dockWidgets.first()->windowTitle(), QStringLiteral("Журнал заявок"));
        window->openPanel(QStringLiteral("3"), QString());
        QCOMPARE(window->dockWidgets.last()->windowTitle(), QStringLiteral("Заявки"));
        userOkCode.clear();
    }
};

QTEST_MAIN(TestDocks)
#include "tst_docks.moc"
#include "moc_fixturepanels.cpp"
