// A stored job of an order changes only where the user changes it: each input changed on
// its own, saved and read back, leaves every figure whose inputs did not change as stored,
// the other row included; a figure the row does not store stays empty until one of its
// inputs changes; a volume or hour price not above zero, or an hour or money figure below
// zero, of the job or of a material line, is refused and nothing written.
#include "orderlinesharness.h"

#include "columnfigures.h"

using namespace OrderLinesTest;

namespace {

// Job 3 (labour norm 3, no coefficient of its own) of order 1 with figures no coefficient
// proposes any more: a plan insurance, a fact other cost and a fact time typed by hand.
const char *const typedJobSql =
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 1, 1, 3, 2, 3, 6, 100, 130.25, 115, 2209.6, NULL, 2209.6, 1, 6.4);\n"
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 2, 1, 3, 3, 3, 9, 100, 130.2, 115.5, 3457, NULL, 3457, 1, 10);\n"
    "UPDATE ZV_Orders SET sum_plan = 2209.6, sum_fact = 3457 WHERE order_key = 1;\n";

// The rows as orderLines() reads them back.
const QStringList typedJobRows = {QStringLiteral("0|1|3|2|3|6|100|130.25|115|2209.6||2209.6|1|6.4"),
                                  QStringLiteral("1|2|3|3|3|9|100|130.2|115.5|3457||3457|1|10")};

// A second coefficient of each share, so that each can be picked.
const char *const secondKoeffsSql =
    "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (11, 'Страховые 2', 1.2, '2023-01-01', NULL, 'страх');\n"
    "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (12, 'Страховые вып 2', 1.3, '2023-01-01', NULL, 'страх вып');\n"
    "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (13, 'Прочие 2', 1.1, '2023-01-01', NULL, 'проч');\n"
    "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (14, 'Прочие вып 2', 1.1, '2023-01-01', NULL, 'проч вып');\n";

// One user action: a number typed into a field and left, a combo item picked by its code
// ("#code"), or "Ok" (field "Ok").
struct Step
{
    QString field;
    QString text;
};

// The stored rows expected: typedJobRows with "row:column=value" changes (row 0 plan, 1 fact).
using Changes = QStringList;

const QStringList lineColumns = {"plan",  "line_key",      "job_key",        "volume",   "norm",       "norm_by", "price",
                                 "insurance", "other", "sum_by_volume", "cost_materials", "sum_full", "source_key", "temp_by"};

QStringList changed(const Changes &changes)
{
    QList<QStringList> cells;
    for (const QString &row : typedJobRows)
        cells << row.split(QLatin1Char('|'));
    for (const QString &change : changes) {
        const int row = change.section(QLatin1Char(':'), 0, 0).toInt();
        const QString column = change.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
        const int at = lineColumns.indexOf(column);
        Q_ASSERT(at >= 0);
        cells[row][at] = change.section(QLatin1Char('='), 1);
    }
    return {cells.at(0).join(QLatin1Char('|')), cells.at(1).join(QLatin1Char('|'))};
}

