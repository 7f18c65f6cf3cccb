// The reference books built into the program open from the main window's menu over a
// real database: every built-in entry is registered and enabled and opens its window,
// modal to the main window, deleted when closed; every work panel code has its panel.
#include "dialoganswerer.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "startup.h"
#include "testdb.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QtTest>

// Checks two registries against the real main window, with the action's object name as the key
// that links a menu entry to its reference book. Registration happens once for the whole run,
// while the demo database is opened and closed around each test function and each data row. One
// test goes from a fixed list of names to the menu, another from the menu to the registry, opening
// what it finds; the fixed list and the final count there have to agree.
class TestBuiltInWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShellResources();
        registerBuiltInWindows();
    }

    void init()
    {
        TESTDB_OPEN_DEMO();
    }

    void cleanup()
    {
        TestDb::closeMain();
    }

    void everyBuiltInEntryIsRegistered_data()
    {
        QTest::addColumn<QString>("actionName");
        for (const char *name : {"actDefects", "actCallReasons", "actExpenditures", "actConstrElements",
                                 "actMaterials", "actServices", "actPaymentSources", "actKoeff", "actSmetaIndex",
                                 "actJobMaterials", "actJobMechanism", "actJobProff", "actJobPersonal", "actJobs",
                                 "actBrigades", "actMaterialPrice", "actMaterialRest", "act_Unload_job_from_xml",
                                 "act_Unload_Direct_Exp_From_xml", "actHouseConstruction", "actSelf", "actPersons"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyBuiltInEntryIsRegistered()
    {
        QFETCH(QString, actionName);
        QVERIFY(ReferenceWindows::has(actionName));
        // Emptied before the window is built, so that no value left in this global by an earlier
        // test reaches the constructor.
        userOkCode.clear();
        MainWindow window(nullptr);
        bool found = false;
        for (QAction *action : window.ui->actions()) {
            if (action->objectName() == actionName) {
                found = true;
                QVERIFY(action->isEnabled());
            }
        }
        QVERIFY2(found, "the main window has no such menu entry");
    }

    void everyWorkPanelCodeIsRegistered()
    {
        for (int code = 1; code <= 7; ++code)
            QVERIFY2(WorkPanels::has(QString::number(code)), qPrintable(QString::number(code)));
    }

    void registeredEntriesOpenTheirWindows()
    {
        userOkCode.clear();
        MainWindow window(nullptr);
        window.show();
        DialogAnswerer answerer;  // the organisations book tells that no address register is open
        int opened = 0;
        for (QAction *action : window.ui->actions()) {
            const QString name = action->objectName();
            // Menu actions without a registered window are passed over here, so an entry that lost
            // its registration shows up only in the count at the end.
            if (!ReferenceWindows::has(name))
                continue;
            QVERIFY2(action->isEnabled(), qPrintable(name));
            // Taken before the trigger, so that the search below accepts only a window this action
            // created.
            const QWidgetList before = QApplication::topLevelWidgets();
            action->trigger();
            QPointer<QWidget> reference;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!before.contains(w) && w->isVisible() && w->parentWidget() == &window)
                    reference = w;
            }
            QVERIFY2(reference, qPrintable(name));
            QCOMPARE(reference->windowModality(), Qt::WindowModal);
            QVERIFY(!reference->windowTitle().isEmpty());
            reference->close();
            // The guarded pointer turns null when the window is destroyed; the check keeps
            // processing events while it waits, as a deferred deletion needs.
            QTRY_VERIFY2(reference.isNull(), qPrintable(name));
            ++opened;
        }
        // Equals the 22 names listed for everyBuiltInEntryIsRegistered; a new built-in entry
        // changes both.
        QCOMPARE(opened, 22);
    }
};

VELMORA_TEST_MAIN(TestBuiltInWindows)
#include "tst_db_builtinwindows.moc"
