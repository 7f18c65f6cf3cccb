// The materials calculator of an estimate line: opened by a double click on the line's
// materials cost, it lists the job's materials with their norms and prices at the
// estimate date (a base price of 2000-01-01 under the house's index), recomputes the
// costs as they are typed, and puts the cost per unit of work into the line.
#include "smetadock.h"

#include "comboboxdelegate.h"
#include "dlgjobmaterials.h"
#include "paneljobmaterials.h"
#include "qdoubleedit.h"

using SmetaTest::SmetaDock;
using SmetaTest::doubleClickCell;
using SmetaTest::openCalculator;

class TestJobMaterials : public QObject
{
    Q_OBJECT

private:
    // Shows estimate 1 with a new line of job OK-2 in row 1 and opens its calculator.
    PanelJobMaterials *openForOk2(SmetaDock &dock)
    {
        if (!dock.ready || !dock.showEstimate(QStringLiteral("1")))
            return nullptr;
        QTest::mouseClick(dock.lines->pbAddRow, Qt::LeftButton);
        dock.typeInCell(1, PanelSmetaLines::ColJobNumber, QStringLiteral("OK-2"));
        doubleClickCell(dock.table(), 1, PanelSmetaLines::ColMaterials);
        DlgJobMaterials *window = openCalculator();
        if (!window)
            return nullptr;
        // The deferred clearing of the calculator has run.
        if (!QTest::qWaitFor([window]() { return window->panel->actDelete != nullptr; }, 5000))
            return nullptr;
        return window->panel;
    }

    static void typeInCell(QTableWidget *table, int row, int column, const QString &text)
    {
        table->setCurrentCell(row, column);
        const QModelIndex index = table->model()->index(row, column);
        if (!table->indexWidget(index))
            table->edit(index);
        auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(index));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

private slots:
    void initTestCase() { SmetaTest::registerShell(); }
    void init() { SMETA_OPEN(); }
    void cleanup() { TestDb::closeMain(); }

