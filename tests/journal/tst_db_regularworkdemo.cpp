// The regular works on the demo database, tried as a new user would: the dock opened from
// the menu after the demo's accounting month (December 2026), the demo series of
// ул. Ленина д. 12 listed, and a new series for another house; the demo series is what
// the generator writes for its inputs.
#include "regularworkharness.h"

#include "businesslookups.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "startup.h"
#include "workpanelregistry.h"

#include <QDockWidget>

using namespace RegularWorkTest;

namespace {

// Every column of the series' heads and lines but the keys.
const char *const seriesHeadsSql =
    "SELECT cast(order_date as text), order_number, UK_code, ServiseFirm_code, house_code, object_info, entrance, "
    "level_num, enter_code, client, telefon, call_reason, priority, cast(execute_date_start as text), "
    "cast(execute_date_end as text), execute_time_start, execute_time_end, accepter_name, comment, plan_key, "
    "sum_fact, sum_plan, service_code, expenditure_code, order_time, email FROM ZV_Orders "
    "WHERE house_code = 1 AND substr(cast(order_date as text), 1, 4) = '2027' ORDER BY order_date";

const char *const seriesLinesSql =
    "SELECT cast(O.order_date as text), L.plan, L.job_key, L.volume, L.norm, L.norm_by, L.price, L.insurance, "
    "L.other, L.sum_by_volume, L.cost_materials, L.sum_full, L.source_key, L.temp_by FROM ZV_Order_Lines L "
    "JOIN ZV_Orders O ON O.order_key = L.order_key WHERE O.house_code = 1 "
    "AND substr(cast(O.order_date as text), 1, 4) = '2027' ORDER BY O.order_date, L.plan";

} // namespace

class TestRegularWorkDemo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window;

    PanelRegularWork *openDock()
    {
        readCurrentPeriod(&currentYear, &currentMonth);
        window.reset(new MainWindow(nullptr));
        window->show();
        QApplication::setActiveWindow(window.get());
        window->ui->actRegularWork->trigger();
        const int index = window->panelCodes.indexOf(QStringLiteral("6"));
        return index < 0 ? nullptr : qobject_cast<PanelRegularWork *>(window->dockWidgets.at(index)->widget());
    }

    static void fillSeries(PanelRegularWork *panel, const QString &house, const QString &job, const QString &volume,
                           const QString &sum)
    {
        panel->cmbHouse->select(house);
        panel->cmbCallReason->select(QStringLiteral("2000"));
        panel->cmbService->select(QStringLiteral("4"));
        panel->cmbExpenditure->select(QStringLiteral("5"));
        panel->pnlJob->setKey(job);
        RegularWorkForm::type(panel->edVolume, volume);
        RegularWorkForm::type(panel->edSumPlan, sum);
    }

    static QStringList listKeys(PanelRegularWork *panel)
    {
        QStringList keys;
        const QAbstractItemModel *model = panel->tblReference->model();
        for (int row = 0; row < model->rowCount(); ++row)
            keys << model->index(row, RegularWorkListKey).data().toString();
        return keys;
    }

