// Rows of a plan's windows that name a record another user deleted since: each is listed,
// what is gone marked «нет в списке» as a drop-down marks a code it does not hold, and the
// sums count it; the row can be loaded, saved with the reference it holds kept, and
// deleted. The constant and management lines (expenditure item, call reason), the defect
// lines (element, material, defect, stored or not yet costed), the jobs of a line (job,
// coefficient) and a job's resources (element).
#include "planfixtures.h"

#include "panelworkplanconstexps.h"
#include "panelzvworkplandefectexps.h"
#include "panelzvworkplanjoblines.h"
#include "panelzvworkplanmanageexps.h"
#include "peerstatements.h"
#include "qpopcomboboxwithrefdialog.h"
#include "qsellineedit.h"
#include "qsumtablewidget.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace PlanFixture;

namespace {

const QString Unlisted = QStringLiteral("нет в списке");

// Constant and management lines 1 (items 1 and 2, reason 2 of line 1) and 2 (item 3) of
// plan 1; job 9 of constant line 1 with its resource 1 (element 501) and coefficient 11;
// the defect line 1 of sheet line 2 (Фасад - Кирпич - Трещины).
const char *const linesSql =
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (1, 1, 1, 0.75, 680, 2, 12);\n"
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "call_reason, calc_monthes) VALUES (2, 1, 3, 0.1, 120.5, NULL, 12);\n"
    "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, tariff_sum, "
    "total_sum, calc_monthes) VALUES (1, 1, 2, 10, 0.75, 680, 12);\n"
    "INSERT INTO zv_work_plan_manage_exps (plan_manage_line_key, plan_key, expenditure_code, percent, tariff_sum, "
    "total_sum, calc_monthes) VALUES (2, 1, 3, NULL, 0.1, 120.5, 12);\n"
    "INSERT INTO zv_work_plan_defect_exps (plan_defect_line_key, plan_key, sheet_line_key, tariff_sum, work_sum, "
    "total_sum, calc_monthes) VALUES (1, 1, 2, 0, 1000, 1000, 12);\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm) VALUES (9, 1, 1, "
    "2, 4, 2.5, 10, 80, 24, 8, 1120, 25, 1145, 1, 10, 11);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (1, 9, 501, 0.25, 1, 5005, 25, 25);\n";

// The expense panel of a kind of plan 1, held as the tariff summary holds it.
struct Expenses
{
    PanelHost host;
    PlanExpensePanel *panel = nullptr;
    QSignalSpy *sums = nullptr;

    explicit Expenses(const QString &kind)
    {
        if (kind == QLatin1String("const")) {
            panel = host.hold(new PanelWorkPlanConstExps(host.window, "1", false));
            sums = new QSignalSpy(panel, SIGNAL(ChangeConstExps(QString, QString, QString, bool)));
        } else {
            panel = host.hold(new PanelZvWorkPlanManageExps(host.window, "1", false));
            sums = new QSignalSpy(panel, SIGNAL(ChangeManageExps(QString, QString, QString, bool)));
        }
        panel->populate();
    }
    ~Expenses() { delete sums; }

    int rowOf(const QString &key) const
    {
        return modelColumn(panel->tblReference->model(), PlanExpensePanel::KeyColumn).indexOf(key);
    }

    void chooseLine(const QString &key)
    {
        const QModelIndex index = panel->tblReference->model()->index(rowOf(key), 0);
        panel->tblReference->setCurrentIndex(index);
        panel->operateSelection(index);
    }
};

} // namespace

