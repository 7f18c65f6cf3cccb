// The recalculation of a job's plan and fact rows in tab "Состав" as the user types into
// the fields and picks coefficients, and the coefficient lists offered at the order date.
#include "orderlinesharness.h"

#include "desktopwidth.h"
#include "dlgcontextsearch.h"
#include "panelcontextsearch.h"

using namespace OrderLinesTest;

namespace {

// One user action: a number typed into a field and left, or a coefficient picked by its
// code ("#code").
struct Step
{
    // Name of the input as LinesPanel looks it up, such as "edVolumePlan" or "cmbKoefNormPlan".
    // The ending Plan or Fact tells which of the job's two rows it belongs to.
    QString field;
    // The leading "#" alone decides how the step is carried out, so a typed number must not begin
    // with it.
    QString text;
};

using Expected = QList<QPair<QString, QString>>;

// Second coefficients of every kind: no kind's list has a single item any more, so none
// is chosen on its own and each can be picked.
const char *const secondKoeffsSql =
    "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (11, 'Страховые 2', 1.2, '2023-01-01', NULL, 'страх');\n"
    "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (12, 'Страховые вып 2', 1.3, '2023-01-01', NULL, 'страх вып');\n"
    "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (13, 'Прочие 2', 1.1, '2023-01-01', NULL, 'проч');\n"
    "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, end_date, koef_name_short) VALUES (14, 'Прочие вып 2', 1.1, '2023-01-01', NULL, 'проч вып');\n";

// Sorts as text, not by number, so "10" comes between "1" and "2". Expected lists compared with
// the result must be written in that order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// QTest keeps the columns of a data row as QVariant, which needs both types declared as metatypes.
// Expected has to be an alias here: the comma inside QPair<QString, QString> would split the
// macro's argument in two.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Expected)

class TestOrderLineRecalc : public QObject
{
    Q_OBJECT

    void apply(LinesPanel &panel, const QList<Step> &steps)
    {
        // The order of the steps is part of the test: a volume typed after a time gives the time
        // anew, while a time typed after the volume stands.
        for (const Step &step : steps) {
            // "#11" picks the entry with code "11". A code the combo cannot pick fails the test
            // under the field's name and ends apply(), but QVERIFY2 returns from this helper only,
            // so the calling test still runs on to its comparisons.
            if (step.text.startsWith(QLatin1Char('#')))
                QVERIFY2(panel.pickCode(step.field, step.text.mid(1)), qPrintable(step.field));
            else
                panel.typeNumber(step.field, step.text);
        }
    }

private slots:
    // Qt Test calls init() before each test function and again before each data row. The rows rely
    // on this: one deletes coefficient 4 and others change coefficient 5 or add coefficients, and
    // the next row expects the fixture's values.
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
    }

