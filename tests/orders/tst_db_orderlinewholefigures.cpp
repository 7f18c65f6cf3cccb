// A stored job whose figures carry more decimals than the window's fields show of their own
// (an hour price of four places, a time and a material's quantity of more): each is shown
// whole, written back as stored, and what is computed from it uses it whole; passing through
// every figure field of the job, or typing its figure back, changes nothing stored. Each row
// of a job keeps its own payment source until the user picks one.
#include "orderlinesharness.h"

using namespace OrderLinesTest;

namespace {

// Job 3 of order 1 as another writer stored it: an hour price of four places with the
// insurance and other costs of the unrounded price, a time and a quantity of more places
// than the fields show, a sum of the job of four places; a line of material under the fact
// row.
const char *const wholeJobSql =
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 1, 1, 3, 1, 3, 3, 96.5624, 125.7242, 111.0467, 999.9999, 8.642, 1008.6419, 1, 3.1234567);\n"
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 2, 1, 3, 1, 3, 3, 96.5624, 125.7242, 111.0467, 999.9999, 8.642, 1008.6419, 2, 3);\n"
    "INSERT INTO ZV_Order_Job_Lines (order_job_line_key, line_key, element_key, norm, norm_by_plan, norm_by_fact, measure_key, sum_plan, sum_fact, price_plan, price_fact, substantiation) VALUES (1, 2, 1, NULL, 0.123456789, 0.123456789, 5003, 8.642, 8.642, 70, 70, NULL);\n"
    "UPDATE ZV_Orders SET sum_plan = 1008.6419, sum_fact = 1008.6419 WHERE order_key = 1;\n";

const QStringList wholeJobRows = {
    QStringLiteral("0|1|3|1|3|3|96.5624|125.7242|111.0467|999.9999|8.642|1008.6419|1|3.1234567"),
    QStringLiteral("1|2|3|1|3|3|96.5624|125.7242|111.0467|999.9999|8.642|1008.6419|2|3")};

QStringList storedJobLines()
{
    return rows(QStringLiteral("SELECT order_job_line_key, line_key, element_key, norm_by_plan, norm_by_fact, "
                               "sum_plan, sum_fact, price_plan, price_fact FROM ZV_Order_Job_Lines ORDER BY 1"));
}

} // namespace

class TestOrderLineWholeFigures : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
        TESTDB_EXEC(wholeJobSql);
    }

    // The stored figures are shown whole.
    void storedFiguresShownWhole()
    {
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        QCOMPARE(panel.shown("edPriceFact"), QStringLiteral("96.5624"));
        QCOMPARE(panel.shown("edInsuranceFact"), QStringLiteral("125.7242"));
        QCOMPARE(panel.shown("edOtherFact"), QStringLiteral("111.0467"));
        QCOMPARE(panel.shown("edTimePlan"), QStringLiteral("3.1234567"));
        QCOMPARE(panel.shown("edSumFullFact"), QStringLiteral("1008.6419"));
        QVERIFY(panel.openJobLine("1"));
        QCOMPARE(panel.shown("edConsumptionFact"), QStringLiteral("0.123456789"));
    }

    // A figure changed beside stored ones: those the user left are written as stored, and
    // the sums are computed from them whole.
    void figuresLeftAreWrittenAsStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("factRow");
        QTest::addColumn<QString>("sums");
        // (96.5624 + 125.7242 + 111.0467) × 3.5 = 1166.66655; with the materials 1175.3086.
        QTest::newRow("fact time") << "edTimeFact" << "3.5"
                                   << "1|2|3|1|3|3|96.5624|125.7242|111.0467|1166.6666|8.642|1175.31|2|3.5"
                                   << "1008.6419|1175.31";
        // The time follows the labour: 3 × 1.5.
        QTest::newRow("fact volume") << "edVolumeFact" << "1.5"
                                     << "1|2|3|1.5|3|4.5|96.5624|125.7242|111.0467|1499.9999|8.642|1508.64|2|4.5"
                                     << "1008.6419|1508.64";
    }

    void figuresLeftAreWrittenAsStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, factRow);
        QFETCH(QString, sums);
        LinesPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openJob("3"));
        panel.typeNumber(field, text);
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines(), (QStringList{wholeJobRows.at(0), factRow}));
        QCOMPARE(orderSums(), sums);
    }

    // Every figure field of the job and of its material line, passed through with Tab or
    // given back the figure it shows, then Ok: nothing stored changes, nothing is asked.
    void figureFieldsLeftAsShown_data()
    {
        QTest::addColumn<bool>("typedBack");
        QTest::newRow("passed through") << false;
        QTest::newRow("typed back") << true;
    }

    void figureFieldsLeftAsShown()
    {
        QFETCH(bool, typedBack);
        const QStringList linesBefore = storedJobLines();
        LinesPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openJob("3"));
        QVERIFY(panel.openJobLine("1"));
        QStringList fields;
        for (const QString &figure : {"Volume", "Time", "Price", "SumByVolume", "CostMaterials"})
            fields << "ed" + figure + "Plan" << "ed" + figure + "Fact";
        fields << "edConsumptionPlan" << "edConsumptionFact" << "edElementPricePlan" << "edElementPriceFact"
               << "edSumPlan" << "edSumFact";
        for (const QString &field : fields) {
            QLineEdit *edit = panel.lineEditOf(field);
            QVERIFY2(edit && edit->isEnabled(), qPrintable(field));
            const QString shown = panel.shown(field);
            if (typedBack) {
                panel.typeNumber(field, shown);
            } else {
                QApplication::setActiveWindow(panel.window);
                edit->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(edit, Qt::Key_Tab);
                QApplication::processEvents();
            }
            QCOMPARE(answerer.texts, QStringList());
            QVERIFY2(panel.shown(field) == shown, qPrintable(field));
        }
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(orderLines(), wholeJobRows);
        QCOMPARE(orderSums(), QStringLiteral("1008.6419|1008.6419"));
        QCOMPARE(storedJobLines(), linesBefore);
    }

    // Rows of different sources show none; each row keeps its own until the user picks one,
    // which both rows then take.
    void eachRowKeepsItsSource_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sources");
        QTest::newRow("fact volume") << "edVolumeFact" << "1.5" << "1|2";
        QTest::newRow("plan volume") << "edVolumePlan" << "1.5" << "1|2";
        QTest::newRow("source picked") << "cmbSource" << "#1" << "1|1";
    }

    void eachRowKeepsItsSource()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, sources);
        LinesPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openJob("3"));
        QCOMPARE(panel.lines->cmbSource->cmbComboBox->currentCode(), QString());
        if (text.startsWith(QLatin1Char('#')))
            QVERIFY(panel.pickCode(field, text.mid(1)));
        else
            panel.typeNumber(field, text);
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(rows("SELECT source_key FROM ZV_Order_Lines ORDER BY plan").join(QLatin1Char('|')), sources);
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineWholeFigures)
#include "tst_db_orderlinewholefigures.moc"
