// The figures a job of an order is written with in tab "Состав": every one, typed or
// computed, is checked against its column before anything is written (a sum for the volume
// of fifteen digits, the order's sum beyond its column, on SQLite a figure of more than 15
// significant digits), refused in words naming the field and the largest figure, the input
// kept, and the same Ok with a sound figure stores it. A job gone from the directory keeps
// its stored time when its volume is corrected.
#include "orderlinesharness.h"

#include <QtTest>

using namespace OrderLinesTest;

namespace {

// A job gone from the directory (code 11), stored without a norm: its time was typed.
const char *const goneJobSql =
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (0, 21, 1, 11, 0.02, NULL, NULL, 100, 130.2, 115, 231.284, NULL, 231.28, 1, 0.67);\n"
    "INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, norm, norm_by, price, insurance, other, sum_by_volume, cost_materials, sum_full, source_key, temp_by) VALUES (1, 22, 1, 11, 0.02, NULL, NULL, 100, 130.2, 115, 231.284, NULL, 231.28, 1, 0.67);\n"
    "UPDATE ZV_Orders SET sum_plan = 231.28, sum_fact = 231.28 WHERE order_key = 1;\n";

} // namespace

class TestOrderLineFigures : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
    }

    void cleanup() { TestDb::closeMain(); }

    // A figure beyond its column, computed from the fields (the sum for the volume of the
    // stored job 3) or added up by the save (the order's sum of two jobs of 6 and 5
    // trillion): refused in words, nothing written, the input on the screen; the same Ok
    // with a sound figure stores it.
    void beyondColumn_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QString>("storedFact");
        // Job 3: time 9, insurance 1,302 and other costs 1,15 of the hour price.
        QTest::newRow("sum for the volume")
            << storedJobSql() << "edPriceFact" << "5000000000000" << "«Сумма на объем» (факт) 155 340 000 000 000,"
            << "200" << "200|6213.6|6213.6";
        QTest::newRow("order's sum")
            << QStringLiteral("INSERT INTO ZV_Order_Lines (plan, line_key, order_key, job_key, volume, sum_by_volume, "
                              "sum_full, source_key) VALUES (1, 2, 1, 3, 1, 6000000000000, 6000000000000, 1);\n"
                              "UPDATE ZV_Orders SET sum_fact = 6000000000000 WHERE order_key = 1;\n")
            << "edSumByVolumeFact" << "5000000000000" << "Сумма наряд-заказа по факту 11 000 000 000 000,"
            << "3000000000000" << "|3000000000000|3000000000000";
    }

    void beyondColumn()
    {
        QFETCH(QString, stored);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        QFETCH(QString, sound);
        QFETCH(QString, storedFact);
        TESTDB_EXEC(stored);
        LinesPanel panel;
        const bool newJob = field == QLatin1String("edSumByVolumeFact");
        if (newJob) {
            QVERIFY(panel.pickJob({QStringLiteral("Кровли"), QStringLiteral("Смена покрытия")}));
            panel.typeNumber("edVolumeFact", "1");
            QVERIFY(panel.pickCode("cmbSource", "1"));
        } else {
            QVERIFY(panel.openJob("3"));
        }
        const QStringList before = orderLines();
        const QString sumsBefore = orderSums();
        panel.typeNumber(field, typed);
        const QString shownSum = panel.shown("edSumFullFact");
        {
            DialogAnswerer answerer;
            panel.save();
            QCOMPARE(answerer.texts.size(), 1);
            const QString text = answerer.texts.first();
            // SQLite keeps 15 significant digits of the column's 17: two decimals of four.
            const QString largest = TestDb::isPostgres() ? QStringLiteral("9 999 999 999 999,9999")
                                                         : QStringLiteral("9 999 999 999 999,99");
            QVERIFY2(text.startsWith(named)
                         && text.contains(QStringLiteral("больше наибольшего числа, которое можно записать (%1).")
                                              .arg(largest)),
                     qPrintable(text));
        }
        QCOMPARE(orderLines(), before);
        QCOMPARE(orderSums(), sumsBefore);
        // The input stays as typed.
        QCOMPARE(panel.shown("edSumFullFact"), shownSum);
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), newJob ? QStringLiteral("2") : QStringLiteral("3"));
        panel.typeNumber(field, sound);
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value(QStringLiteral("SELECT price, sum_by_volume, sum_full FROM ZV_Order_Lines WHERE plan = 1 AND "
                                      "job_key = %1")
                           .arg(newJob ? 2 : 3)),
                 storedFact);
    }

    // A figure of more than 15 significant digits within its column, typed (the materials'
    // cost) or computed from a typed one (the insurance of an hour price of 14 digits):
    // PostgreSQL stores it whole and the form shows what is stored; SQLite, which would round
    // it to 15 digits, refuses it on Ok naming the field and the largest figure it keeps there,
    // writes nothing and keeps the input, and then stores a figure of 15 digits whole.
    void fifteenDigitsOnSqlite_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("storedWhole");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QString>("storedSound");
        // Stored fact row of job 3: time 9, hour price 100, sums 3106,8.
        QTest::newRow("typed materials' cost")
            << "edCostMaterialsFact" << "1234567890123.4567"
            << "100|130.2|115|3106.8|1234567890123.4567|1234567893230.26"
            << "«Затраты на материалы» (факт) 1 234 567 890 123,4567 нельзя записать без округления"
            << "1234567890123.45" << "100|130.2|115|3106.8|1234567890123.45|1234567893230.25";
        QTest::newRow("insurance of the hour price")
            << "edPriceFact" << "123456789012.34"
            << "123456789012.34|160740739294.0667|141975307364.191|3835555521035.3793||3835555521035.38"
            << "«Страховые взносы» (факт) 160 740 739 294,0667 нельзя записать без округления"
            << "12345678901.23" << "12345678901.23|16074073929.4015|14197530736.4145|383555552103.414||383555552103.41";
    }

    void fifteenDigitsOnSqlite()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, storedWhole);
        QFETCH(QString, named);
        QFETCH(QString, sound);
        QFETCH(QString, storedSound);
        TESTDB_EXEC(storedJobSql());
        const QString factRow = QStringLiteral("SELECT price, insurance, other, sum_by_volume, cost_materials, sum_full "
                                               "FROM ZV_Order_Lines WHERE line_key = 2");
        LinesPanel panel;
        QVERIFY(panel.openJob("3"));
        const QStringList before = orderLines();
        const QString sumsBefore = orderSums();
        panel.typeNumber(field, typed);
        const QString shownSum = panel.shown("edSumFullFact");
        if (TestDb::isPostgres()) {
            DialogAnswerer answerer;
            panel.save();
            QCOMPARE(answerer.texts, QStringList());
            QCOMPARE(value(factRow), storedWhole);
            QCOMPARE(orderSums(), QStringLiteral("2071.2|") + storedWhole.section(QLatin1Char('|'), 5));
            // Shown again as stored.
            QVERIFY(panel.openJob("3"));
            QCOMPARE(panel.shown("edSumFullFact"), shownSum);
            return;
        }
        {
            DialogAnswerer answerer;
            panel.save();
            QCOMPARE(answerer.texts.size(), 1);
            const QString text = answerer.texts.first();
            QVERIFY2(text.startsWith(named)
                         && text.contains(QStringLiteral("не больше 15 значащих цифр числа (наибольшее число — "
                                                         "9 999 999 999 999,99).")),
                     qPrintable(text));
        }
        QCOMPARE(orderLines(), before);
        QCOMPARE(orderSums(), sumsBefore);
        QCOMPARE(panel.shown("edSumFullFact"), shownSum);
        QCOMPARE(panel.lines->jobHierarchy->currentKey(), QStringLiteral("3"));
        panel.typeNumber(field, sound);
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value(factRow), storedSound);
        QCOMPARE(orderSums(), QStringLiteral("2071.2|") + storedSound.section(QLatin1Char('|'), 5));
    }

    // A job gone from the directory has no norm to compute the time from: its volume
    // corrected, the time stays as stored, and the sums follow it.
    void goneJobKeepsItsTime()
    {
        TESTDB_EXEC(goneJobSql);
        LinesPanel panel;
        QVERIFY(panel.openJob("11"));
        QCOMPARE(panel.shown("edTimeFact"), QStringLiteral("0.67"));
        panel.typeNumber("edVolumeFact", "0.03");
        QCOMPARE(panel.shown("edTimeFact"), QStringLiteral("0.67"));
        DialogAnswerer answerer;
        panel.save();
        QCOMPARE(answerer.texts, QStringList());
        QCOMPARE(value("SELECT job_key, volume, temp_by, sum_by_volume, sum_full FROM ZV_Order_Lines WHERE line_key = 22"),
                 QStringLiteral("11|0.03|0.67|231.284|231.28"));
        QCOMPARE(value("SELECT job_key, volume, temp_by FROM ZV_Order_Lines WHERE line_key = 21"),
                 QStringLiteral("11|0.02|0.67"));
        QCOMPARE(orderSums(), QStringLiteral("231.28|231.28"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineFigures)
#include "tst_db_orderlinefigures.moc"
