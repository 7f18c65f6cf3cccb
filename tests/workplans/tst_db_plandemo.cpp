// The demo plan's expense lines as a new user meets them: the three tabs list their
// lines with the tariffs of the house's area, the stored jobs agree with what the form
// computes, a job changed and saved followed by "Ok" changes the line's total and the
// tariff sent for the plan, and a directory job chosen anew is paid by the hour so that
// its hours cost its wages.
#include "planfixtures.h"

#include "dlgworkplanlines.h"
#include "panelworkplanconstexps.h"
#include "panelworkplanlines.h"
#include "panelzvworkplanjoblines.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qpoptableview.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace PlanFixture;

namespace {

const QString area = QStringLiteral("2870,00");

// A panel on a window of its own, as the tariff summary holds it.
template <class Panel> struct Hosted
{
    PanelHost host;
    Panel *panel = nullptr;

    template <class... Args> explicit Hosted(Args... args)
    {
        panel = host.hold(new Panel(host.window, args...));
    }
    void show(const QString &planKey)
    {
        panel->PlanKey = planKey;
        panel->Area = area;
        panel->populate();
    }
};

} // namespace

class TestPlanDemo : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_DEMO(); }
    void cleanup() { TestDb::closeMain(); }

    void tabsShowTheirLines()
    {
        Hosted<PanelWorkPlanConstExps> constant(QStringLiteral("1"), false);
        constant.show("1");
        const QAbstractItemModel *constList = constant.panel->tblReference->model();
        QVERIFY(modelColumn(constList, 0).contains(QStringLiteral("Уборка лестничных клеток")));
        QCOMPARE(constant.panel->lblSum->text(),
                 QStringLiteral("Сумма тарифа постоянных затрат = 14,7443 руб. Сумма постоянных затрат =  507795,2 руб."));

        Hosted<PanelZvWorkPlanManageExps> management(QStringLiteral("1"), false);
        management.show("1");
        const QAbstractItemModel *manageList = management.panel->tblReference->model();
        QCOMPARE(modelColumn(manageList, 0), QStringList{"Управление многоквартирным домом"});
        QVERIFY(compareNumbers(cell(manageList, 0, 5), "=", "10"));

        // Every defect line's stored tariff is the one the panel computes from the area.
        Hosted<PanelZvWorkPlanDefectExps> defects(QStringLiteral("1"));
        defects.show("1");
        QSumTableWidget *table = defects.panel->tblReference;
        int saved = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString key = table->item(row, PanelZvWorkPlanDefectExps::KeyColumn)->text();
            if (key.isEmpty())
                continue;
            ++saved;
            QCOMPARE(table->item(row, PanelZvWorkPlanDefectExps::TariffColumn)->text(),
                     number(QStringLiteral("SELECT tariff_sum FROM zv_work_plan_defect_exps "
                                           "WHERE plan_defect_line_key = %1").arg(key),
                            4));
        }
        QCOMPARE(saved, 2);
    }

    // A job of the directory chosen anew for the demo plan's first defect line (its house
    // has the price index 8.55): the wages of a unit of 100 m2 at the index, to kopecks,
    // over the unit's labour norm give the pay an hour, and the hours of a volume cost the
    // job's wages of that volume. The line is left with its labour alone (no charges,
    // machines or materials, one work), so that its sum is the pay times the time: on the
    // form, in the row read back, and when the row is loaded and summed again. The rate
    // rounded to its 4 shown decimals would make 9 490,91, 9 727,99 and 388 971,52 of the
    // wages 9 490,90, 9 727,98 and 388 971,50.
    void directoryJobPaysItsWages_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("wages"); // the wages of a unit at the index x volume, to kopecks
        // 58-01-001-01: (1 721.35 + 98.40) x 8.55 = 15 558.86 for 22.4 hours
        QTest::newRow("58-01-001-01, 1.2") << "7" << "1.2" << "694.5920" << "26.8800" << "18670.63";
        QTest::newRow("58-01-001-01, 0.61") << "7" << "0.61" << "694.5920" << "13.6640" << "9490.90";
        QTest::newRow("58-01-001-01, 25") << "7" << "25" << "694.5920" << "560.0000" << "388971.50";
        // 58-01-001-02: (2 303.70 + 117.10) x 8.55 = 20 697.84 for 30.1 hours
        QTest::newRow("58-01-001-02, 0.47") << "8" << "0.47" << "687.6359" << "14.1470" << "9727.98";
    }

    void directoryJobPaysItsWages()
    {
        QFETCH(QString, job);
        QFETCH(QString, volume);
        QFETCH(QString, pay);
        QFETCH(QString, time);
        QFETCH(QString, wages);
        const QStringList storedBefore = rows("SELECT * FROM ZV_Work_Plans_Lines ORDER BY line_key");
        JobsWindow jobs("1", "defect", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        QCOMPARE(panel->cmbList->currentIndex(), -1);
        jobs.pickJob({"1", "2", "4", job});
        QCOMPARE(panel->pnlJob->currentKey(), job);
        QCOMPARE(panel->edPrice->dbText(), pay);
        enter(panel->edVolume, volume);
        QCOMPARE(panel->edTime->dbText(), time);
        panel->cmbKoefInsurance->cmbComboBox->select(QString());
        panel->cmbKoefOther->cmbComboBox->select(QString());
        enter(panel->edMachines, "0");
        enter(panel->edMaterials, "0");
        enter(panel->edNumberOfWorks, "1");
        QCOMPARE(panel->edSumFull->dbText(), wages);

        panel->operateSaving();
        const QString line = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
        const auto stored = [&line](const char *column, int decimals) {
            return number(QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Lines WHERE line_key = %2")
                              .arg(QLatin1String(column), line),
                          decimals);
        };
        QCOMPARE(stored("job_key", 0), job);
        QCOMPARE(stored("price", 4), pay);
        QCOMPARE(stored("temp_by", 4), time);
        QCOMPARE(stored("sum_full", 2), wages);

        jobs.chooseRow(line);
        QVERIFY(panel->recordLoaded);
        panel->edSumFull->clear();
        enter(panel->edMaterials, "0");
        QCOMPARE(panel->edSumFull->dbText(), wages);
        // The rows stored before keep their figures.
        QCOMPARE(rows(QStringLiteral("SELECT * FROM ZV_Work_Plans_Lines WHERE line_key <> %1 ORDER BY line_key")
                          .arg(line)),
                 storedBefore);
    }

    // A job without a labour norm has no hours to spread its wages over: its pay stays
    // empty, and the pay the user types is costed and stored.
    void jobWithoutLabourNorm_data()
    {
        QTest::addColumn<QString>("norm");
        QTest::newRow("no norm") << "NULL";
        QTest::newRow("norm 0") << "0";
    }

    void jobWithoutLabourNorm()
    {
        QFETCH(QString, norm);
        QVERIFY(exec(QStringLiteral("UPDATE zv_jobs SET labor_norm = %1 WHERE job_key = 7;\n").arg(norm)));
        JobsWindow jobs("1", "defect", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.pickJob({"1", "2", "4", "7"});
        QCOMPARE(panel->pnlJob->currentKey(), QStringLiteral("7"));
        QCOMPARE(panel->edPrice->dbText(), QString());
        QCOMPARE(panel->edMachines->dbText(), QStringLiteral("1409.4700"));
        enter(panel->edNumberOfWorks, "1");
        enter(panel->edVolume, "1.2");
        enter(panel->edTime, "10");
        enter(panel->edPrice, "500.25");
        // The insurance 1.302 and other charges 1.15 of the pay, an hour.
        QCOMPARE(panel->edInsurance->dbText(), QStringLiteral("651.3255"));
        QCOMPARE(panel->edOther->dbText(), QStringLiteral("575.2875"));
        panel->operateSaving();
        const QString line = value("SELECT MAX(line_key) FROM ZV_Work_Plans_Lines");
        QCOMPARE(value(QStringLiteral("SELECT job_key FROM ZV_Work_Plans_Lines WHERE line_key = %1").arg(line)),
                 QStringLiteral("7"));
        QCOMPARE(number(QStringLiteral("SELECT price FROM ZV_Work_Plans_Lines WHERE line_key = %1").arg(line), 4),
                 QStringLiteral("500.2500"));
        QCOMPARE(number(QStringLiteral("SELECT temp_by FROM ZV_Work_Plans_Lines WHERE line_key = %1").arg(line), 4),
                 QStringLiteral("10.0000"));
    }

    void jobChangesLineAndTariff()
    {
        Hosted<PanelWorkPlanConstExps> constant(QStringLiteral("1"), false);
        constant.show("1");
        QSignalSpy sums(constant.panel, SIGNAL(ChangeConstExps(QString, QString, QString, bool)));
        const QAbstractItemModel *list = constant.panel->tblReference->model();
        const int row = modelColumn(list, PlanExpensePanel::KeyColumn).indexOf(QStringLiteral("3"));
        QVERIFY(row >= 0);
        const QModelIndex index = list->index(row, 0);
        constant.panel->tblReference->setCurrentIndex(index);
        constant.panel->operateSelection(index);
        constant.panel->TabDblClicked();

        DlgWorkPlanLines *jobs = openedJobsWindow();
        QVERIFY(jobs);
        PanelWorkPlanLines *panel = jobs->panel;
        QCOMPARE(panel->cmbList->count(), 1);
        panel->cmbList->select(0);
        QCOMPARE(panel->pnlJobLines->tblReference->model()->rowCount(), 2);
        QVERIFY(panel->pnlJobLines->lblSumFull->text().contains(QStringLiteral("14195,25")));
        const QString stored = panel->edSumFull->dbText();
        panel->SumFullRecalc();
        QCOMPARE(panel->edSumFull->dbText(), stored);

        enter(panel->edNumberOfWorks, "2");
        QCOMPARE(panel->edSumFull->dbText(), QStringLiteral("244134.40"));
        panel->operateSaving();
        QCOMPARE(constant.panel->edTotalSum->dbText(), QStringLiteral("244134.40"));
        QCOMPARE(constant.panel->edTariffSum->dbText(), QStringLiteral("7.0887"));
        jobs->close();

        constant.panel->pbOk->click();
        QCOMPARE(sums.last().at(2).toString(), QStringLiteral("18,2887"));
        QCOMPARE(sums.last().at(3).toBool(), true);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanDemo)
#include "tst_db_plandemo.moc"
