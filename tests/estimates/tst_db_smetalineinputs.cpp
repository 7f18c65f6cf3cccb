// A stored line of an estimate changes only where the user changes it: each input of the
// line (its direct expenses from an older index, 140,00 beside parts of 135,00) typed on its
// own into the table and saved leaves every stored figure whose inputs did not change as it
// was, and stores a new one where they did.
#include "smetadock.h"

using SmetaTest::SmetaDock;

namespace {

const QStringList lineColumns = {"volume",        "unit_sum",         "direct_exp_sum",   "wage_sum",
                                 "mechanic_exp_sum", "material_exp_sum", "overhead_koef",  "overhead_sum",
                                 "profit_koef",   "profit_sum",       "full_sum",         "wage_typed",
                                 "mechanic_exp_typed", "material_exp_typed"};

// The stored figures of line 1 by their columns.
QStringList storedLine()
{
    return SmetaTest::rows(QStringLiteral("SELECT %1 FROM zv_Smeta_Lines WHERE smeta_line_key = 1")
                               .arg(lineColumns.join(QLatin1String(", "))))
        .value(0)
        .split(QLatin1Char('|'));
}

} // namespace

class TestSmetaLineInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init() { SMETA_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    // A cell typed, and the columns whose figures follow it; the cell's own column first.
    void oneInputChanged_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("follows");
        QTest::newRow("volume") << int(PanelSmetaLines::ColVolume) << "3" << QStringList{"volume", "full_sum"};
        QTest::newRow("wages") << int(PanelSmetaLines::ColWage) << "80"
                               << QStringList{"wage_sum", "direct_exp_sum", "overhead_sum", "profit_sum", "unit_sum",
                                              "full_sum", "wage_typed"};
        QTest::newRow("machines") << int(PanelSmetaLines::ColMachines) << "35"
                                  << QStringList{"mechanic_exp_sum", "direct_exp_sum", "unit_sum", "full_sum",
                                                 "mechanic_exp_typed"};
        QTest::newRow("materials") << int(PanelSmetaLines::ColMaterials) << "25"
                                   << QStringList{"material_exp_sum", "direct_exp_sum", "unit_sum", "full_sum",
                                                  "material_exp_typed"};
        QTest::newRow("overhead share") << int(PanelSmetaLines::ColOverheadShare) << "1"
                                        << QStringList{"overhead_koef", "overhead_sum", "unit_sum", "full_sum"};
        QTest::newRow("profit share") << int(PanelSmetaLines::ColProfitShare) << "0,5"
                                      << QStringList{"profit_koef", "profit_sum", "unit_sum", "full_sum"};
    }

    void oneInputChanged()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, follows);
        const QStringList before = storedLine();
        QCOMPARE(before.size(), lineColumns.size());
        {
            SmetaDock dock;
            QVERIFY(dock.ready);
            QVERIFY(dock.showEstimate(QStringLiteral("1")));
            DialogAnswerer answerer;
            dock.typeInCell(0, column, typed);
            dock.saveLines();
            QApplication::processEvents();
            QCOMPARE(answerer.titles, QStringList());
        }
        const QStringList after = storedLine();
        for (int at = 0; at < lineColumns.size(); ++at) {
            if (follows.contains(lineColumns.at(at)))
                continue;
            // The same figure, whatever scale the database writes it with (0,9 and 0,90).
            QVERIFY2(SmetaTest::sameNumber(after.at(at), before.at(at)),
                     qPrintable(QStringLiteral("%1 %2, stored %3").arg(lineColumns.at(at), after.at(at), before.at(at))));
        }
        const int own = lineColumns.indexOf(follows.first());
        QVERIFY2(!SmetaTest::sameNumber(after.at(own), before.at(own)), qPrintable(follows.first() + "=" + after.at(own)));
    }
};

VELMORA_TEST_MAIN(TestSmetaLineInputs)
#include "tst_db_smetalineinputs.moc"
