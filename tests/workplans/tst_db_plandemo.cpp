// The demo plan's expense lines as a new user meets them: the three tabs list their
// lines with the tariffs of the house's area, the stored jobs agree with what the form
// computes, and a job changed and saved followed by "Ok" changes the line's total and the
// tariff sent for the plan.
#include "planfixtures.h"

#include "dlgworkplanlines.h"
#include "panelworkplanconstexps.h"
#include "panelworkplanlines.h"
#include "panelzvworkplanjoblines.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanmanageexps.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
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
