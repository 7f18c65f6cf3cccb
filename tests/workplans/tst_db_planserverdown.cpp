// "Ok" of a plan's constant line with the database server halted, and of a plan's job while
// the server restarts in the middle of its save, on a server of the test's own: nothing is
// written; once the server is back the same "Ok", with the input kept, stores it, nobody
// else blamed. A SQLite file has no server to lose.
#include "planfixtures.h"

#include "sleepingsession.h"

#include "database.h"
#include "connectionrecovery.h"
#include "dlgworkplanlines.h"
#include "panelworkplanconstexps.h"
#include "panelworkplanlines.h"
#include "qdoubleedit.h"
#include "qpoptableview.h"

#include <QPushButton>

using namespace PlanFixture;

namespace {

// Constant line 1 of plan 1 with its job 9 (job 2 of the directory).
const char *const lineSql =
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (1, 1, 1, 0, 2916.8, NULL, 12);\n"
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (2, 1, 3, 0, 50000, NULL, 12);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
    "koeff_other, machines_typed, materials_typed) VALUES (9, 1, 1, 2, 4, 4.1, 16.4, 80, 24, 8, 6, 25, 2916.8, 2, "
    "16.4, 11, 21, 31, 1, 1);\n";

} // namespace

class TestPlanServerDown : public QObject
{
    Q_OBJECT

    OwnPgServer server;
    ConnectionWatch watch;

    // "Ok" clicked with the server halted, then again once it is back: the first tells
    // the lost server, the second nothing.
    void okThroughOutage(QPushButton *ok)
    {
        DialogAnswerer answerer({}, DialogAnswerer::CloseErrorDialogs);
        QString error;
        QVERIFY2(server.halt(&error), qPrintable(error));
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
        takeErrorDialogWarnings();
        QVERIFY(!answerer.titles.isEmpty());
        QVERIFY2(server.resume(&error), qPrintable(error));
        answerer.titles.clear();
        answerer.texts.clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(takeErrorDialogWarnings() + answerer.texts, QStringList());
    }

private slots:
    void initTestCase()
    {
        START_OWN_PG_SERVER(server);
        qApp->installEventFilter(&watch);
    }

    void init()
    {
        OWN_PG_SERVER_UP(server);
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(lineSql)));
    }

    void cleanup()
    {
        takeErrorDialogWarnings();
        TestDb::closeMain();
    }

    // The constant line without jobs, its sum 60 000 typed.
    void constantLine()
    {
        PanelHost host;
        auto *panel = host.hold(new PanelWorkPlanConstExps(host.window, QStringLiteral("1"), false));
        panel->PlanKey = QStringLiteral("1");
        panel->populate();
        const int row = modelColumn(panel->tblReference->model(), PlanExpensePanel::KeyColumn).indexOf("2");
        QVERIFY(row >= 0);
        const QModelIndex index = panel->tblReference->model()->index(row, 0);
        panel->tblReference->setCurrentIndex(index);
        panel->operateSelection(index);
        enter(panel->edTotalSum, QStringLiteral("60000"));
        okThroughOutage(panel->pbOk);
        QCOMPARE(number("SELECT total_sum FROM zv_work_plan_const_exps WHERE plan_const_line_key = 2", 2),
                 QStringLiteral("60000.00"));
    }

    // Job 9 of the constant line, its pay 500 typed, "Ok" while the server is restarted
    // after the job's row was written (the expense line's sum waits): the save is taken back;
    // the same "Ok" then stores it.
    void jobCutDuringSave()
    {
        QVERIFY(exec(SleepingSession::triggerSql(QStringLiteral("zv_work_plan_const_exps"),
                                                 QStringLiteral("BEFORE UPDATE"))));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        enter(panel->edPrice, QStringLiteral("500"));
        {
            DialogAnswerer answerer({}, DialogAnswerer::CloseErrorDialogs);
            SleepingSession restart(server, SleepingSession::RestartServer);
            QTest::mouseClick(panel->pbOk, Qt::LeftButton);
            QApplication::processEvents();
            QCOMPARE(restart.finish(), QStringLiteral("restarted"));
            takeErrorDialogWarnings();
        }
        // As the user's next key finds it: the connection opened again as the program opens it.
        ConnectionWatch::check(mainDatabase);
        QCOMPARE(number("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key = 9", 4), QStringLiteral("80.0000"));
        QVERIFY(exec(SleepingSession::dropTriggerSql(QStringLiteral("zv_work_plan_const_exps"))));
        DialogAnswerer answerer({}, DialogAnswerer::CloseErrorDialogs);
        QTest::mouseClick(panel->pbOk, Qt::LeftButton);
        QApplication::processEvents();
        const QStringList told = takeErrorDialogWarnings() + answerer.texts;
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1String("\n---\n"))));
        QCOMPARE(number("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key = 9", 4), QStringLiteral("500.0000"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanServerDown)
#include "tst_db_planserverdown.moc"
