// Figures shown on screen: Russian form, rounded (not cut) to the column's decimals.
#include <QtTest>

#include "shownnumbers.h"

// Runs a table of number texts through shownFigure() and compares the text it gives for a minimum
// and maximum of decimals, with or without grouped thousands. Text that is no number comes back
// unchanged.
class TestShownNumbers : public QObject
{
    Q_OBJECT
private slots:
    void figure_data();
    void figure();
};

void TestShownNumbers::figure_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("minDecimals");
    QTest::addColumn<int>("maxDecimals");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("shown");
    QTest::newRow("money from a point") << "507795.2" << 2 << 2 << true << QString::fromUtf8("507 795,20");
    QTest::newRow("whole money") << "103320" << 2 << 2 << true << QString::fromUtf8("103 320,00");
    // Exactly half way in decimal, which a binary double cannot hold; the half goes away from
    // zero, as in the negative row below.
    QTest::newRow("half kopeck rounds up") << "239.655" << 2 << 2 << true << "239,66";
    QTest::newRow("negative half kopeck away from zero") << "-1960.205" << 2 << 2 << true
                                                         << QString::fromUtf8("-1 960,21");
    QTest::newRow("rounded to a zero loses its sign") << "-0.004" << 2 << 2 << false << "0,00";
    // Between the two limits trailing zeros are dropped, but never below the minimum: 1.2000 with
    // 0 to 4 gives 1,2, while 48.5 with 2 to 4 gives 48,50.
    QTest::newRow("volume drops its zeros") << "1.2000" << 0 << 4 << false << "1,2";
    QTest::newRow("tariff keeps four") << "21.1829" << 4 << 4 << false << "21,1829";
    QTest::newRow("padded to the minimum") << "48.5" << 2 << 4 << false << "48,50";
    QTest::newRow("russian input read") << QString::fromUtf8("11 532,4") << 2 << 2 << true
                                        << QString::fromUtf8("11 532,40");
    QTest::newRow("empty stays empty") << "" << 2 << 2 << true << "";
    QTest::newRow("a name stays as it is") << QString::fromUtf8("1.302 (страх)") << 2 << 2 << true
                                           << QString::fromUtf8("1.302 (страх)");
}

void TestShownNumbers::figure()
{
    QFETCH(QString, number);
    QFETCH(int, minDecimals);
    QFETCH(int, maxDecimals);
    QFETCH(bool, group);
    QFETCH(QString, shown);
    QCOMPARE(shownFigure(number, minDecimals, maxDecimals, group), shown);
    // shownNumber() takes a single count of decimals, so it can be compared only where both limits
    // are the same.
    if (minDecimals == maxDecimals)
        QCOMPARE(shownNumber(number, maxDecimals, group), shown);
}

QTEST_APPLESS_MAIN(TestShownNumbers)
#include "tst_shownnumbers.moc"
