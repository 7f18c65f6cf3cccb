// A refused field followed by another window, in every window of the menus and of the work
// panels (refusedwalking.h): a date that does not exist or a figure out of its range typed,
// then another work tab clicked or chosen from the menu (opened anew too), another tab of the
// window's own tabs clicked, or the window it was opened from activated (a book's window or a
// panel's dialog): every key lands in a window the user sees. A report's work tab opened from
// the menu over a refused date takes the keyboard only once it is shown, so that the refusal
// runs under no half-shown window; a work tab left before it has filled itself takes no
// keyboard. Every other work tab clicked from every work window: tst_db_refuseddatetabs,
// tst_db_refusedfiguretabs.
#include "refusedwalking.h"

using namespace RefusedWalking;

class TestRefusedWalk : public QObject
{
    Q_OBJECT

private:
    Walk walk;

private slots:
    void initTestCase() { walk.initCase(); }
    void init() { walk.start(); }
    void cleanup() { walk.finish(); }

    void refusedFieldThenElsewhere_data()
    {
        QTest::addColumn<QString>("opens");  // a work tab's code, a menu entry or a panels' window
        QTest::addColumn<QString>("part");   // the panel of the field
        QTest::addColumn<QString>("kind");   // what the field refuses
        // Where the user goes next: "tab N", the tab of the work tab N open beside ("tab N
        // Состав": showing its own tab "Состав"); "menu N", its menu entry; "new N", the menu
        // entry of the work tab N not open yet; "inner tab", another tab of the field's own
        // tabs; "window", the window it was opened from.
        QTest::addColumn<QString>("leave");
        const struct
        {
            const char *opens;
            const char *part;
            const char *kind;
            const char *leave;
        } rows[] = {
            {"1", "PanelZvInspectionSheets", "date", "tab 3"},
            {"2", "PanelWorkPlan", "date", "tab 3"},
            {"2", "PanelZvWorkPlanManageExps", "figure", "tab 3"},
            {"2", "PanelZvWorkPlanManageExps", "figure", "inner tab"},
            {"2", "PanelWorkPlanConstExps", "figure", "tab 3"},
            {"2", "PanelWorkPlanConstExps", "figure", "inner tab"},
            {"3", "PanelOrderHead", "date", "tab 5"},
            {"3", "PanelOrderHead", "date", "tab 4"},
            {"3", "PanelOrderHead", "date", "tab 7"},
            {"3", "PanelOrderHead", "date", "inner tab"},
            {"3", "PanelOrderHead", "date", "new 5"},
            {"3", "PanelOrderHead", "figure", "tab 5"},
            {"3", "PanelOrderLines", "figure", "tab 5"},
            {"3", "PanelOrderLines", "figure", "inner tab"},
            {"3", "PanelOrderLines", "figure", "new 4"},
            {"5", "PanelSmetaHead", "date", "tab 1"},
            {"5", "PanelSmetaHead", "date", "tab 2"},
            {"5", "PanelSmetaHead", "date", "tab 3"},
            {"5", "PanelSmetaHead", "date", "tab 4"},
            {"5", "PanelSmetaHead", "date", "tab 6"},
            {"5", "PanelSmetaHead", "date", "tab 7"},
            {"5", "PanelSmetaHead", "date", "inner tab"},
            {"5", "PanelSmetaHead", "date", "menu 3"},
            {"5", "PanelSmetaHead", "date", "new 3"},
            {"5", "PanelSmetaHead", "date", "new 7"},
            {"6", "PanelRegularWork", "figure", "tab 3"},
            {"6", "PanelRegularWork", "figure", "new 7"},
            {"actJobs", "PanelZvJobs", "figure", "window"},
            {"actKoeff", "PanelKoeff", "date", "window"},
            {"actKoeff", "PanelKoeff", "figure", "window"},
            {"actMaterialPrice", "PanelMaterialPrice", "date", "window"},
            {"actMaterialPrice", "PanelMaterialPrice", "figure", "window"},
            {"actMaterialRest", "PanelMaterialRest", "date", "window"},
            {"actMaterialRest", "PanelMaterialRest", "figure", "window"},
            {"actPersons", "PanelPersons", "date", "window"},
            {"actServices", "PanelZvServices", "figure", "window"},
            {"actSmetaIndex", "PanelSmetaIndex", "date", "window"},
            {"actSmetaIndex", "PanelSmetaIndex", "figure", "window"},
            {"order status", "PanelOrderStatus", "date", "window"},
            {"work-plan jobs", "PanelWorkPlanLines", "figure", "window"},
            {"materials calculator", "PanelJobMaterials", "figure", "window"},
        };
        for (const auto &row : rows) {
            QTest::addRow("%s %s %s, %s", row.opens, row.part, row.kind, row.leave)
                << QString::fromLatin1(row.opens) << QString::fromLatin1(row.part) << QString::fromLatin1(row.kind)
                << QString::fromLatin1(row.leave);
        }
    }

    // A refused value typed, another window, Return on what it tells, and keys as the
    // keyboard gives them: they act only where the user looks; a field out of view shows
    // what it showed, and nothing stored is gone or added.
    void refusedFieldThenElsewhere()
    {
        QFETCH(QString, opens);
        QFETCH(QString, part);
        QFETCH(QString, kind);
        QFETCH(QString, leave);
        walk.refusedFieldThenElsewhere(opens, part, kind, leave);
    }

    // A work tab opened from the menu and left for another one before it has filled itself
    // (as a field refused on the way brings its own tab back at once): its filling takes no
    // keyboard from the field the user is in, whatever the machine's speed.
    void workTabLeftAtOnceTakesNoKeyboard()
    {
        MainWindow *window = walk.program.window.get();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget *estimates = walk.openers.openedDock(QStringLiteral("5"));
        QVERIFY(estimates && settled(estimates));
        QLineEdit *date = refusingField(estimates, QStringLiteral("PanelSmetaHead"), QStringLiteral("date"));
        QVERIFY(date);
        QAction *entry = menuEntryOf(window, QStringLiteral("3"));
        QVERIFY(entry);
        entry->trigger();
        QWidget *orders = window->dockWidgets.value(window->panelCodes.indexOf(QStringLiteral("3")));
        QVERIFY(orders && initialising(orders));
        // Back at once, before the orders' work tab has filled itself.
        dockHolding(date)->raise();
        date->setFocus(Qt::OtherFocusReason);
        QVERIFY(settled(orders));
        QVERIFY(seen(window, date));
        QCOMPARE(window->focusWidget(), date);
    }
};

START_UP_ROAD_TEST_MAIN(TestRefusedWalk)
#include "tst_db_refusedwalk.moc"