    void pricesTheJobsMaterials()
    {
        SmetaDock dock;
        PanelJobMaterials *calculator = openForOk2(dock);
        QVERIFY(calculator);
        DlgJobMaterials *window = openCalculator();
        QCOMPARE(window->windowTitle(), QStringLiteral("Расчет стоимости материалов работы"));
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QCOMPARE(calculator->lblJobName->text(), QStringLiteral("Окраска стен"));
        QCOMPARE(calculator->edVolume->dbText(), QStringLiteral("1.0000"));

        // The materials of the job by name (the profession of its lines is no material).
        QTableWidget *table = calculator->tblReference;
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(calculator->materialKeys.value(calculator->cellText(0, 0).toInt()), QStringLiteral("1"));
        QCOMPARE(calculator->materialKeys.value(calculator->cellText(1, 0).toInt()), QStringLiteral("2"));
        // Figures in the Russian form of their columns on both databases: a norm with its
        // own decimals (PostgreSQL gives 0.0220000), money with kopecks and grouped.
        QCOMPARE(calculator->cellText(0, 1), QStringLiteral("0,022"));
        QCOMPARE(calculator->cellText(0, 2), QStringLiteral("т"));
        // The latest price on the estimate date; a base price of 2000-01-01 times the index 1.5.
        QCOMPARE(calculator->cellText(0, 3), QStringLiteral("180 000,00"));
        QCOMPARE(calculator->cellText(1, 3), QStringLiteral("30 000,00"));
        QCOMPARE(calculator->cellText(0, 4), QStringLiteral("3 960,00"));
        QCOMPARE(calculator->cellText(1, 4), QStringLiteral("240,00"));
        QCOMPARE(calculator->lblSum->text(),
                 QStringLiteral("Cтоимость материалов: на единицу = 4 200,00 руб., на объем = 4 200,00 руб."));

        // A quantity typed with a point is shown with a comma and counted as 1.5.
        typeInCell(table, 0, 1, QStringLiteral("1.5"));
        QCOMPARE(calculator->cellText(0, 1), QStringLiteral("1,5"));
        QCOMPARE(calculator->cellText(0, 4), QStringLiteral("270 000,00"));
        // 0,099 × 0,05 = 0.00495: 0.0050 at four places, 0,01 at two.
        QTest::mouseClick(calculator->pbAddRow, Qt::LeftButton);
        typeInCell(table, 2, 1, QStringLiteral("0,099"));
        typeInCell(table, 2, 3, QStringLiteral("0,05"));
        QCOMPARE(calculator->cellText(2, 4), QStringLiteral("0,01"));
        QCOMPARE(calculator->unitSum, QStringLiteral("270 240,01"));

        // The volume changes only the cost of the volume.
        SmetaDock::retype(calculator->edVolume, QStringLiteral("2"));
        QTest::keyClick(calculator->edVolume, Qt::Key_Return);
        QCOMPARE(calculator->materialsSum, QStringLiteral("540 480,02"));
        QCOMPARE(calculator->cellText(0, 4), QStringLiteral("270 000,00"));

        // Deleting a row recomputes both sums.
        calculator->tblReference->setCurrentCell(2, 1);
        QTest::mouseClick(calculator->pbDelRow, Qt::LeftButton);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(calculator->unitSum, QStringLiteral("270 240,00"));
        QCOMPARE(calculator->materialsSum, QStringLiteral("540 480,00"));
        QTest::mouseClick(calculator->pbAddRow, Qt::LeftButton);
        typeInCell(table, 2, 1, QStringLiteral("0,099"));
        typeInCell(table, 2, 3, QStringLiteral("0,05"));

        // "Вставить в смету": the cost per unit of work goes into the line's materials,
        // and the line's costs follow.
        QTest::mouseClick(calculator->pbOk, Qt::LeftButton);
        QTRY_VERIFY(!openCalculator());
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColMaterials), QStringLiteral("270 240,01"));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColDirect), QStringLiteral("270 390,01"));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColUnitSum), QStringLiteral("270 574,89"));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColFull), QStringLiteral("270 574,89"));
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColVolume), QStringLiteral("1"));
    }

    // A quantity that is no number is told on "Вставить в смету", and nothing goes into
    // the line (it counted as none).
    void quantityThatIsNoNumber()
    {
        SmetaDock dock;
        PanelJobMaterials *calculator = openForOk2(dock);
        QVERIFY(calculator);
        const QString materials = dock.cell(1, PanelSmetaLines::ColMaterials);
        typeInCell(calculator->tblReference, 0, 1, QStringLiteral("1,5 кг"));
        QCOMPARE(calculator->cellText(0, 1), QStringLiteral("1,5 кг"));
        DialogAnswerer answerer;
        QTest::mouseClick(calculator->pbOk, Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{"Строка 1, графа «Количество»: «1,5 кг» — не число."});
        QVERIFY(openCalculator());
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColMaterials), materials);
        openCalculator()->close();
        QTRY_VERIFY(!openCalculator());
    }

    // A base price comes in at the index the estimate's lines are priced at (1,5), also when
    // another index came into force for the estimate's date since (1,8).
    void basePriceAtTheIndexOfTheLines()
    {
        TESTDB_EXEC(QStringLiteral("UPDATE zv_Smeta SET price_index = 1.5 WHERE Smeta_key = 1;\n"
                                   "INSERT INTO zv_index_price (koef_key, koef_type, start_date, koef_value) VALUES "
                                   "(4, 20001, '2026-12-01', 1.8);\n"));
        SmetaDock dock;
        PanelJobMaterials *calculator = openForOk2(dock);
        QVERIFY(calculator);
        QCOMPARE(dock.cell(1, PanelSmetaLines::ColWage), QStringLiteral("127,50"));
        QCOMPARE(calculator->cellText(1, 3), QStringLiteral("30 000,00"));
        QCOMPARE(calculator->unitSum, QStringLiteral("4 200,00"));
        openCalculator()->close();
        QTRY_VERIFY(!openCalculator());
    }

    // The paint and the painter deleted from the directory by another program: the paint,
    // which has prices (kept for materials only), is listed last, marked, and counted as
    // before; the painter is no material.
    void goneMaterialCounts()
    {
        TESTDB_EXEC(QStringLiteral("DELETE FROM zv_job_ticket_elements WHERE element_key IN (1, 3);\n"));
        SmetaDock dock;
        PanelJobMaterials *calculator = openForOk2(dock);
        QVERIFY(calculator);
        QTableWidget *table = calculator->tblReference;
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(calculator->materialKeys.value(calculator->cellText(0, 0).toInt()), QStringLiteral("2"));
        QCOMPARE(calculator->cellText(1, 0), QString());
        QCOMPARE(calculator->materialDelegate->shownText(table->model()->index(1, 0)),
                 QStringLiteral("нет в списке (код 1)"));
        QCOMPARE(calculator->cellText(1, 1), QStringLiteral("0,022"));
        QCOMPARE(calculator->cellText(1, 4), QStringLiteral("3 960,00"));
        QCOMPARE(calculator->unitSum, QStringLiteral("4 200,00"));
        openCalculator()->close();
        QTRY_VERIFY(!openCalculator());
    }

    void jobWithoutMaterials()
    {
        SmetaDock dock;
        QVERIFY(dock.ready);
        QVERIFY(dock.showEstimate(QStringLiteral("1")));
        doubleClickCell(dock.table(), 0, PanelSmetaLines::ColMaterials);
        DlgJobMaterials *window = openCalculator();
        QVERIFY(window);
        PanelJobMaterials *calculator = window->panel;
        QTRY_COMPARE(calculator->tblReference->rowCount(), 1);
        QCOMPARE(calculator->cellText(0, 0), QString());
        QVERIFY(!calculator->pbOk->isEnabled());
        QCOMPARE(calculator->lblSum->text(),
                 QStringLiteral("Cтоимость материалов: на единицу = 0,00 руб., на объем = 0,00 руб."));
        QCOMPARE(calculator->edVolume->dbText(), QStringLiteral("2.0000"));
        window->close();
        QTRY_VERIFY(!openCalculator());
        QCOMPARE(dock.cell(0, PanelSmetaLines::ColMaterials), QStringLiteral("30,00"));
    }
};

VELMORA_TEST_MAIN(TestJobMaterials)
#include "tst_db_jobmaterials.moc"