QString sumsOf(const QStringList &rows)
{
    return rows.at(0).section(QLatin1Char('|'), 11, 11) + QLatin1Char('|') + rows.at(1).section(QLatin1Char('|'), 11, 11);
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestOrderLineStoredFigures : public QObject
{
    Q_OBJECT

    void apply(LinesPanel &panel, const QList<Step> &steps)
    {
        for (const Step &step : steps) {
            if (step.field == QLatin1String("Ok"))
                panel.save();
            else if (step.text.startsWith(QLatin1Char('#')))
                QVERIFY2(panel.pickCode(step.field, step.text.mid(1)), qPrintable(step.field));
            else
                panel.typeNumber(step.field, step.text);
        }
    }

    // Opens the stored job, takes the steps, presses Ok and reads both rows and the order's
    // sums back; no message is shown.
    void saveAndCompare(const QList<Step> &steps, const Changes &changes)
    {
        LinesPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openJob("3"));
        apply(panel, steps);
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        const QStringList expected = changed(changes);
        QCOMPARE(orderLines(), expected);
        QCOMPARE(orderSums(), sumsOf(expected));
    }

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(typedJobSql);
    }

    // Each input of the job changed on its own: the figures that follow it change, in its
    // own row only; every other figure stays as stored.
    void oneInputChanged_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<Changes>("changes");

        QTest::newRow("plan volume") << QString() << QList<Step>{{"edVolumePlan", "4"}}
                                     << Changes{"0:volume=4", "0:norm_by=12", "0:temp_by=12", "0:sum_by_volume=4143",
                                                "0:sum_full=4143"};
        QTest::newRow("fact volume") << QString() << QList<Step>{{"edVolumeFact", "4"}}
                                     << Changes{"1:volume=4", "1:norm_by=12", "1:temp_by=12", "1:sum_by_volume=4148.4",
                                                "1:sum_full=4148.4"};
        QTest::newRow("plan time") << QString() << QList<Step>{{"edTimePlan", "8"}}
                                   << Changes{"0:temp_by=8", "0:sum_by_volume=2762", "0:sum_full=2762"};
        QTest::newRow("fact time") << QString() << QList<Step>{{"edTimeFact", "30"}}
                                   << Changes{"1:temp_by=30", "1:sum_by_volume=10371", "1:sum_full=10371"};
        QTest::newRow("plan hour price")
            << QString() << QList<Step>{{"edPricePlan", "200"}}
            << Changes{"0:price=200", "0:insurance=260.4", "0:other=230", "0:sum_by_volume=4418.56",
                       "0:sum_full=4418.56"};
        QTest::newRow("fact hour price")
            << QString() << QList<Step>{{"edPriceFact", "50"}}
            << Changes{"1:price=50", "1:insurance=65.1", "1:other=57.5", "1:sum_by_volume=1726", "1:sum_full=1726"};
        QTest::newRow("plan norm coefficient")
            << QString() << QList<Step>{{"cmbKoefNormPlan", "#8"}}
            << Changes{"0:norm=3.15", "0:norm_by=6.3", "0:temp_by=6.3", "0:sum_by_volume=2175.075",
                       "0:sum_full=2175.08"};
        QTest::newRow("fact norm coefficient")
            << QString() << QList<Step>{{"cmbKoefNormFact", "#1"}}
            << Changes{"1:norm=3.6", "1:norm_by=10.8", "1:temp_by=10.8", "1:sum_by_volume=3733.56",
                       "1:sum_full=3733.56"};
        QTest::newRow("plan insurance coefficient")
            << secondKoeffsSql << QList<Step>{{"cmbKoefInsurancePlan", "#11"}}
            << Changes{"0:insurance=120", "0:sum_by_volume=2144", "0:sum_full=2144"};
        QTest::newRow("fact insurance coefficient")
            << secondKoeffsSql << QList<Step>{{"cmbKoefInsuranceFact", "#12"}}
            << Changes{"1:insurance=130", "1:sum_by_volume=3455", "1:sum_full=3455"};
        QTest::newRow("plan other coefficient")
            << secondKoeffsSql << QList<Step>{{"cmbKoefOtherPlan", "#13"}}
            << Changes{"0:other=110", "0:sum_by_volume=2177.6", "0:sum_full=2177.6"};
        QTest::newRow("fact other coefficient")
            << secondKoeffsSql << QList<Step>{{"cmbKoefOtherFact", "#14"}}
            << Changes{"1:other=110", "1:sum_by_volume=3402", "1:sum_full=3402"};
        QTest::newRow("plan sum for the volume typed")
            << QString() << QList<Step>{{"edSumByVolumePlan", "2300"}}
            << Changes{"0:sum_by_volume=2300", "0:sum_full=2300"};
        QTest::newRow("fact materials typed") << QString() << QList<Step>{{"edCostMaterialsFact", "43"}}
                                              << Changes{"1:cost_materials=43", "1:sum_full=3500"};
        QTest::newRow("payment source") << QString() << QList<Step>{{"cmbSource", "#2"}}
                                        << Changes{"0:source_key=2", "1:source_key=2"};
        // A fact time saved, then the plan's norm coefficient picked and saved: the fact row
        // keeps its time and sums.
        QTest::newRow("fact time saved, then the plan's norm coefficient")
            << QString() << QList<Step>{{"edTimeFact", "30"}, {"Ok", ""}, {"cmbKoefNormPlan", "#8"}}
            << Changes{"1:temp_by=30",        "1:sum_by_volume=10371",     "1:sum_full=10371",
                       "0:norm=3.15",         "0:norm_by=6.3",             "0:temp_by=6.3",
                       "0:sum_by_volume=2175.075", "0:sum_full=2175.08"};
    }

    void oneInputChanged()
    {
        QFETCH(QString, setup);
        QFETCH(QList<Step>, steps);
        QFETCH(Changes, changes);
        if (!setup.isEmpty())
            TESTDB_EXEC(setup);
        saveAndCompare(steps, changes);
    }

    // A norm, insurance or other cost the row does not store is shown empty; Ok keeps it
    // empty while its inputs stay, and computes it as for a new job once one changes.
    void figureNotStored_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<Changes>("changes");

        const QString noFactNorm = QStringLiteral("UPDATE ZV_Order_Lines SET norm = NULL WHERE line_key = 2;\n");
        const QString noFactInsurance = QStringLiteral("UPDATE ZV_Order_Lines SET insurance = NULL WHERE line_key = 2;\n");
        const QString noPlanOther = QStringLiteral("UPDATE ZV_Order_Lines SET other = NULL WHERE line_key = 1;\n");
        QTest::newRow("norm, another input changed")
            << noFactNorm << "edNormFact" << QList<Step>{{"cmbSource", "#2"}}
            << Changes{"1:norm=", "0:source_key=2", "1:source_key=2"};
        QTest::newRow("norm, its coefficient picked")
            << noFactNorm << "edNormFact" << QList<Step>{{"cmbKoefNormFact", "#1"}}
            << Changes{"1:norm=3.6", "1:norm_by=10.8", "1:temp_by=10.8", "1:sum_by_volume=3733.56",
                       "1:sum_full=3733.56"};
        QTest::newRow("insurance, the volume changed")
            << noFactInsurance << "edInsuranceFact" << QList<Step>{{"edVolumeFact", "4"}}
            << Changes{"1:insurance=",          "1:volume=4",        "1:norm_by=12", "1:temp_by=12",
                       "1:sum_by_volume=2586", "1:sum_full=2586"};
        QTest::newRow("insurance, the hour price typed")
            << noFactInsurance << "edInsuranceFact" << QList<Step>{{"edPriceFact", "50"}}
            << Changes{"1:price=50", "1:insurance=65.1", "1:other=57.5", "1:sum_by_volume=1726", "1:sum_full=1726"};
        QTest::newRow("other, another input changed")
            << noPlanOther << "edOtherPlan" << QList<Step>{{"edTimePlan", "8"}}
            << Changes{"0:other=", "0:temp_by=8", "0:sum_by_volume=1842", "0:sum_full=1842"};
    }

    void figureNotStored()
    {
        QFETCH(QString, setup);
        QFETCH(QString, field);
        QFETCH(QList<Step>, steps);
        QFETCH(Changes, changes);
        TESTDB_EXEC(setup);
        {
            LinesPanel panel;
            QVERIFY(panel.openJob("3"));
            QCOMPARE(panel.shown(field), QString());
        }
        saveAndCompare(steps, changes);
    }

    // A volume or an hour price at or below zero, a time or a sum below zero, is refused on
    // Ok naming the field and its range: nothing is written, the text stays for a
    // correction.
    void figureNotAboveZero_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString volume = QStringLiteral("должно быть число от 0,0001 до 999 999,9999.");
        const QString price = QStringLiteral("должно быть число от 0,01 до 9 999 999 999 999,99.");
        QTest::newRow("fact volume below zero") << true << "edVolumeFact" << "-2"
                                                << "В поле «Объем (факт)» " + volume;
        QTest::newRow("plan volume zero") << true << "edVolumePlan" << "0" << "В поле «Объем (план)» " + volume;
        QTest::newRow("fact hour price below zero")
            << true << "edPriceFact" << "-100" << "В поле «Стоимость единицы (факт)» " + price;
        QTest::newRow("plan hour price zero") << true << "edPricePlan" << "0"
                                              << "В поле «Стоимость единицы (план)» " + price;
        QTest::newRow("new job, fact volume below zero")
            << false << "edVolumeFact" << "-0.5" << "В поле «Объем (факт)» " + volume;
        // Hours and money from zero on, as the plans' jobs take them (the largest sum as the
        // database keeps it).
        const QString time = QStringLiteral("должно быть число от 0,000000 до 999 999,999999.");
        const QString money = QStringLiteral("должно быть число от 0,0000 до %1.")
                                  .arg(ColumnFigures::largest(ColumnFigures::numeric(17, 4)));
        QTest::newRow("fact time below zero") << true << "edTimeFact" << "-5" << "В поле «Время (факт)» " + time;
        QTest::newRow("new job, plan time below zero")
            << false << "edTimePlan" << "-0.5" << "В поле «Время (план)» " + time;
        QTest::newRow("fact sum for the volume below zero")
            << true << "edSumByVolumeFact" << "-100" << "В поле «Сумма на объем (факт)» " + money;
        QTest::newRow("plan materials below zero")
            << true << "edCostMaterialsPlan" << "-100000" << "В поле «Затраты на материалы (план)» " + money;
    }

    void figureNotAboveZero()
    {
        QFETCH(bool, stored);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        if (!stored)
            TESTDB_EXEC("DELETE FROM ZV_Order_Lines;\n");
        const QStringList before = orderLines();
        const QString sumsBefore = orderSums();
        LinesPanel panel;
        if (stored) {
            QVERIFY(panel.openJob("3"));
        } else {
            panel.chooseJob("2");
            panel.typeNumber("edVolumePlan", "2");
            panel.typeNumber("edPricePlan", "100");
        }
        panel.typeNumber(field, text);
        const QString shown = panel.shown(field);
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(orderLines(), before);
        QCOMPARE(orderSums(), sumsBefore);
        QCOMPARE(panel.shown(field), shown);
        QCOMPARE(panel.window->focusWidget(), static_cast<QWidget *>(panel.lineEditOf(field)));
    }

    // A quantity, a price or a sum of a material line below zero is refused the same way:
    // neither the line nor the job's rows are written, the text stays, its field has the
    // focus. "line" is a stored line opened (its sums as stored), or a new one typed after
    // a plan quantity of 2.
    void materialFigureBelowZero_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString quantity = QStringLiteral("должно быть число от 0,0000000 до %1.")
                                     .arg(ColumnFigures::largest(ColumnFigures::numeric(15, 7)));
        const QString money = QStringLiteral("должно быть число от 0,0000 до %1.")
                                  .arg(ColumnFigures::largest(ColumnFigures::numeric(17, 4)));
        QTest::newRow("stored line, plan consumption")
            << true << "edConsumptionPlan" << "-2" << "В поле «Расход на объем по плану» " + quantity;
        QTest::newRow("stored line, fact price")
            << true << "edElementPriceFact" << "-70.5" << "В поле «Цена по факту» " + money;
        QTest::newRow("stored line, plan sum")
            << true << "edSumPlan" << "-140" << "В поле «Сумма по плану» " + money;
        QTest::newRow("new line, fact consumption")
            << false << "edConsumptionFact" << "-0.0000001" << "В поле «Расход на объем по факту» " + quantity;
        QTest::newRow("new line, plan price")
            << false << "edElementPricePlan" << "-0.01" << "В поле «Цена по плану» " + money;
        QTest::newRow("new line, fact sum") << false << "edSumFact" << "-1" << "В поле «Сумма по факту» " + money;
    }

    void materialFigureBelowZero()
    {
        QFETCH(bool, stored);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TESTDB_EXEC("INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, "
                    "norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES "
                    "(1, 2, 1, NULL, 2, 3, 5003, 140, 210, 70, 70, NULL);\n");
        const QString materials = QStringLiteral(
            "SELECT order_job_line_key, line_key, element_key, norm_by_plan, norm_by_fact, sum_plan, sum_fact, "
            "price_plan, price_fact FROM ZV_Order_Job_Lines ORDER BY 1");
        const QStringList materialsBefore = rows(materials);
        const QStringList before = orderLines();
        const QString sumsBefore = orderSums();
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        if (stored) {
            QVERIFY(panel.openJobLine("1"));
        } else {
            QVERIFY(panel.pick("cmbElementType", "Материал"));
            QVERIFY(panel.pickCode("cmbElementKey", "2"));
            panel.typeNumber("edConsumptionPlan", "2");
        }
        panel.typeNumber(field, text);
        const QString shown = panel.shown(field);
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList{message});
        QCOMPARE(rows(materials), materialsBefore);
        QCOMPARE(orderLines(), before);
        QCOMPARE(orderSums(), sumsBefore);
        QCOMPARE(panel.shown(field), shown);
        QCOMPARE(panel.window->focusWidget(), static_cast<QWidget *>(panel.lineEditOf(field)));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineStoredFigures)
#include "tst_db_orderlinestoredfigures.moc"
