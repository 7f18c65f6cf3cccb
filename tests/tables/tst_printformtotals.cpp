// A print form's amounts in kopecks with totals made of the printed lines, on a model as
// the forms fill it (lines, then the total row).
#include "printformtotals.h"

#include <QStandardItemModel>
#include <QtTest>

class TestPrintFormTotals : public QObject
{
    Q_OBJECT

private slots:
    void linesAndTotal_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("total");  // as the statement summed the stored rows
        QTest::addColumn<QStringList>("printedLines");
        QTest::addColumn<QString>("printedTotal");
        QTest::newRow("halves of a kopeck") << QStringList{"10.0050", "20.0050"} << "30.0100"
                                            << QStringList{"10.01", "20.01"} << "30.02";
        QTest::newRow("below half") << QStringList{"10.0049", "20.0049"} << "30.0098"
                                    << QStringList{"10.00", "20.00"} << "30.00";
        QTest::newRow("negative, away from zero") << QStringList{"-10.005", "2.5"} << "-7.505"
                                                  << QStringList{"-10.01", "2.50"} << "-7.51";
        QTest::newRow("empty line adds nothing") << QStringList{"", "1.005"} << "1.005"
                                                 << QStringList{"", "1.01"} << "1.01";
        QTest::newRow("a row the form leaves out") << QStringList{"10.005", "20.005"} << "130.015"
                                                   << QStringList{"10.01", "20.01"} << "130.03";
        QTest::newRow("only rows left out") << QStringList{"", ""} << "0.005"
                                            << QStringList{"", ""} << "0.01";
        QTest::newRow("nothing at all") << QStringList{"", ""} << ""
                                        << QStringList{"", ""} << "";
        QTest::newRow("no total given") << QStringList{"1.005", "1.005"} << ""
                                        << QStringList{"1.01", "1.01"} << "2.02";
    }

    void linesAndTotal()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, total);
        QFETCH(QStringList, printedLines);
        QFETCH(QString, printedTotal);
        // Column 0 holds a text that is left alone, column 1 the amounts.
        QStandardItemModel rows(lines.size() + 1, 2);
        for (int row = 0; row < lines.size(); ++row) {
            rows.setData(rows.index(row, 0), QStringLiteral("1.005"));
            rows.setData(rows.index(row, 1), lines.at(row));
        }
        rows.setData(rows.index(lines.size(), 1), total);
        kopeckLinesWithTheirTotals(&rows, lines.size(), {1});
        QStringList printed;
        for (int row = 0; row < lines.size(); ++row) {
            printed << rows.index(row, 1).data().toString();
            QCOMPARE(rows.index(row, 0).data().toString(), QStringLiteral("1.005"));
        }
        QCOMPARE(printed, printedLines);
        QCOMPARE(rows.index(lines.size(), 1).data().toString(), printedTotal);
    }

    // Lines of two parts and their full sum ("part|part|full"), the stored totals last:
    // a line whose parts make its full sum prints parts that make its printed full sum,
    // the kopeck of a tie taken from the parts in turn; the totals are the printed lines.
    void partsMakeTheirFullSum_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("halves over, in turn") << QStringList{"1721.685|210.375|1932.06", "1721.685|210.375|1932.06",
                                                             "1721.685|210.375|1932.06", "5165.055|631.125|5796.18"}
                                              << QStringList{"1721.68|210.38|1932.06", "1721.69|210.37|1932.06",
                                                             "1721.68|210.38|1932.06", "5165.05|631.13|5796.18"};
        QTest::newRow("the part rounded furthest")
            << QStringList{"10.004|20.003|30.01", "10.003|20.004|30.01", "20.007|40.007|60.02"}
            << QStringList{"10.01|20.00|30.01", "10.00|20.01|30.01", "20.01|40.01|60.02"};
        QTest::newRow("an empty part counts as none")
            << QStringList{"|5000.0049|5000.00", "|5000.0049|5000.00", "|10000.0098|10000.00"}
            << QStringList{"|5000.00|5000.00", "|5000.00|5000.00", "|10000.00|10000.00"};
        QTest::newRow("parts that do not make the full sum keep their rounding")
            << QStringList{"1721.685|210.375|1650.40", "1721.685|210.375|1650.40", "3443.37|420.75|3300.80"}
            << QStringList{"1721.69|210.38|1650.40", "1721.69|210.38|1650.40", "3443.38|420.76|3300.80"};
        QTest::newRow("the rows left out print as one more line")
            << QStringList{"1721.685|210.375|1932.06", "1861.69|260.37|2122.06"}
            << QStringList{"1721.68|210.38|1932.06", "1861.69|260.37|2122.06"};
    }

    void partsMakeTheirFullSum()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, printed);
        QStandardItemModel rows(lines.size(), 3);
        for (int row = 0; row < lines.size(); ++row) {
            const QStringList amounts = lines.at(row).split(QLatin1Char('|'));
            for (int column = 0; column < 3; ++column)
                rows.setData(rows.index(row, column), amounts.at(column));
        }
        kopeckLinesWithTheirTotals(&rows, lines.size() - 1, {0, 1, 2}, {0, 1}, 2);
        QStringList shown;
        for (int row = 0; row < lines.size(); ++row) {
            QStringList amounts;
            for (int column = 0; column < 3; ++column)
                amounts << rows.index(row, column).data().toString();
            shown << amounts.join(QLatin1Char('|'));
        }
        QCOMPARE(shown, printed);
    }

    // The lines that stand for a figure printed elsewhere add up to it where their exact
    // amounts make its exact amount; otherwise they are rounded each by itself.
    void groupsMakeTheirFigure()
    {
        PrintedLines lines({2});
        QCOMPARE(lines.addGroup(0, {"840.005", "1786.375"}, "2626.38", "2626.38"),
                 (QStringList{"840.00", "1786.38"}));
        QCOMPARE(lines.addGroup(0, {"0.005", "0.005"}, "0.01", "0.00"), (QStringList{"0.00", "0.00"}));
        QCOMPARE(lines.addGroup(0, {"1200.005", "600.005"}, "1200", "1200.00"), (QStringList{"1200.01", "600.01"}));
        QCOMPARE(lines.totals(), QStringList{"4426.40"});
        QCOMPARE(lines.addRest({"4426.405"}), QStringList{"0.01"});
        QCOMPARE(lines.totals(), QStringList{"4426.41"});
    }
};

QTEST_GUILESS_MAIN(TestPrintFormTotals)
#include "tst_printformtotals.moc"
