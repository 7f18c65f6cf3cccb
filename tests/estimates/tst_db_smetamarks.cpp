// Estimates shown one after another in one dock: the marks of the costs a user typed (the
// wages typed, the materials taken from the calculator) belong to their line alone. The
// table's rows are reused from one estimate to the next; a mark of estimate A's row is
// never taken for the row of estimate B shown in its place: B is not said to hold unsaved
// input, B's line saved after a change of its volume is stored without marks, and B moved
// to another price index follows it with every cost of the jobs directory.
#include "smetadock.h"

#include "paneljobmaterials.h"

using SmetaTest::SmetaDock;
using SmetaTest::doubleClickCell;
using SmetaTest::openCalculator;

namespace {

// Estimates 2 (A) and 3 (B) of house 1, priced at its index 1,5, each with a line of job
// OK-2 (wages 127,50, machines 22,50, materials 75,00, the default shares 0,95 and 0,5).
const char *const estimatesSql =
    "UPDATE zv_Smeta SET price_index = 1.5 WHERE Smeta_key = 1;\n"
    "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, price_index) VALUES "
    "(2, '2026-12-06', '2', 1, 1.5);\n"
    "INSERT INTO zv_Smeta (Smeta_key, Smeta_date, Smeta_number, house_code, price_index) VALUES "
    "(3, '2026-12-07', '3', 1, 1.5);\n"
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, "
    "mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES "
    "(2, 2, 2, 1, 484.88, 300.00, 127.50, 22.50, 75.00, 0.95, 121.13, 0.5, 63.75, 484.88);\n"
    "INSERT INTO zv_Smeta_Lines (smeta_line_key, smeta_key, job_key, volume, unit_sum, direct_exp_sum, wage_sum, "
    "mechanic_exp_sum, material_exp_sum, overhead_koef, overhead_sum, profit_koef, profit_sum, full_sum) VALUES "
    "(3, 3, 2, 2, 484.88, 300.00, 127.50, 22.50, 75.00, 0.95, 121.13, 0.5, 63.75, 969.76);\n"
    "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES (3, 20001, '2027-01-01', 2.0);\n";

QString marksOf(const QString &lineKey)
{
    return SmetaTest::rows(QStringLiteral("SELECT wage_typed, mechanic_exp_typed, material_exp_typed FROM "
                                          "zv_Smeta_Lines WHERE smeta_line_key = %1")
                               .arg(lineKey))
        .value(0);
}

} // namespace

class TestSmetaMarks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init()
    {
        SMETA_OPEN();
        TESTDB_EXEC(QString::fromUtf8(estimatesSql));
    }
    void cleanup() { TestDb::closeMain(); }

    void marksStayWithTheirLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("marksOfA");
        QTest::newRow("wages typed") << "wages" << "1|0|0";
        QTest::newRow("materials from the calculator") << "materials" << "0|0|1";
    }

    void marksStayWithTheirLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, marksOfA);
        SmetaDock dock;
        QVERIFY(dock.ready);

        // Estimate A: a cost of its line typed by the user, and saved.
        QVERIFY(dock.showEstimate(QStringLiteral("2")));
        if (typed == QLatin1String("wages")) {
            dock.typeInCell(0, PanelSmetaLines::ColWage, QStringLiteral("130"));
        } else {
            doubleClickCell(dock.table(), 0, PanelSmetaLines::ColMaterials);
            DlgJobMaterials *window = openCalculator();
            QVERIFY(window);
            QVERIFY(QTest::qWaitFor([window]() { return window->panel->actDelete != nullptr; }, 5000));
            QCOMPARE(window->panel->unitSum, QStringLiteral("4 200,00"));
            QTest::mouseClick(window->panel->pbOk, Qt::LeftButton);
            QTRY_VERIFY(!openCalculator());
            QCOMPARE(dock.cell(0, PanelSmetaLines::ColMaterials), QStringLiteral("4 200,00"));
        }
        {
            DialogAnswerer none;
            dock.saveLines();
            QCOMPARE(none.texts, QStringList());
        }
        QCOMPARE(marksOf(QStringLiteral("2")), marksOfA);

        // Estimate B shown in the same rows, nothing typed: A again asks nothing about B.
        {
            DialogAnswerer none;
            QVERIFY(dock.showEstimate(QStringLiteral("3")));
            QVERIFY(dock.showEstimate(QStringLiteral("2")));
            QCOMPARE(none.texts, QStringList());
        }
        QCOMPARE(marksOf(QStringLiteral("3")), QStringLiteral("0|0|0"));

        // B's volume changed and saved: its line is stored as B's, without A's mark.
        QVERIFY(dock.showEstimate(QStringLiteral("3")));
        dock.typeInCell(0, PanelSmetaLines::ColVolume, QStringLiteral("3"));
        {
            DialogAnswerer none;
            dock.saveLines();
            QCOMPARE(none.texts, QStringList());
        }
        QCOMPARE(marksOf(QStringLiteral("3")), QStringLiteral("0|0|0"));

        // B moved into 2027 and repriced: every cost of its line is the directory's at 2,00.
        dock.panel->tabWidget->setCurrentIndex(0);
        SmetaDock::retype(dock.head->edSmetaDate->edDate, QStringLiteral("07.01.2027"));
        {
            DialogAnswerer answerer({QMessageBox::Yes});
            dock.saveHead();
            QCOMPARE(answerer.texts.size(), 1);
        }
        const QStringList figures =
            SmetaTest::rows(QStringLiteral("SELECT wage_sum, mechanic_exp_sum, material_exp_sum, direct_exp_sum, "
                                           "full_sum FROM zv_Smeta_Lines WHERE smeta_line_key = 3"))
                .value(0)
                .split(QLatin1Char('|'));
        const QStringList expected{"170", "30", "100", "400", "1939.50"};
        QCOMPARE(figures.size(), expected.size());
        for (int i = 0; i < figures.size(); ++i)
            QCOMPARE_NUMBER(figures.at(i), expected.at(i));
        // A keeps its own mark.
        QCOMPARE(marksOf(QStringLiteral("2")), marksOfA);
    }
};

VELMORA_TEST_MAIN(TestSmetaMarks)
#include "tst_db_smetamarks.moc"