    // The value is the text before the blank and the first parenthesis, with a decimal comma
    // turned into a point. Only the first parenthesis counts, so "2 (a (b))" gives "2"; text
    // without a name is returned whole and empty text stays empty.
    void koefValue_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("value");
        QTest::newRow("value and short name") << "1.15 (проч)" << "1.15";
        QTest::newRow("as the combo shows it") << "1,302 (страх вып)" << "1.302";
        QTest::newRow("short name with a blank") << "1.302 (страх вып)" << "1.302";
        QTest::newRow("parentheses in the name") << "2 (a (b))" << "2";
        QTest::newRow("no name") << "1.15" << "1.15";
        QTest::newRow("empty") << "" << "";
    }

    void koefValue()
    {
        // The panel is built only to reach getKoefValue(); no job is chosen, so the result depends
        // on the text passed in and not on a combo's state.
        QFETCH(QString, item);
        QFETCH(QString, value);
        LinesPanel panel;
        QCOMPARE(panel.lines->getKoefValue(item), value);
    }

    // Each row: a job chosen, numbers typed and coefficients picked, the fields' texts.
    void recalculation_data()
    {
        // SQL run before the panel is built; an empty string leaves the fixture as it is.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("job");
        // Steps run after the job is chosen, so a row with no steps checks what choosing the job
        // fills in by itself.
        QTest::addColumn<QList<Step>>("steps");
        // Only the fields listed are compared. A field that must stay untouched or empty has to be
        // named with its text, as the rows below do for the opposite side.
        QTest::addColumn<Expected>("expected");

        // Job 2 has the labour norm 2.5 and its coefficient is 1.2: 2.5 × 1.2 = 3, shown as "3"
        // without trailing zeros. Both rows get it at once, before a volume is typed.
        QTest::newRow("norm under the coefficient has the product's decimals")
            << QString() << "2" << QList<Step>{}
            << Expected{{"edNormPlan", "3"}, {"edNormFact", "3"}, {"cmbKoefNormPlan", "1,2 (норма)"}};
        // Job 3 has no coefficient chosen, so its norm 3 goes into both rows as it stands. Most of
        // the rows below use this job to keep the norm out of the arithmetic.
        QTest::newRow("norm without a coefficient is the labour norm unchanged")
            << QString() << "3" << QList<Step>{} << Expected{{"edNormPlan", "3"}, {"edNormFact", "3"}};
        // Labour is 2 × 3 = 6 and the time follows it. Insurance is 100 × 1.302 = 130.20 and other
        // costs 100 × 1.15 = 115.00, so the sum is (100 + 130.20 + 115) × 6 = 2071.20. The fact
        // row, given no volume, shows a time of 0.00 but an empty full sum.
        QTest::newRow("plan volume and price")
            << QString() << "2" << QList<Step>{{"edVolumePlan", "2"}, {"edPricePlan", "100"}}
            << Expected{{"edNormByPlan", "6.00"},         {"edTimePlan", "6.00"},
                        {"edInsurancePlan", "130.20"},  {"edOtherPlan", "115.00"},
                        {"edSumByVolumePlan", "2071.20"}, {"edSumFullPlan", "2071.20"},
                        {"edTimeFact", "0.00"},    {"edSumFullFact", ""}};
        // Coefficient 5 serves other costs of the fact row only. Raised to 1.25 it gives 125.00
        // here, where the plan row's coefficient 4 would give 115.00, so a mix-up of the two sides
        // shows: (100 + 130.20 + 125) × 9 = 3196.80.
        QTest::newRow("fact volume and price with the fact coefficients")
            << "UPDATE ZV_Koeff SET koef_value = 1.25 WHERE koef_key = 5;\n" << "2"
            << QList<Step>{{"edVolumeFact", "3"}, {"edPriceFact", "100"}}
            << Expected{{"edNormByFact", "9.00"},         {"edTimeFact", "9.00"},
                        {"edInsuranceFact", "130.20"},  {"edOtherFact", "125.00"},
                        {"edSumByVolumeFact", "3196.80"}, {"edSumFullFact", "3196.80"},
                        {"edTimePlan", "0.00"}, {"edSumFullPlan", ""}};
        // The result must not depend on which input comes first. With the price already there, the
        // volume gives 1.5 × 3 = 4.50 hours and (10 + 13.02 + 11.50) × 4.50 = 155.34.
        QTest::newRow("price before the volume")
            << QString() << "3" << QList<Step>{{"edPricePlan", "10"}, {"edVolumePlan", "1.5"}}
            << Expected{{"edNormByPlan", "4.50"}, {"edTimePlan", "4.50"}, {"edSumByVolumePlan", "155.34"},
                        {"edSumFullPlan", "155.34"}};
        // The sum is taken from the time, not from the labour for the volume: 345.20 × 5 =
        // 1726.00, although edNormByPlan stays at 2 × 3 = 6.00.
        QTest::newRow("time typed by hand")
            << QString() << "3" << QList<Step>{{"edVolumePlan", "2"}, {"edPricePlan", "100"}, {"edTimePlan", "5"}}
            << Expected{{"edTimePlan", "5.00"}, {"edNormByPlan", "6.00"}, {"edSumByVolumePlan", "1726.00"},
                        {"edSumFullPlan", "1726.00"}};
        // With coefficient 4 deleted, other costs are empty and add nothing. The exact product is
        // (1 + 1.5279) × 0.048835 = 0.1234499965. Rounded to 8 places it is 0.12345000, and then
        // to 4 places 0.1235; rounding straight to 4 places would give 0.1234.
        QTest::newRow("an exact product is rounded to 8 places before 4")
            << "UPDATE ZV_Koeff SET koef_value = 1.5279 WHERE koef_key = 2;\nDELETE FROM ZV_Koeff WHERE koef_key = 4;\n"
            << "3" << QList<Step>{{"edPricePlan", "1"}, {"edTimePlan", "0.048835"}}
            << Expected{{"edInsurancePlan", "1.5279"}, {"edOtherPlan", ""}, {"edSumByVolumePlan", "0.1235"}};
        // The full sum is rounded only after adding: 100.5 + 20.255 = 120.755, which rounds half
        // up to 120.76. The materials field itself keeps its third decimal.
        QTest::newRow("materials and sum for the volume typed")
            << QString() << "3" << QList<Step>{{"edSumByVolumePlan", "100.5"}, {"edCostMaterialsPlan", "20.255"}}
            << Expected{{"edSumByVolumePlan", "100.50"}, {"edCostMaterialsPlan", "20.255"},
                        {"edSumFullPlan", "120.76"}};
        // Without an hour price the shares of it stay empty (never "0,00") and the sum for
        // the volume typed stays as the time is typed.
        QTest::newRow("no price: the typed sum stays as the time is typed")
            << QString() << "3" << QList<Step>{{"edSumByVolumePlan", "550"}, {"edTimePlan", "4"}}
            << Expected{{"edInsurancePlan", ""}, {"edOtherPlan", ""}, {"edSumByVolumePlan", "550.00"},
                        {"edSumFullPlan", "550.00"}};
        // Labour is 41152.0411 × 3 = 123456.1233, and with price 1 the hour costs 1 + 1.302 + 1.15
        // = 3.452. The product 426170.5376316 keeps 4 places in the sum for the volume and 2 in
        // the full sum.
        QTest::newRow("a sum for the volume longer than the old limit stays whole")
            << QString() << "3" << QList<Step>{{"edVolumePlan", "41152.0411"}, {"edPricePlan", "1"}}
            << Expected{{"edNormByPlan", "123456.1233"}, {"edTimePlan", "123456.1233"},
                        {"edSumByVolumePlan", "426170.5376"}, {"edSumFullPlan", "426170.54"}};

        // A coefficient is an input of its own row only. Times typed into both rows: the
        // norm coefficient of a row gives that row's labour and time anew; a share's
        // coefficient leaves the times, and the other row keeps all it shows.
        const QList<Step> typedTimes = {{"edVolumePlan", "2"}, {"edTimePlan", "5"}, {"edVolumeFact", "2"},
                                        {"edTimeFact", "7"}};
        // What both rows show before the coefficient is picked: labour 2 × 3 = 6.00 beside the
        // typed times 5 and 7. The times differ from the labour and from each other, so a time
        // computed anew or copied from the other row is noticed.
        const Expected timesKept = {{"edTimePlan", "5.00"}, {"edNormByPlan", "6.00"}, {"edNormPlan", "3"},
                                    {"edTimeFact", "7.00"}, {"edNormByFact", "6.00"}, {"edNormFact", "3"}};
        // One data row is made for each of the six combos. Code 8 is the norm coefficient 1.05;
        // codes 11 to 14 come from secondKoeffsSql, without which the share lists have a single
        // entry that is chosen already.
        const QList<QPair<QString, QString>> koefs = {{"cmbKoefNormPlan", "#8"},      {"cmbKoefNormFact", "#8"},
                                                      {"cmbKoefInsurancePlan", "#11"}, {"cmbKoefInsuranceFact", "#12"},
                                                      {"cmbKoefOtherPlan", "#13"},     {"cmbKoefOtherFact", "#14"}};
        // Each pass starts from a fresh copy of timesKept and changes only the fields that the
        // picked combo may affect.
        for (const auto &koef : koefs) {
            Expected expected = timesKept;
            // Only the two norm combos change anything listed here. For the four share combos the
            // expectation stays equal to timesKept.
            const bool normOf = koef.first.startsWith(QLatin1String("cmbKoefNorm"));
            // The side is read from the end of the combo's name, and the fields to change are
            // found by the same ending.
            const QString side = koef.first.endsWith(QLatin1String("Plan")) ? QStringLiteral("Plan") : QStringLiteral("Fact");
            for (auto &field : expected) {
                // For a norm combo the fields of its own side become 3 × 1.05 = 3.15 for the norm
                // and 2 × 3.15 = 6.30 for labour and time, so the typed 5 or 7 is replaced. The
                // other side keeps its values.
                if (normOf && field.first.endsWith(side))
                    field.second = field.first.startsWith(QLatin1String("edNormBy")) || field.first.startsWith(QLatin1String("edTime"))
                                       ? QStringLiteral("6.30")
                                       : QStringLiteral("3.15");
            }
            // The combo's name is in the title so that each of the six rows has its own. The SQL
            // holds Cyrillic text, hence the explicit conversion from UTF-8.
            QTest::newRow(qPrintable(QStringLiteral("times typed, %1 picked").arg(koef.first)))
                << QString::fromUtf8(secondKoeffsSql) << "3" << (typedTimes + QList<Step>{{koef.first, koef.second}})
                << expected;
        }
        // Here the time was not typed but followed the volume, and it follows the new norm as
        // well: 2 × 3 × 1.05 = 6.30. The fact norm stays 3.
        QTest::newRow("norm coefficient picked for the plan")
            << QString() << "3" << QList<Step>{{"edVolumePlan", "2"}, {"cmbKoefNormPlan", "#8"}}
            << Expected{{"edNormPlan", "3.15"}, {"edNormByPlan", "6.30"}, {"edTimePlan", "6.30"},
                        {"edNormFact", "3"}};
    }

    // Runs the setup, chooses the job, applies the steps in order and compares the listed fields.
    void recalculation()
    {
        QFETCH(QString, setup);
        QFETCH(QString, job);
        QFETCH(QList<Step>, steps);
        QFETCH(Expected, expected);
        // Must come before the panel is built and the job chosen, so that the coefficient lists
        // and the first norm are already taken from the changed data.
        if (!setup.isEmpty())
            TESTDB_EXEC(setup);
        LinesPanel panel;
        // Collects the titles of message boxes raised while the job is chosen and the steps run;
        // the comparison at the end requires that there were none.
        DialogAnswerer answerer;
        panel.chooseJob(job);
        apply(panel, steps);
        // The field's name is joined to both texts so that a failure tells which field differs and
        // not just two numbers.
        for (const auto &field : expected)
            QCOMPARE(field.first + "=" + panel.shown(field.first), field.first + "=" + field.second);
        QCOMPARE(answerer.titles, QStringList());
    }

    // Opening a stored job shows it as stored: its sums, norm, insurance and other costs as
    // stored, also where the coefficients now give other figures; another price typed
    // afterwards derives insurance and other from the coefficients, to the 4 places their
    // columns keep.
    void loadedJob()
    {
        // The stored plan figures are made to disagree with the coefficients: 10.01 × 1.302 would
        // give 13.033 and not 130.20, and (10.01 + 130.20 + 115) × 6 would give 1531.26 and not
        // 999.99. Any recalculation on opening would therefore show.
        TESTDB_EXEC(storedJobSql());
        TESTDB_EXEC("UPDATE ZV_Order_Lines SET price = 10.01, sum_by_volume = 999.99, cost_materials = 0.5, "
                    "sum_full = 1000.49 WHERE line_key = 1;\n");
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        // The full sum is 999.99 + 0.50 = 1000.49. The fact row was left as the fixture stores it,
        // at (100 + 130.20 + 115) × 9 = 3106.80.
        const Expected stored = {{"edVolumePlan", "2.0000"},     {"edPricePlan", "10.01"},
                                 {"edNormPlan", "3"},          {"edNormByPlan", "6.00"},
                                 {"edTimePlan", "6.00"},     {"edSumByVolumePlan", "999.99"},
                                 {"edCostMaterialsPlan", "0.50"}, {"edSumFullPlan", "1000.49"},
                                 {"edInsurancePlan", "130.20"},  {"edOtherPlan", "115.00"},
                                 {"edInsuranceFact", "130.20"}, {"edOtherFact", "115.00"},
                                 {"edSumByVolumeFact", "3106.80"}, {"cmbSource", "Содержание жилья"}};
        for (const auto &field : stored)
            QCOMPARE(field.first + "=" + panel.shown(field.first), field.first + "=" + field.second);
        // The line keys are what ties the editor to the stored rows; a save updates the rows under
        // these keys.
        QCOMPARE(panel.lines->planLineKey, QStringLiteral("1"));
        QCOMPARE(panel.lines->factLineKey, QStringLiteral("2"));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("3"));
        QCOMPARE(panel.lines->lblMeasure->text(), QStringLiteral("м2"));

        // 10.01 × 1.302 = 13.03302 becomes 13.033 at 4 places, and the sum uses that rounded
        // figure: (10.01 + 13.033 + 11.5115) × 9 = 310.9905. The unrounded product would give
        // 310.9907.
        panel.typeNumber("edPriceFact", "10.01");
        QCOMPARE(panel.shown("edInsuranceFact"), QStringLiteral("13.033"));
        QCOMPARE(panel.shown("edOtherFact"), QStringLiteral("11.5115"));
        QCOMPARE(panel.shown("edSumByVolumeFact"), QStringLiteral("310.9905"));
        // The plan row keeps its stored sums until it is edited itself.
        QCOMPARE(panel.shown("edSumByVolumePlan"), QStringLiteral("999.99"));
    }

    // A stored job whose sums were typed without an hour price (as demo order 1005's):
    // opened, its insurance and other costs stay empty, never "0,00"; its typed sums stand.
    void loadedJobWithoutPrice()
    {
        // The update has no WHERE, so both rows of the job lose the price, and the fact row can be
        // edited below in the same state.
        TESTDB_EXEC(storedJobSql());
        TESTDB_EXEC("UPDATE ZV_Order_Lines SET price = NULL, insurance = NULL, other = NULL, sum_by_volume = 550, "
                    "cost_materials = 0, sum_full = 550;\n");
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        for (const QString &field : {QStringLiteral("edPricePlan"), QStringLiteral("edInsurancePlan"),
                                     QStringLiteral("edOtherPlan"), QStringLiteral("edPriceFact"),
                                     QStringLiteral("edInsuranceFact"), QStringLiteral("edOtherFact")})
            QCOMPARE(field + "=" + panel.shown(field), field + "=");
        QCOMPARE(panel.shown("edSumByVolumeFact"), QStringLiteral("550.00"));
        QCOMPARE(panel.shown("edCostMaterialsFact"), QStringLiteral("0.00"));
        // The volume typed again: the time follows it, the typed sum stays.
        panel.typeNumber("edVolumeFact", "4");
        // The time is 4 × 3 = 12.00. With no price there is nothing to compute a sum from, so the
        // typed 550 stays and, with materials of 0, is also the full sum.
        QCOMPARE(panel.shown("edTimeFact"), QStringLiteral("12.00"));
        QCOMPARE(panel.shown("edSumByVolumeFact"), QStringLiteral("550.00"));
        QCOMPARE(panel.shown("edSumFullFact"), QStringLiteral("550.00"));
    }

    // One combo stands for both rows. It shows the source when the rows agree or when only one of
    // them has any, and is empty when they differ, since neither could be shown as the source of
    // both.
    void sourcesOfTheRows_data()
    {
        QTest::addColumn<QString>("planSource");
        QTest::addColumn<QString>("factSource");
        QTest::addColumn<QString>("shown");
        QTest::newRow("same") << "2" << "2" << "2";
        QTest::newRow("plan only") << "2" << "NULL" << "2";
        QTest::newRow("fact only") << "NULL" << "1" << "1";
        QTest::newRow("different") << "1" << "2" << "";
        QTest::newRow("none") << "NULL" << "NULL" << "";
    }

    // The texts go into the SQL without quotes, so "NULL" in the data stores a real NULL and not a
    // word.
    void sourcesOfTheRows()
    {
        QFETCH(QString, planSource);
        QFETCH(QString, factSource);
        QFETCH(QString, shown);
        TESTDB_EXEC(storedJobSql());
        TESTDB_EXEC(QStringLiteral("UPDATE ZV_Order_Lines SET source_key = %1 WHERE line_key = 1;\n"
                                   "UPDATE ZV_Order_Lines SET source_key = %2 WHERE line_key = 2;\n")
                        .arg(planSource, factSource));
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        QCOMPARE(panel.code("cmbSource"), shown);
    }

    // The coefficients valid at the order date, on both databases: started on or before
    // it and not ended on or before it.
    void koeffsAtTheOrderDate()
    {
        LinesPanel panel;
        panel.chooseJob("3");
        // Written in text order to match sorted(). Codes 6 and 7 are left out at this date, though
        // other tests here meet both of them.
        const QStringList valid = {"1", "10", "2", "3", "4", "5", "8"};
        QCOMPARE(sorted(panel.codes("cmbKoefNormPlan")), valid);
        QCOMPARE(sorted(panel.codes("cmbKoefNormFact")), valid);
        // Job 3 names no coefficient of its own and the list has several, so nothing is chosen.
        QCOMPARE(panel.code("cmbKoefNormPlan"), QString());
        QVERIFY(panel.items("cmbKoefNormPlan").contains(QStringLiteral("1,302 (страх вып)")));
    }

    // An empty date does not lift the check of validity: code 6 is still missing, code 7 comes in,
    // and code 10, offered at the order date, drops out.
    void koeffsWithoutOrderDate()
    {
        LinesPanel panel(QStringLiteral("1"), QString());
        panel.chooseJob("3");
        QCOMPARE(sorted(panel.codes("cmbKoefNormPlan")), (QStringList{"1", "2", "3", "4", "5", "7", "8"}));
    }

    // The job's own fact coefficient is offered and chosen in both norm lists also when it
    // is no longer valid.
    void ownKoeffOutsideItsValidity()
    {
        LinesPanel panel;
        panel.chooseJob("4");
        for (const QString &combo : {QStringLiteral("cmbKoefNormPlan"), QStringLiteral("cmbKoefNormFact")}) {
            QVERIFY(panel.codes(combo).contains(QStringLiteral("6")));
            QCOMPARE(panel.code(combo), QStringLiteral("6"));
            // The job's own coefficient is added to the list of valid ones, and it must appear
            // once and not twice.
            QCOMPARE(panel.codes(combo).count(QStringLiteral("6")), 1);
        }
        QCOMPARE(panel.shown("edNormPlan"), QStringLiteral("2.75"));
        // The exception for the job's own coefficient holds for the norm lists only; it must not
        // leak into the lists of the shares.
        QVERIFY(!panel.codes("cmbKoefInsurancePlan").contains(QStringLiteral("6")));
    }

    // Insurance and other costs of the plan and of the fact row by their short names; a
    // list of one coefficient has it chosen.
    void koeffsByKind()
    {
        LinesPanel panel;
        panel.chooseJob("3");
        // The short name has to match as a whole: "страх вып" begins with "страх", yet each
        // insurance list holds only its own coefficient. Letter case does not matter, as "Проч
        // вып" below shows beside the "проч вып" of secondKoeffsSql.
        QCOMPARE(panel.codes("cmbKoefInsurancePlan"), QStringList{"2"});
        QCOMPARE(panel.codes("cmbKoefInsuranceFact"), QStringList{"3"});
        QCOMPARE(panel.codes("cmbKoefOtherPlan"), QStringList{"4"});
        QCOMPARE(panel.codes("cmbKoefOtherFact"), QStringList{"5"});
        for (const QString &combo : {QStringLiteral("cmbKoefInsurancePlan"), QStringLiteral("cmbKoefInsuranceFact"),
                                     QStringLiteral("cmbKoefOtherPlan"), QStringLiteral("cmbKoefOtherFact")})
            QCOMPARE(panel.code(combo), panel.codes(combo).value(0));
        QCOMPARE(panel.shown("cmbKoefOtherFact"), QStringLiteral("1,15 (Проч вып)"));
    }

    // "..." beside a combo opens its book at the chosen entry; an entry saved there is
    // offered and chosen.
    void referenceBooks_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("payment source") << "cmbSource" << "2"
                                        << "INSERT INTO zv_payment_sources (source_key, source_Name) VALUES (3, 'Бюджет');\n";
        QTest::newRow("insurance of the plan")
            << "cmbKoefInsurancePlan" << "2"
            << "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, koef_name_short) VALUES (20, 'Новые взносы', 1.3, '2026-01-01', 'страх');\n";
        QTest::newRow("norm of the fact")
            << "cmbKoefNormFact" << "8"
            << "INSERT INTO ZV_Koeff (koef_key, koef_name, koef_value, start_date, koef_name_short) VALUES (20, 'Новый к норме', 1.4, '2026-01-01', 'норма');\n";
    }

    // Opens the book from the button, checks that it stands at the chosen entry, then plays a save
    // in it and expects the combo to take over the new key.
    void referenceBooks()
    {
        QFETCH(QString, combo);
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        LinesPanel panel;
        panel.chooseJob("3");
        auto *pop = qobject_cast<QPopComboBox *>(panel.comboOf(combo));
        QVERIFY(pop);
        pop->select(chosen);
        auto *owner = qobject_cast<QPopComboBoxWithRefDialog *>(pop->parentWidget());
        QVERIFY(owner);
        // Windows open before the click are remembered, so that the book can be told apart as the
        // visible top-level window that was not there.
        const QWidgetList before = QApplication::topLevelWidgets();
        owner->pbSelect->click();
        QModMainWindow *book = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!before.contains(widget) && widget->isVisible())
                book = qobject_cast<QModMainWindow *>(widget);
        }
        QVERIFY(book);
        QCOMPARE(book->inherits("DlgPaymentSources"), combo == QLatin1String("cmbSource"));
        QCOMPARE(book->inherits("DlgKoeff"), combo != QLatin1String("cmbSource"));
        auto *bookPanel = book->findChild<QReferencePanel *>();
        QVERIFY(bookPanel);
        // Waits with a running event loop, because the book need not stand at the entry as soon as
        // its window is visible.
        QTRY_COMPARE(bookPanel->cmbList->currentCode(), chosen);
        // The record is written by SQL and the signal is then emitted by hand in place of a save
        // in the book. The row must exist before rowSaved, since the combo has to offer it by that
        // key.
        TESTDB_EXEC(saved);
        const QString newKey = saved.contains("zv_payment_sources") ? QStringLiteral("3") : QStringLiteral("20");
        emit bookPanel->rowSaved(newKey);
        QCOMPARE(pop->currentCode(), newKey);
        book->close();
    }

    // "Поиск" looks the job up by its name; the found job is chosen, a cancelled search
    // empties the picker.
    void jobSearch()
    {
        LinesPanel panel;
        const QWidgetList before = QApplication::topLevelWidgets();
        panel.lines->pbContextSearchJob->click();
        DlgContextSearch *search = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!before.contains(widget) && widget->isVisible())
                search = qobject_cast<DlgContextSearch *>(widget);
        }
        QVERIFY(search);
        QCOMPARE(search->panel->searchTable, QStringLiteral("zv_jobs"));
        QCOMPARE(search->panel->searchColumn, QStringLiteral("job_name"));
        // Part of the name is enough: "желоб" finds job 3, «Ремонт желобов».
        RefBookTest::RefBook::type(search->panel->edSearch, QStringLiteral("желоб"));
        QCOMPARE(search->panel->cmbName->currentCode(), QStringLiteral("3"));
        search->panel->pbOk_clicked();
        QApplication::processEvents();
        QCOMPARE(panel.lines->jobKey, QStringLiteral("3"));
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("3"));
        QCOMPARE(panel.shown("edNormPlan"), QStringLiteral("3"));
        // An empty key is what a cancelled search hands over; called directly, it needs no second
        // dialog.
        panel.lines->ContextJob(QString());
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QString());
    }

    // 1199 and 1200 are the two sides of the limit: the shorter three-line captions are used below
    // 1200 and the longer ones from 1200 on.
    void captionsByDesktop_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("source");
        QTest::newRow("1199") << 1199 << "Список\nработ\nнаряда" << "Источник\nсредств\nоплаты";
        QTest::newRow("1200") << 1200 << "Список работ\nнаряд-заказа" << "Источник средств\nоплаты";
    }

    void captionsByDesktop()
    {
        QFETCH(int, desktop);
        QFETCH(QString, list);
        QFETCH(QString, source);
        // The width has to be set before the panel is built, because the captions are read right
        // after construction. It is put back to 0 before the first QCOMPARE, which leaves the
        // function on failure and would otherwise leave the width set for later tests.
        setAvailableDesktopWidth(desktop);
        LinesPanel panel;
        setAvailableDesktopWidth(0);
        QCOMPARE(panel.lines->lblList->text(), list);
        QCOMPARE(panel.lines->lblSource->text(), source);
    }

    // Picking the job level by level in the picker, or through the name search.
    void jobPicker()
    {
        LinesPanel panel;
        QVERIFY(panel.pickJob({QStringLiteral("Кровли"), QStringLiteral("Смена покрытия")}));
        QCOMPARE(panel.lines->jobKey, QStringLiteral("2"));
        // laborNorm keeps the job's norm before the coefficient, 2.5, while the norm fields show
        // 2.5 × 1.2 = 3.
        QCOMPARE(panel.lines->laborNorm, QStringLiteral("2.5"));
        QCOMPARE(panel.lines->lblMeasure->text(), QStringLiteral("м2"));
        // The panel of the job's materials is enabled only while a job is chosen, and it must be
        // given the same key. Clearing the job below has to disable it again.
        QVERIFY(panel.lines->jobLines->isEnabled());
        QCOMPARE(panel.lines->jobLines->JobKey, QStringLiteral("2"));
        panel.chooseJob(QString());
        QCOMPARE(panel.lines->jobKey, QString());
        QCOMPARE(panel.lines->lblMeasure->text(), QString());
        QVERIFY(!panel.lines->jobLines->isEnabled());
    }

    // A job whose unit is gone shows the unit beside the volume marked, as the jobs
    // directory marks it.
    void goneUnitOfAJobIsMarked()
    {
        // Deleted before the panel is built, while the job still refers to the unit. The job must
        // remain selectable, with only its unit label changed.
        TESTDB_EXEC("DELETE FROM zv_Measures WHERE Measure_key = 1;\n");
        LinesPanel panel;
        QVERIFY(panel.pickJob({QStringLiteral("Кровли"), QStringLiteral("Смена покрытия")}));
        QCOMPARE(panel.lines->jobKey, QStringLiteral("2"));
        QCOMPARE(panel.lines->lblMeasure->text(), QStringLiteral("нет в списке"));
    }
};

// The test class with its Q_OBJECT is declared in this .cpp and not in a header, so the moc output
// has to be included after it; without that include the program does not link.
RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineRecalc)
#include "tst_db_orderlinerecalc.moc"
