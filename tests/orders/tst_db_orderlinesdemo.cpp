// The demo jobs of the demo orders agree with the panel's arithmetic: opened, recalculated
// from their volumes and prices and saved again, they stay as they are, their materials'
// sums and recommended values are what the job lines compute, and the orders' sums are
// those of their jobs.
#include "orderlinesharness.h"

using namespace OrderLinesTest;

class TestOrderLinesDemo : public QObject
{
    Q_OBJECT

private slots:
    void init() { TESTDB_OPEN_DEMO(); }

    void orderSumsAreTheJobs()
    {
        for (const QString &order : {QStringLiteral("5"), QStringLiteral("7")}) {
            const QString jobs = value(QStringLiteral("SELECT sum(case when plan = 0 then sum_full else 0 end), "
                                                      "sum(case when plan = 1 then sum_full else 0 end) FROM "
                                                      "ZV_Order_Lines WHERE order_key = %1")
                                           .arg(order));
            QCOMPARE(orderSums(order), jobs);
        }
    }

    // Order 5: the job "Смена обделок…" (materials cost 2626.373) opened from the list, then
    // "Разборка асбестоцементных кровель", which the order does not hold, chosen in the
    // picker, and Ok. The new job's rows carry no materials cost; each row's sum is its sum
    // for the volume, and the order's sums rise by exactly those.
    void newJobAfterOneWithMaterials()
    {
        const QStringList rowsBefore = orderLines("5");
        const QStringList sumsBefore = orderSums("5").split('|');
        LinesPanel panel(QStringLiteral("5"), QStringLiteral("04.12.2026"));
        QVERIFY(panel.openJob("9"));
        QVERIFY(panel.pickJob({QStringLiteral("Ремонтно-строительные работы"), QStringLiteral("Крыши, кровли"),
                               QStringLiteral("Разборка покрытий кровель"),
                               QStringLiteral("Разборка асбестоцементных кровель")}));
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines("5").mid(0, rowsBefore.size()), rowsBefore);
        const QStringList added = rows("SELECT plan, volume, cost_materials, sum_by_volume, sum_full FROM "
                                       "ZV_Order_Lines WHERE order_key = 5 AND job_key = 101 ORDER BY plan");
        QCOMPARE(added.size(), 2);
        QStringList sums;
        for (int plan = 0; plan < 2; ++plan) {
            const QStringList cells = added.at(plan).split('|');
            QCOMPARE(cells.at(1), QStringLiteral("0.3"));
            QCOMPARE(cells.at(2), QString());
            QCOMPARE(cells.at(4), formatDecimals(roundNumber(cells.at(3), 2), 0, 30, false));
            sums << formatDecimals(addNumbers(sumsBefore.at(plan), cells.at(4)), 0, 30, false);
        }
        QCOMPARE(orderSums("5"), sums.join('|'));
    }

    void demoJob_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("job");
        QTest::newRow("roof covering taken off") << "5" << "04.12.2026" << "7";
        QTest::newRow("steel flashings changed") << "5" << "04.12.2026" << "9";
        QTest::newRow("walls painted") << "7" << "08.12.2026" << "10";
    }

    void demoJob()
    {
        QFETCH(QString, order);
        QFETCH(QString, date);
        QFETCH(QString, job);
        const QStringList rowsBefore = orderLines(order);
        const QString materialsSql = QStringLiteral(
            "SELECT order_job_line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, "
            "sum_fact, price_plan, price_fact, substantiation FROM ZV_Order_Job_Lines ORDER BY 1");
        const QStringList materialsBefore = rows(materialsSql);
        LinesPanel panel(order, date);
        QVERIFY(panel.openJob(job));
        QVERIFY(panel.jobLineRows().size() > 0);

        // Volumes and prices typed again give the stored values.
        const QStringList computed = {"edNormPlan",        "edNormByPlan",      "edTimePlan",     "edInsurancePlan",
                                      "edOtherPlan",       "edSumByVolumePlan", "edSumFullPlan",  "edNormFact",
                                      "edNormByFact",      "edTimeFact",        "edInsuranceFact", "edOtherFact",
                                      "edSumByVolumeFact", "edSumFullFact",     "edCostMaterialsPlan",
                                      "edCostMaterialsFact"};
        // The values, whatever number of decimals each field shows.
        const auto values = [&panel, &computed]() {
            QStringList result;
            for (const QString &field : computed)
                result << field + "=" + formatDecimals(panel.shown(field), 0, 30, false);
            return result;
        };
        const QStringList stored = values();
        for (const QString &field : {QStringLiteral("edVolumePlan"), QStringLiteral("edPricePlan"),
                                     QStringLiteral("edVolumeFact"), QStringLiteral("edPriceFact")})
            panel.typeNumber(field, panel.shown(field));

        // Each material or machine opened recomputes its sums and hints from the job's norm,
        // the volumes and the prices of the order date.
        const QAbstractItemModel *lineModel = panel.jobLines->tblReference->model();
        QStringList keys;
        for (int row = 0; row < lineModel->rowCount(); ++row)
            keys << lineModel->index(row, PanelZvOrderJobLines::KeyColumn).data().toString();
        for (const QString &key : keys) {
            QVERIFY(panel.openJobLine(key));
            const QString line = value(QStringLiteral("SELECT norm_by_plan, norm_by_fact, sum_plan, sum_fact, "
                                                      "price_plan, element_key FROM ZV_Order_Job_Lines WHERE "
                                                      "order_job_line_key = %1")
                                           .arg(key));
            const QStringList cells = line.split('|');
            QCOMPARE(formatDecimals(panel.shown("edSumPlan"), 0, 4, false), cells.at(2));
            QCOMPARE(formatDecimals(panel.shown("edSumFact"), 0, 4, false), cells.at(3));
            QCOMPARE(formatDecimals(panel.jobLines->lblConsumptionPlanHint->text().replace(',', '.'), 0, 7, false),
                     cells.at(0));
            QCOMPARE(formatDecimals(panel.jobLines->lblConsumptionFactHint->text().replace(',', '.'), 0, 7, false),
                     cells.at(1));
            const bool priced = !value("SELECT price FROM zv_element_prices WHERE element_key = " + cells.at(5)).isEmpty();
            if (priced)
                QCOMPARE(formatDecimals(panel.jobLines->lblPricePlanHint->text().replace(',', '.'), 0, 4, false),
                         cells.at(4));
            panel.press(Qt::Key_Escape);
        }
        QCOMPARE(values(), stored);

        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines(order), rowsBefore);
        QCOMPARE(rows(materialsSql), materialsBefore);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLinesDemo)
#include "tst_db_orderlinesdemo.moc"
