// A resource row of a plan's job with a figure below zero, saved with its job by "Ok": the
// row's own field is refused in words before the job's figures (whose cost of materials the
// row would make negative), nothing is written, the text stays and the field takes the focus;
// the same Ok with the figure corrected stores it. A figure left empty stays so.
#include "planfixtures.h"

#include "dlgworkplanlines.h"
#include "panelworkplanlines.h"
#include "panelzvworkplanjoblines.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpoptableview.h"

using namespace PlanFixture;

namespace {

// Job 9 of constant line 1 of plan 1, its materials counted from its one resource (paint,
// 1 x 25 = 25), the line's and the plan's tariffs stored.
const char *const storedJobSql =
    "INSERT INTO zv_work_plan_const_exps (plan_const_line_key, plan_key, expenditure_code, tariff_sum, total_sum, "
    "calc_monthes) VALUES (1, 1, 1, 7.5, 1544, 12);\n"
    "UPDATE zv_work_plans SET tariff_sum = 7.5 WHERE plan_key = 1;\n"
    "INSERT INTO ZV_Work_Plans_Lines (line_key, Plan_key, plan_const_line_key, job_key, volume, norm, norm_by, price, "
    "insurance, other, sum_by_volume, cost_materials, sum_full, number_of_works, temp_by, koeff_norm, koeff_insur, "
    "koeff_other, machines_typed, materials_typed) VALUES (9, 1, 1, 2, 4, 4.1, 16.4, 80, 12, 16, 6, 25, 1544, 2, 16.4, "
    "11, 21, 31, 1, 0);\n"
    "INSERT INTO ZV_Work_Plans_Job_Lines (Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
    "sum_plan, price) VALUES (1, 9, 501, 0.25, 1, 5005, 25, 25);\n";

// Everything the save could write: the resources, the job, the line's and the plan's tariffs.
QStringList stored()
{
    return rows(QStringLiteral("SELECT Work_Plans_job_line_key, line_key, element_key, norm, norm_by, measure_key, "
                               "sum_plan, price FROM ZV_Work_Plans_Job_Lines ORDER BY 1"))
           + rows(QStringLiteral("SELECT line_key, job_key, volume, price, cost_materials, sum_full "
                                 "FROM ZV_Work_Plans_Lines ORDER BY 1"))
           + rows(QStringLiteral("SELECT tariff_sum, total_sum FROM zv_work_plan_const_exps"))
           + rows(QStringLiteral("SELECT tariff_sum FROM zv_work_plans ORDER BY plan_key"));
}

QDoubleEdit *field(PanelZvWorkPlanJobLines *resources, const QString &name)
{
    return name == QLatin1String("consumption") ? resources->edNormBy
           : name == QLatin1String("price")     ? resources->edPrice
                                                : resources->edSumPlan;
}

} // namespace

class TestPlanResourceSigns : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PLAN_DB_OPEN();
        QVERIFY(exec(QString::fromUtf8(storedJobSql)));
    }

    void cleanup() { TestDb::closeMain(); }

    void belowZeroRefused_data()
    {
        QTest::addColumn<bool>("storedRow");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("caption");
        for (const bool storedRow : {true, false}) {
            const char *row = storedRow ? "stored row" : "new row";
            QTest::addRow("%s, consumption", row) << storedRow << "consumption" << "Расход на объем";
            QTest::addRow("%s, price", row) << storedRow << "price" << "Цена";
            QTest::addRow("%s, sum", row) << storedRow << "sum" << "Сумма по плану";
        }
    }

    void belowZeroRefused()
    {
        QFETCH(bool, storedRow);
        QFETCH(QString, figure);
        QFETCH(QString, caption);
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        if (storedRow) {
            resources->tblReference->setFocus(Qt::MouseFocusReason);
            resources->cmbList->select(modelColumn(resources->tblReference->model(), 1).indexOf(QStringLiteral("1")));
            QCOMPARE(resources->cmbList->currentCode(), QStringLiteral("1"));
        } else {
            resources->cmbElementType->select("1050");
            resources->cmbElementKey->select("502");
            enter(resources->edNormBy, "2");
            enter(resources->edPrice, "30");
        }
        const QStringList before = stored();
        QDoubleEdit *edit = field(resources, figure);
        enter(edit, "-12.5");
        const QString typed = edit->text();
        {
            DialogAnswerer answerer;
            panel->operateSaving();
            QCOMPARE(answerer.texts.size(), 1);
            const QString text = answerer.texts.first();
            QVERIFY2(text.startsWith(QStringLiteral("В поле «%1» должно быть число от 0").arg(caption)), qPrintable(text));
        }
        QCOMPARE(stored(), before);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(edit->window()->focusWidget(), static_cast<QWidget *>(edit));
        QCOMPARE(panel->cmbList->currentCode(), QStringLiteral("9"));

        // Corrected, the same Ok stores the row.
        enter(edit, "40");
        DialogAnswerer answerer;
        panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
        const QString column = figure == QLatin1String("consumption") ? QStringLiteral("norm_by")
                               : figure == QLatin1String("price")     ? QStringLiteral("price")
                                                                      : QStringLiteral("sum_plan");
        QCOMPARE(number(QStringLiteral("SELECT %1 FROM ZV_Work_Plans_Job_Lines WHERE element_key = %2")
                            .arg(column, storedRow ? QStringLiteral("501") : QStringLiteral("502")),
                        4),
                 QStringLiteral("40.0000"));
    }

    // A stored row whose price was never given keeps it empty when its consumption changes.
    void emptyPriceStaysEmpty()
    {
        QVERIFY(exec(QStringLiteral("UPDATE ZV_Work_Plans_Job_Lines SET price = NULL WHERE Work_Plans_job_line_key = 1")));
        JobsWindow jobs("1", "const", "1");
        PanelWorkPlanLines *panel = jobs.panel;
        jobs.chooseRow("9");
        PanelZvWorkPlanJobLines *resources = panel->pnlJobLines;
        resources->cmbList->select(modelColumn(resources->tblReference->model(), 1).indexOf(QStringLiteral("1")));
        QCOMPARE(resources->edPrice->text(), QString());
        enter(resources->edSumPlan, "30");
        DialogAnswerer answerer;
        panel->operateSaving();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM ZV_Work_Plans_Job_Lines WHERE price IS NULL")),
                 QStringLiteral("1"));
        QCOMPARE(number(QStringLiteral("SELECT sum_plan FROM ZV_Work_Plans_Job_Lines"), 4), QStringLiteral("30.0000"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestPlanResourceSigns)
#include "tst_db_planresourcesigns.moc"