private slots:
    void initTestCase()
    {
        initMonthNames();
        registerShellResources();
        registerBuiltInWindows();
    }

    void init() { TESTDB_OPEN_DEMO(); }

    void cleanup()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase() { TestDb::closeMain(); }

    void newUser()
    {
        PanelRegularWork *panel = openDock();
        QVERIFY(panel);
        QCOMPARE(panel->pnlPeriodStart->periodText(), QStringLiteral("202701"));
        QCOMPARE(panel->pnlPeriodEnd->periodText(), QStringLiteral("202712"));
        QCOMPARE(panel->cmbUK->currentCode(), QStringLiteral("1"));
        QCOMPARE(panel->cmbServiceFirm->currentCode(), QStringLiteral("2"));

        panel->cmbHouse->selectByName(QStringLiteral("ул. Ленина д. 12"));
        QCOMPARE(listKeys(panel), (QStringList{"2000", "2001", "2002", "2003", "2004", "2005"}));

        // The series of another house: the window cleaning under the execution coefficient.
        const int ordersBefore = TestDb::rows("SELECT order_key FROM ZV_Orders").size();
        fillSeries(panel, QStringLiteral("2"), QStringLiteral("2002"), QStringLiteral("40"), QStringLiteral("12000"));
        QCOMPARE(listKeys(panel), QStringList());
        DialogAnswerer answerer;
        panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(listKeys(panel).size(), 12);
        QCOMPARE(TestDb::rows("SELECT order_key FROM ZV_Orders").size(), ordersBefore + 12);
        QCOMPARE(amounts(TestDb::rows("SELECT DISTINCT L.norm, L.temp_by, O.sum_plan FROM ZV_Order_Lines L "
                                      "JOIN ZV_Orders O ON O.order_key = L.order_key WHERE O.house_code = 2 "
                                      "AND substr(cast(O.order_date as text), 1, 4) = '2027'")),
                 QStringList{"0.4025|16.1000|1000.0000"});
    }

    // The window cleaning of the house whose stair cleaning the demo issued for January to
    // June is a series of its own: every month of the year gets its order, whether its
    // attributes are those of the stair cleaning or its expenditure item is left empty.
    void secondJobOfTheHouseGetsEveryMonth_data()
    {
        QTest::addColumn<QString>("expenditure");
        QTest::newRow("the same attributes") << "5";
        QTest::newRow("expenditure item left empty") << "";
    }

    void secondJobOfTheHouseGetsEveryMonth()
    {
        QFETCH(QString, expenditure);
        PanelRegularWork *panel = openDock();
        QVERIFY(panel);
        fillSeries(panel, QStringLiteral("1"), QStringLiteral("2002"), QStringLiteral("40"), QStringLiteral("12000"));
        panel->cmbExpenditure->select(expenditure);
        DialogAnswerer answerer;
        panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(amounts(TestDb::rows("SELECT substr(cast(O.order_date as text), 1, 7), O.sum_plan FROM ZV_Orders O "
                                      "JOIN ZV_Order_Lines L ON L.order_key = O.order_key AND L.plan = 0 "
                                      "WHERE O.house_code = 1 AND L.job_key = 2002 ORDER BY 1"),
                         2),
                 amounts(QStringList{"2027-01|1000", "2027-02|1000", "2027-03|1000", "2027-04|1000", "2027-05|1000",
                                     "2027-06|1000", "2027-07|1000", "2027-08|1000", "2027-09|1000", "2027-10|1000",
                                     "2027-11|1000", "2027-12|1000"},
                         2));
    }

    // The demo series, taken away and issued again through the panel with its inputs,
    // comes back the same but for its keys.
    void demoSeriesIsWhatTheGeneratorWrites()
    {
        const QStringList heads = TestDb::rows(seriesHeadsSql);
        const QStringList lines = TestDb::rows(seriesLinesSql);
        QCOMPARE(heads.size(), 6);
        QCOMPARE(lines.size(), 12);
        TESTDB_EXEC("DELETE FROM ZV_Order_Lines WHERE order_key BETWEEN 2000 AND 2005;\n"
                    "DELETE FROM ZV_Orders WHERE order_key BETWEEN 2000 AND 2005;\n");
        PanelRegularWork *panel = openDock();
        QVERIFY(panel);
        panel->pnlPeriodEnd->cmbMonth->select(QStringLiteral("6"));
        fillSeries(panel, QStringLiteral("1"), QStringLiteral("2001"), QStringLiteral("250"), QStringLiteral("30000"));
        DialogAnswerer answerer;
        panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(amounts(TestDb::rows(seriesHeadsSql), 6), amounts(heads, 6));
        QCOMPARE(amounts(TestDb::rows(seriesLinesSql), 6), amounts(lines, 6));
    }
};

VELMORA_TEST_MAIN(TestRegularWorkDemo)
#include "tst_db_regularworkdemo.moc"