class TestPlanRowsGone : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(linesSql)));
    }

    void cleanup() { TestDb::closeMain(); }

    void expenseLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("key");
        QTest::newRow("constant line, item") << "const" << "DELETE FROM Expenditures WHERE Expenditure_Code = 3"
                                             << "2" << 0 << "expenditure" << "3";
        QTest::newRow("constant line, call reason") << "const" << "DELETE FROM zv_call_reasons WHERE reason_key = 2"
                                                    << "1" << 5 << "reason" << "2";
        QTest::newRow("management line, item") << "manage" << "DELETE FROM Expenditures WHERE Expenditure_Code = 3"
                                               << "2" << 0 << "expenditure" << "3";
    }

    void expenseLines()
    {
        QFETCH(QString, kind);
        QFETCH(QString, deletion);
        QFETCH(QString, line);
        QFETCH(int, marked);
        QFETCH(QString, combo);
        QFETCH(QString, key);
        QVERIFY(otherUserRuns(deletion));
        Expenses expenses(kind);
        const int row = expenses.rowOf(line);
        QVERIFY(row >= 0);
        QCOMPARE(cell(expenses.panel->tblReference->model(), row, marked), Unlisted);
        // Both lines are summed.
        QCOMPARE(expenses.sums->last().at(1).toString(), QStringLiteral("800,5"));

        expenses.chooseLine(line);
        QAbstractPopComboBox *chosen = combo == QLatin1String("reason")
                                           ? static_cast<PanelWorkPlanConstExps *>(expenses.panel)->cmbCallReason->cmbComboBox
                                           : expenses.panel->cmbExpenditure->cmbComboBox;
        QCOMPARE(chosen->currentCode(), key);
        QVERIFY(chosen->showsUnlistedCode());
        DialogAnswerer answerer({QMessageBox::Yes});
        enter(expenses.panel->edMonths, "6");
        expenses.panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        const QString table = QStringLiteral("zv_work_plan_%1_exps").arg(kind);
        const QString column = combo == QLatin1String("reason") ? QStringLiteral("call_reason")
                                                                 : QStringLiteral("expenditure_code");
        QCOMPARE(rows(QStringLiteral("SELECT calc_monthes, %1 FROM %2 WHERE plan_%3_line_key = %4")
                          .arg(column, table, kind, line)),
                 QStringList{QStringLiteral("6|%1").arg(key)});

        expenses.chooseLine(line);
        expenses.panel->operateDeletion();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE plan_%2_line_key = %3").arg(table, kind, line)),
                 QStringLiteral("0"));
    }

    // The defect line costed for the sheet line and the sheet line not costed yet, their
    // element, material or defect deleted: both listed, named with the mark in its place.
    void defectLines_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<QString>("costed");
        QTest::addColumn<QString>("notCosted");
        QTest::newRow("element") << "DELETE FROM zv_constructions WHERE construction_key = 2"
                                 << "нет в списке - Кирпич - Трещины" << "нет в списке - Кирпич - Протечки";
        QTest::newRow("material") << "DELETE FROM zv_materials WHERE material_key = 2"
                                  << "Фасад - нет в списке - Трещины" << "Фасад - нет в списке - Протечки";
        QTest::newRow("passport row") << "DELETE FROM zv_house_constructions WHERE house_construction_key = 2"
                                      << "нет в списке - нет в списке - Трещины"
                                      << "нет в списке - нет в списке - Протечки";
        QTest::newRow("defect") << "DELETE FROM zv_defects WHERE defect_key = 1"
                                << "Фасад - Кирпич - Трещины" << "Фасад - Кирпич - нет в списке";
        // A passport row that names no material: nothing is gone, nothing is marked.
        QTest::newRow("no material named")
            << "UPDATE zv_house_constructions SET material_key = NULL WHERE house_construction_key = 2"
            << "Фасад - Трещины" << "Фасад - Протечки";
    }

    void defectLines()
    {
        QFETCH(QString, deletion);
        QFETCH(QString, costed);
        QFETCH(QString, notCosted);
        QVERIFY(otherUserRuns(deletion));
        PanelHost host;
        auto *panel = host.hold(new PanelZvWorkPlanDefectExps(host.window, "1"));
        QSignalSpy sums(panel, SIGNAL(ChangeDefectExps(QString, QString, QString, bool)));
        panel->Area = QStringLiteral("100");
        panel->populate();
        QStringList names;
        for (int row = 0; row < panel->tblReference->rowCount(); ++row)
            names << panel->tblReference->item(row, PanelZvWorkPlanDefectExps::NameColumn)->text();
        QVERIFY2(names.contains(costed), qPrintable(names.join('|')));
        QVERIFY2(names.contains(notCosted), qPrintable(names.join('|')));
        QCOMPARE(sums.last().at(1).toString(), QStringLiteral("1000"));
    }

    // The job of a line whose job (and coefficient) another user deleted: listed, marked,
    // loaded with the coefficient it holds; "Ok" stores its correction keeping the job and
    // the coefficient, nobody blamed; Alt+D deletes it.
    void jobsOfALine()
    {
        QVERIFY(otherUserRuns("DELETE FROM zv_jobs WHERE job_key = 2;\nDELETE FROM ZV_Koeff WHERE koef_key = 11"));
        JobsWindow jobs("1", "const", "1");
        QCOMPARE(jobs.listKeys(), QStringList{"9"});
        QCOMPARE(cell(jobs.panel->tblReference->model(), 0, 0), Unlisted);
        jobs.chooseRow("9");
        QCOMPARE(jobs.panel->cmbKoefNorm->cmbComboBox->currentCode(), QStringLiteral("11"));
        QVERIFY(jobs.panel->cmbKoefNorm->cmbComboBox->showsUnlistedCode());

        DialogAnswerer answerer({QMessageBox::Yes});
        enter(jobs.panel->edNumberOfWorks, "2");
        jobs.panel->pbOk->click();
        QApplication::processEvents();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value("SELECT job_key, koeff_norm, number_of_works FROM ZV_Work_Plans_Lines"),
                 QStringLiteral("2|11|2"));

        answerer.titles.clear();
        QApplication::setActiveWindow(jobs.window);
        jobs.panel->tblReference->setFocus();
        QTest::keyClick(jobs.panel->tblReference, Qt::Key_D, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Lines"), QStringLiteral("0"));
    }

    // A resource whose element another user deleted: listed, marked and loaded with the
    // element kept; mended by choosing another element (its kind went with the element),
    // or deleted.
    void resourceOfAJob()
    {
        QVERIFY(otherUserRuns("DELETE FROM zv_job_ticket_elements WHERE element_key = 501"));
        JobsWindow jobs("1", "const", "1");
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = jobs.panel->pnlJobLines;
        const QAbstractItemModel *list = resources->tblReference->model();
        QCOMPARE(modelColumn(list, 1), QStringList{"1"});
        QCOMPARE(cell(list, 0, 3), Unlisted);
        resources->cmbList->select(0);
        QCOMPARE(resources->cmbElementKey->currentCode(), QStringLiteral("501"));
        QVERIFY(resources->cmbElementKey->showsUnlistedCode());

        DialogAnswerer answerer({QMessageBox::Yes});
        resources->cmbElementType->select(QStringLiteral("1051"));
        resources->cmbElementKey->select(QStringLiteral("503"));
        enter(resources->edPrice, "30");
        jobs.panel->pbOk->click();
        QApplication::processEvents();
        QVERIFY2(answerer.texts.isEmpty(), qPrintable(answerer.texts.join('|')));
        QCOMPARE(rows("SELECT Work_Plans_job_line_key, element_key FROM ZV_Work_Plans_Job_Lines"), QStringList{"1|503"});
        QCOMPARE(number("SELECT price FROM ZV_Work_Plans_Job_Lines", 2), QStringLiteral("30.00"));

        jobs.chooseRow("9");
        resources->cmbList->select(0);
        resources->operateDeletion();
        QCOMPARE(answerer.titles, QStringList{"Внимание!"});
        QCOMPARE(value("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines"), QStringLiteral("0"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanRowsGone)
#include "tst_db_planrowsgone.moc"
