// Numbers of a job in tab "Состав" that the user empties or pastes, saved with "Ok" and
// read back: an emptied volume reads as zero, and the time and sums that follow it are
// computed again before they are stored, with the order's sums; a pasted grouped price is
// stored whole.
#include "orderlinesharness.h"

using namespace OrderLinesTest;

namespace {

// plan|volume|labour|time|sum for the volume|sum of the job of the order's rows.
QStringList storedRows()
{
    return rows(QStringLiteral("SELECT plan, volume, norm_by, temp_by, sum_by_volume, sum_full FROM ZV_Order_Lines "
                               "WHERE order_key = 1 ORDER BY plan"));
}

// Job 3 (labour norm 3) with volume 12.3456 and hour price 100 on both rows: labour and
// time 37.0368, an hour with insurance and other costs 345.2, sum 12785.1034.
const QString typedRow = QStringLiteral("12.3456|37.0368|37.0368|12785.1034|12785.1");
// A row whose volume was emptied: volume NULL, everything computed from it zero.
const QString emptiedRow = QStringLiteral("|0|0|0|0");

} // namespace

class TestOrderLineNumbers : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TESTDB_OPEN();
        TESTDB_EXEC(fixtureSql());
    }

    void emptiedVolumeRecalculates_data()
    {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("planRow");
        QTest::addColumn<QString>("factRow");
        QTest::addColumn<QString>("orderSums");

        QTest::newRow("plan") << QStringList{"edVolumePlan"} << emptiedRow << typedRow << "0|12785.1";
        QTest::newRow("fact") << QStringList{"edVolumeFact"} << typedRow << emptiedRow << "12785.1|0";
        QTest::newRow("both") << QStringList{"edVolumePlan", "edVolumeFact"} << emptiedRow << emptiedRow << "0|0";
    }

    void emptiedVolumeRecalculates()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, planRow);
        QFETCH(QString, factRow);
        QFETCH(QString, orderSums);
        LinesPanel panel;
        DialogAnswerer answerer;
        panel.chooseJob("3");
        for (const QString &row : {QStringLiteral("Plan"), QStringLiteral("Fact")}) {
            panel.typeNumber("edVolume" + row, "12.3456");
            panel.typeNumber("edPrice" + row, "100");
            QCOMPARE(panel.shown("edSumFull" + row), QStringLiteral("12785.10"));
        }
        for (const QString &field : emptied) {
            panel.typeNumber(field, QString());
            const QString row = field.endsWith(QLatin1String("Plan")) ? QStringLiteral("Plan") : QStringLiteral("Fact");
            QCOMPARE(panel.shown("edTime" + row), QStringLiteral("0.00"));
            QCOMPARE(panel.shown("edSumFull" + row), QStringLiteral("0.00"));
        }
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedRows(), (QStringList{"0|" + planRow, "1|" + factRow}));
        QCOMPARE(OrderLinesTest::orderSums(), orderSums);
    }

    // A stored job opened from the list: its emptied fact volume is stored with zero time
    // and sums, and the order's fact sum no longer counts it.
    void emptiedVolumeOfAStoredJob()
    {
        TESTDB_EXEC(storedJobSql());
        LinesPanel panel;
        DialogAnswerer answerer;
        QVERIFY(panel.openJob("3"));
        panel.typeNumber("edVolumeFact", QString());
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(storedRows(), (QStringList{"0|2|6|6|2071.2|2071.2", "1|" + emptiedRow}));
        QCOMPARE(OrderLinesTest::orderSums(), QStringLiteral("2071.2|0"));
    }

    // A price pasted with blanks between its thousands is taken whole, though its text is
    // longer than the field's limit, and the sums follow it.
    void pastedGroupedPriceIsStoredWhole()
    {
        LinesPanel panel;
        DialogAnswerer answerer;
        panel.chooseJob("3");
        panel.typeNumber("edVolumePlan", "1");
        QLineEdit *price = panel.lineEditOf("edPricePlan");
        QVERIFY(price);
        QApplication::setActiveWindow(panel.window);
        price->setFocus(Qt::OtherFocusReason);
        price->selectAll();
        pasteText(price, QStringLiteral("12 345 678 901,23"));
        QTest::keyClick(price, Qt::Key_Tab);
        // Hour price, insurance 1.302 and other 1.15 of it, for the time 3 (each figure of at
        // most 15 digits, which SQLite keeps whole).
        QCOMPARE(panel.shown("edSumFullPlan"), QStringLiteral("127851850701.14"));
        panel.save();
        QCOMPARE(answerer.titles, QStringList());
        QCOMPARE(value("SELECT price, insurance, other, sum_full FROM ZV_Order_Lines WHERE plan = 0"),
                 QStringLiteral("12345678901.23|16074073929.4015|14197530736.4145|127851850701.14"));
        QCOMPARE(OrderLinesTest::orderSums(), QStringLiteral("127851850701.14|0"));
    }
};

RUSSIAN_LOCALE_TEST_MAIN(TestOrderLineNumbers)
#include "tst_db_orderlinenumbers.moc"
