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
};

QTEST_GUILESS_MAIN(TestPrintFormTotals)
#include "tst_printformtotals.moc"
