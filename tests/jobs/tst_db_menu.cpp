// The jobs books open from "Справочники" → "Работы" of the main window on the demo
// database and show its rows; the demo tree carries the sort codes the directory itself
// computes.
#include "jobsfixtures.h"
#include "jobstesting.h"

#include "mainwindow.h"
#include "mainwindowform.h"
#include "startup.h"
#include "usersettings.h"
#include "workpanelregistry.h"

#include <QMenu>

using namespace RefBookTest;

// Drives the real main window over the demo database: one data row per menu entry finds an action
// by its object name, triggers it, and hands the window that appears to the RefBook harness to
// check title, modality, rows and selection. The other test recomputes the sort code of every job
// and compares it with the stored one. Resources and windows are registered once, before the first
// test, while the database is opened and closed again around each data row.
class TestMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerShellResources();
        registerBuiltInWindows();
    }

    void init() { TESTDB_OPEN_DEMO(); }

    void cleanup() { TestDb::closeMain(); }

    void opensWithDemoRows_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");  // -1: every job of the demo directory, whichever files add them
        QTest::newRow("jobs") << "actJobs" << "Справочник работ" << -1;
        QTest::newRow("materials") << "actJobMaterials" << "Справочник материалов работ" << 6;
        QTest::newRow("machines") << "actJobMechanism" << "Справочник механизмов и машин" << 2;
        QTest::newRow("professions") << "actJobProff" << "Справочник профессий" << 2;
        QTest::newRow("personnel") << "actJobPersonal" << "Справочник персонала" << 4;
        QTest::newRow("brigades") << "actBrigades" << "Бригады" << 2;
        QTest::newRow("prices") << "actMaterialPrice" << "Справочник цен материалов работ" << 10;
        QTest::newRow("rests") << "actMaterialRest" << "Справочник остатков материалов работ" << 5;
    }

    void opensWithDemoRows()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(int, rows);
        // The count is taken from the table at run time, so a job added to the demo leaves this
        // row valid; the other counts are fixed and must follow the demo data.
        if (rows < 0)
            rows = TestDb::rows("SELECT job_key FROM zv_jobs").size();
        userOkCode.clear();
        // Declared before the book below, so the book is destroyed first, while the window, a
        // child of main, still exists.
        MainWindow main(nullptr);
        main.show();
        QAction *entry = nullptr;
        for (QAction *candidate : main.ui->menu_3->actions()) {
            if (candidate->objectName() == action)
                entry = candidate;
        }
        QVERIFY2(entry, qPrintable(action));
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QModMainWindow *window = nullptr;
        // No event loop runs after the trigger, so the window has to be visible by the time
        // trigger() returns. A null here means none was, or that it is no QModMainWindow.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->parentWidget() == &main)
                window = qobject_cast<QModMainWindow *>(top);
        }
        QVERIFY(window);
        // The window as the menu made it, in the harness's hands.
        RefBook book([window](QWidget *, const QString &, bool) -> QModMainWindow * { return window; });
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QCOMPARE(book.list().size(), rows);
        QVERIFY(book.clickKey(book.listColumn(1).first()));
        QVERIFY(!book.currentKey().isEmpty());
    }

    void demoCodesAreTheDirectorys()
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("ZV_BASE")));
        QVERIFY(query.exec("SELECT J.job_key, J.hierarchy_key, J.job_number, J.hierarchy_code FROM zv_jobs J"));
        int checked = 0;
        while (query.next()) {
            const QString key = query.value(0).toString();
            const QString parent = query.value(1).isNull() ? QString() : query.value(1).toString();
            int depth = 0;
            // Depth is the number of ancestors: a top row has an empty parent and gets 0; for a
            // row two levels down the first lookup gives the top row, the second an empty string,
            // and depth ends at 2.
            for (QString up = parent; !up.isEmpty(); ++depth)
                up = RefBook::value("SELECT hierarchy_key FROM zv_jobs WHERE job_key = " + up);
            QCOMPARE(jobHierarchyCode(parent, query.value(2).toString(), depth), query.value(3).toString());
            ++checked;
        }
        // Without a minimum, an empty table would pass with nothing compared.
        QVERIFY(checked >= 12);  // the directory of the jobs demo and the jobs other demo files add
    }
};

VELMORA_TEST_MAIN(TestMenu)
#include "tst_db_menu.moc"
